// bench_vek_particles [--particles N] [--frames F] [--warmup W] [--image PATH] [--json PATH]
//
// The time of one frame of the game's particle node, made from a particle
// file of the game's JSON keys, with N live particles drawn in the
// simulator's window: the real desktop, a GL view over its window, the
// director's main loop called by the desktop's event loop with no wait
// between frames. It writes the 8-pixel PNG at PATH and the particle file
// first; the emitter is bench/love-particles' (bench/run-vek-particle-bench
// runs both): from the window's centre in every direction at 50 to 150
// points a second, pulled down by 50, living 1.5 to 2.5 seconds, fading
// out, full from the start and refilled at the rate its life empties it.
//
// One line:
//   particles N emitters 1 frames F ms_per_frame T main_loop_ms M draw_calls D live L
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/2d/Scene.h"
#include "nodes/VekParticleNode.h"

namespace {

constexpr int kImageSize = 8;

struct Options {
    int particles = 2000;
    int frames = 600;
    int warmup = 60;
    std::string image = "/tmp/bench_vek_particles.png";
    std::string json = "/tmp/bench_vek_particles.json";
};

bool parseOptions(int argc, char** argv, Options* options) {
    if (argc % 2 == 0) {
        return false;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        int number = 0;
        if (name == "--image") {
            options->image = argv[i + 1];
        } else if (name == "--json") {
            options->json = argv[i + 1];
        } else if (!bench::parsePositive(argv[i + 1], &number)) {
            return false;
        } else if (name == "--particles") {
            options->particles = number;
        } else if (name == "--frames") {
            options->frames = number;
        } else if (name == "--warmup") {
            options->warmup = number;
        } else {
            return false;
        }
    }
    return true;
}

// The emitter in the particle file's keys: gravity mode, grouped, white
// fading to transparent, blended by straight alpha like the image.
bool writeParticleFile(const Options& options) {
    std::ofstream out(options.json);
    out << "{\"img\": \"" << options.image << "\", \"max\": " << options.particles << ", \"d\": -1,"
        << " \"mode\": 0, \"ptype\": 2, \"a\": 90, \"av\": 180, \"as\": 100, \"asv\": 50,"
        << " \"agx\": 0, \"agy\": -50, \"l\": 2, \"lv\": 0.5, \"ss\": " << kImageSize << ", \"es\": " << kImageSize
        << ", \"scr\": 1, \"scg\": 1, \"scb\": 1, \"sca\": 1, \"ecr\": 1, \"ecg\": 1, \"ecb\": 1, \"eca\": 0,"
        << " \"rate\": " << options.particles / 2 << ", \"bfs\": 770, \"bfd\": 771}\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: %s [--particles N] [--frames F] [--warmup W] [--image PATH] [--json PATH]\n",
                     argv[0]);
        return 2;
    }
    const bool written = bench::writeDiscImage(options.image, kImageSize, [](int, int, unsigned char* rgb) {
        rgb[0] = rgb[1] = rgb[2] = 255;
    });
    if (!written || !writeParticleFile(options)) {
        std::fprintf(stderr, "bench_vek_particles: cannot write %s or %s\n", options.image.c_str(),
                     options.json.c_str());
        return 1;
    }
    const bench::Started started =
        bench::startWindow(argc, argv, "bench_vek_particles", "Particle node benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    auto* node = duroz2d::brinmar::VekParticleNode::createWithJson(options.json, 0, 0);
    if (!node) {
        std::fprintf(stderr, "bench_vek_particles: %s makes no particle node\n", options.json.c_str());
        return 1;
    }
    node->setPosition(bench::kWidth / 2.0f, bench::kHeight / 2.0f);
    node->addParticles(options.particles);
    duroz2d::Scene* scene = duroz2d::Scene::create();
    scene->addChild(node);
    duroz2d::Director* director = duroz2d::Director::getInstance();
    director->runWithScene(scene);
    const bench::FrameResult result = bench::runFrames(options.warmup, options.frames);
    std::printf("particles %d emitters 1 frames %d ms_per_frame %.3f main_loop_ms %.3f draw_calls %td live %u\n",
                options.particles, options.frames, result.msPerFrame, result.mainLoopMs, result.drawCalls,
                node->getParticleCount());
    std::fflush(stdout);
    director->end();
    director->mainLoop();
    duroz2d::ScriptEngineManager::getInstance()->removeScriptEngine();
    return 0;
}
