// bench_particles [--particles N]... [--emitters E] [--frames F] [--warmup W] [--image PATH]
//
// The time of one frame of N live particles of gravity-mode emitters drawn
// in the simulator's window: the real desktop, a GL view over its window,
// the director's main loop called by the desktop's event loop with no wait
// between frames. With one emitter it is a ParticleSystemQuad of N
// particles; with E emitters, E systems of N / E particles in one particle
// batch node. The texture is an 8-pixel PNG the benchmark writes to PATH
// first (bench/love-particles draws the same file with the same emitter).
//
// The emitters start full (N particles emitted at once) and refill at the
// rate their life empties them, so about N particles live in every frame.
//
// For each N, one line:
//   particles N emitters E frames F ms_per_frame T main_loop_ms M draw_calls D live L
// T is the wall time from one frame to the next, M the part of it inside
// Director::mainLoop; D is what the renderer counted in the last frame and
// L the particles alive then.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Scene.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kImageSize = 8;

// A soft white dot, straight alpha.
bool writeImage(const std::string& path) {
    return bench::writeDiscImage(path, kImageSize, [](int, int, unsigned char* rgb) {
        rgb[0] = rgb[1] = rgb[2] = 255;
    });
}

// The emitter bench/love-particles builds too: from the window's centre in
// every direction at 50 to 150 points a second, pulled down by 50, living
// 1.5 to 2.5 seconds, fading out; full from the start.
duroz2d::ParticleSystemQuad* emitter(duroz2d::Texture2D* texture, int count, float x, float y) {
    using duroz2d::ParticleSystem;
    auto* system = duroz2d::ParticleSystemQuad::createWithTotalParticles(count);
    system->setTexture(texture);
    system->setEmitterMode(ParticleSystem::Mode::GRAVITY);
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    system->setDuration(ParticleSystem::DURATION_INFINITY);
    system->setPosition(x, y);
    system->setAngle(90);
    system->setAngleVar(180);
    system->setSpeed(100);
    system->setSpeedVar(50);
    system->setGravity(duroz2d::Vec2(0, -50));
    system->setLife(2);
    system->setLifeVar(0.5f);
    system->setStartSize(kImageSize);
    system->setEndSize(kImageSize);
    system->setStartColor(duroz2d::Color4F(1, 1, 1, 1));
    system->setEndColor(duroz2d::Color4F(1, 1, 1, 0));
    system->setEmissionRate(static_cast<float>(count) / 2);
    system->addParticles(count);
    return system;
}

std::vector<duroz2d::ParticleSystem*> buildScene(duroz2d::Texture2D* texture, int particles, int emitters) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    std::vector<duroz2d::ParticleSystem*> systems;
    if (emitters == 1) {
        systems.push_back(emitter(texture, particles, kWidth / 2.0f, kHeight / 2.0f));
        scene->addChild(systems.back());
    } else {
        duroz2d::ParticleBatchNode* batch = duroz2d::ParticleBatchNode::createWithTexture(texture, particles);
        for (int i = 0; i < emitters; ++i) {
            const float x = kWidth * (i + 0.5f) / static_cast<float>(emitters);
            systems.push_back(emitter(texture, particles / emitters, x, kHeight / 2.0f));
            batch->addChild(systems.back());
        }
        scene->addChild(batch);
    }
    bench::showScene(scene);
    return systems;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowOptions options;
    options.image = "/tmp/bench_particles.png";
    if (!bench::parseWindowOptions(argc, argv, {"particles", "emitters"}, &options)) {
        std::fprintf(stderr,
                     "usage: %s [--particles N]... [--emitters E] [--frames F] [--warmup W] [--image PATH]\n",
                     argv[0]);
        return 2;
    }
    if (!writeImage(options.image)) {
        std::fprintf(stderr, "bench_particles: cannot write %s\n", options.image.c_str());
        return 1;
    }
    const bench::Started started = bench::startWindow(argc, argv, "bench_particles", "Particle benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    const int emitters = options.count("emitters", 1);
    std::vector<int> counts = options.counts["particles"];
    if (counts.empty()) {
        counts = {10000, 50000};
    }
    for (int count : counts) {
        std::vector<duroz2d::ParticleSystem*> systems = buildScene(started.texture, count, emitters);
        const bench::FrameResult result = bench::runFrames(options.warmup, options.frames);
        unsigned int live = 0;
        for (duroz2d::ParticleSystem* system : systems) {
            live += system->getParticleCount();
        }
        bench::printFrameLine("particles " + std::to_string(count) + " emitters " + std::to_string(emitters),
                              options.frames, result, false, " live " + std::to_string(live));
    }
    bench::closeWindow();
    return 0;
}
