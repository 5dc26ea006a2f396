// bench_transitions [--sprites N] [--frames F] [--warmup W] [--rounds R] [--image PATH]
//
// The time of one frame of a cross-fade between two scenes of N sprites
// each (1,000 by default), beside a frame of one such scene alone, drawn in
// the simulator's window: the real desktop, a GL view over its window, the
// director's main loop called by the desktop's event loop with no wait
// between frames. The sprites share one texture, a PNG written to PATH
// first, and stand still. The cross-fade lasts far longer than the frames
// measured, so every measured frame is one of the fade.
//
// The two runs alternate R times (3 by default); each prints one line:
//   plain|crossfade sprites N frames F ms_per_frame T main_loop_ms M draw_calls D vertices V
// and at the end the ratio of the best cross-fade frame to the best plain one:
//   crossfade_over_plain X (goal: at most 2)
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/BenchWindow.h"
#include "bindings/ModuleRegistrars.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Transition.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"

namespace {

using bench::kHeight;
using bench::kWidth;
constexpr int kImageSize = 32;
// Longer than any run of frames: the fade never ends while it is measured.
constexpr float kFadeSeconds = 1.0e6f;

constexpr int kDefaultSprites = 1000;
constexpr int kDefaultRounds = 3;

// A scene of `count` sprites of the texture, spread over the window.
duroz2d::Scene* spriteScene(duroz2d::Texture2D* texture, int count, int seed) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    for (int i = 1; i <= count; ++i) {
        duroz2d::Sprite* sprite = duroz2d::Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>((i * 37 + seed) % kWidth), static_cast<float>((i * 53 + seed) % kHeight));
        scene->addChild(sprite);
    }
    return scene;
}

double report(const char* kind, int sprites, const bench::WindowOptions& options) {
    const bench::FrameResult result = bench::runFrames(options.warmup, options.frames);
    bench::printFrameLine(std::string(kind) + " sprites " + std::to_string(sprites), options.frames, result, true);
    return result.msPerFrame;
}

}  // namespace

int main(int argc, char** argv) {
    duroz2d::installBindingRegistrars();
    bench::WindowOptions options;
    options.image = "/tmp/bench_transitions.png";
    if (!bench::parseWindowOptions(argc, argv, {"sprites", "rounds"}, &options)) {
        std::fprintf(stderr, "usage: %s [--sprites N] [--frames F] [--warmup W] [--rounds R] [--image PATH]\n", argv[0]);
        return 2;
    }
    if (!bench::writeRampDiscImage(options.image, kImageSize)) {
        std::fprintf(stderr, "bench_transitions: cannot write %s\n", options.image.c_str());
        return 1;
    }
    const bench::Started started =
        bench::startWindow(argc, argv, "bench_transitions", "Transition benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    const int sprites = options.count("sprites", kDefaultSprites);
    const int rounds = options.count("rounds", kDefaultRounds);
    duroz2d::Director* director = duroz2d::Director::getInstance();
    double bestPlain = 0;
    double bestFade = 0;
    for (int round = 0; round < rounds; ++round) {
        duroz2d::Scene* plain = spriteScene(started.texture, sprites, 0);
        director->replaceScene(plain);
        const double plainMs = report("plain", sprites, options);
        duroz2d::Scene* incoming = spriteScene(started.texture, sprites, 11);
        director->replaceScene(duroz2d::TransitionCrossFade::create(kFadeSeconds, incoming));
        const double fadeMs = report("crossfade", sprites, options);
        bestPlain = round == 0 ? plainMs : std::min(bestPlain, plainMs);
        bestFade = round == 0 ? fadeMs : std::min(bestFade, fadeMs);
    }
    std::printf("crossfade_over_plain %.2f (goal: at most 2)\n", bestPlain > 0 ? bestFade / bestPlain : 0.0);
    bench::closeWindow();
    return 0;
}
