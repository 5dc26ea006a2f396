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

constexpr int kDefaultParticles = 2000;

// The emitter in the particle file's keys: gravity mode, grouped, white
// fading to transparent, blended by straight alpha like the image.
bool writeParticleFile(const std::string& path, const std::string& image, int particles) {
    std::ofstream out(path);
    out << "{\"img\": \"" << image << "\", \"max\": " << particles << ", \"d\": -1,"
        << " \"mode\": 0, \"ptype\": 2, \"a\": 90, \"av\": 180, \"as\": 100, \"asv\": 50,"
        << " \"agx\": 0, \"agy\": -50, \"l\": 2, \"lv\": 0.5, \"ss\": " << kImageSize << ", \"es\": " << kImageSize
        << ", \"scr\": 1, \"scg\": 1, \"scb\": 1, \"sca\": 1, \"ecr\": 1, \"ecg\": 1, \"ecb\": 1, \"eca\": 0,"
        << " \"rate\": " << particles / 2 << ", \"bfs\": 770, \"bfd\": 771}\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowOptions options;
    options.image = "/tmp/bench_vek_particles.png";
    options.paths["json"] = "/tmp/bench_vek_particles.json";
    if (!bench::parseWindowOptions(argc, argv, {"particles"}, &options)) {
        std::fprintf(stderr, "usage: %s [--particles N] [--frames F] [--warmup W] [--image PATH] [--json PATH]\n",
                     argv[0]);
        return 2;
    }
    const bool written = bench::writeDiscImage(options.image, kImageSize, [](int, int, unsigned char* rgb) {
        rgb[0] = rgb[1] = rgb[2] = 255;
    });
    const int particles = options.count("particles", kDefaultParticles);
    const std::string& json = options.paths["json"];
    if (!written || !writeParticleFile(json, options.image, particles)) {
        std::fprintf(stderr, "bench_vek_particles: cannot write %s or %s\n", options.image.c_str(), json.c_str());
        return 1;
    }
    const bench::Started started =
        bench::startWindow(argc, argv, "bench_vek_particles", "Particle node benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    auto* node = duroz2d::brinmar::VekParticleNode::createWithJson(json, 0, 0);
    if (!node) {
        std::fprintf(stderr, "bench_vek_particles: %s makes no particle node\n", json.c_str());
        return 1;
    }
    node->setPosition(bench::kWidth / 2.0f, bench::kHeight / 2.0f);
    node->addParticles(particles);
    duroz2d::Scene* scene = duroz2d::Scene::create();
    scene->addChild(node);
    bench::showScene(scene);
    const bench::FrameResult result = bench::runFrames(options.warmup, options.frames);
    bench::printFrameLine("particles " + std::to_string(particles) + " emitters 1", options.frames, result, false,
                          " live " + std::to_string(node->getParticleCount()));
    bench::closeWindow();
    return 0;
}
