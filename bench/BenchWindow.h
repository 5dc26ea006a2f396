#pragma once
// What the window benchmarks share: a 960 x 640 window of the simulator's
// GL view, and frames run through the desktop's event loop with no wait
// between them, timed after a warm-up.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Desktop.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/Image.h"
#include "engine/host/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "script/LuaEngine.h"
#include "simulator/SimulatorWin.h"

namespace bench {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

// A command-line count from 1 to 10,000,000.
inline bool parsePositive(const char* text, int* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || parsed <= 0 || parsed > 10000000) {
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

// The options of a window benchmark: "--image PATH", "--frames F",
// "--warmup W", counts under the names it takes (each may repeat, in
// order) and paths under the names already in `paths` (their defaults).
// False for any other word, a count that is not one, or a name without its
// value.
struct WindowOptions {
    int frames = 600;
    int warmup = 60;
    std::string image;
    std::map<std::string, std::vector<int>> counts;
    std::map<std::string, std::string> paths;

    // The last count given under the name, or the fallback.
    int count(const std::string& name, int fallback) const {
        const auto found = counts.find(name);
        return found == counts.end() || found->second.empty() ? fallback : found->second.back();
    }
};

inline bool parseWindowOptions(int argc, char** argv, const std::vector<std::string>& countNames,
                               WindowOptions* options) {
    if (argc % 2 == 0) {
        return false;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        int number = 0;
        if (name == "--image") {
            options->image = argv[i + 1];
        } else if (name.size() > 2 && options->paths.count(name.substr(2))) {
            options->paths[name.substr(2)] = argv[i + 1];
        } else if (!parsePositive(argv[i + 1], &number)) {
            return false;
        } else if (name == "--frames") {
            options->frames = number;
        } else if (name == "--warmup") {
            options->warmup = number;
        } else if (name.size() > 2 && std::find(countNames.begin(), countNames.end(), name.substr(2)) !=
                                          countNames.end()) {
            options->counts[name.substr(2)].push_back(number);
        } else {
            return false;
        }
    }
    return true;
}

struct FrameResult {
    double msPerFrame = 0;
    double mainLoopMs = 0;
    ptrdiff_t drawCalls = 0;
    ptrdiff_t vertices = 0;
};

// Runs warmup + frames frames, calling beforeFrame(frame) ahead of each,
// and times the last `frames` of them: the wall time from one frame to the
// next, and the part inside Director::mainLoop. The draw counts are the
// renderer's of the last frame.
inline FrameResult runFrames(int warmup, int frames, const std::function<void(int)>& beforeFrame = {}) {
    using Clock = std::chrono::steady_clock;
    duroz2d::Director* director = duroz2d::Director::getInstance();
    desktop::EventLoop& loop = desktop::Desktop::getInstance()->eventLoop();
    FrameResult result;
    int frame = 0;
    Clock::time_point start;
    Clock::duration inMainLoop{};
    loop.run(0.0, [&] {
        const Clock::time_point now = Clock::now();
        if (frame == warmup) {
            start = now;
        }
        if (frame == warmup + frames) {
            result.msPerFrame = std::chrono::duration<double, std::milli>(now - start).count() / frames;
            loop.quit(0);
            return;
        }
        if (beforeFrame) {
            beforeFrame(frame);
        }
        director->mainLoop();
        if (frame >= warmup) {
            inMainLoop += Clock::now() - now;
        }
        ++frame;
    });
    result.mainLoopMs = std::chrono::duration<double, std::milli>(inMainLoop).count() / frames;
    result.drawCalls = director->getRenderer()->getDrawnBatches();
    result.vertices = director->getRenderer()->getDrawnVertices();
    return result;
}

// Prints one result line and flushes it:
//   HEAD frames F ms_per_frame T main_loop_ms M draw_calls D[ vertices V]TAIL
// with " vertices V" only when `vertices` is set.
inline void printFrameLine(const std::string& head, int frames, const FrameResult& result, bool vertices,
                           const std::string& tail = "") {
    std::printf("%s frames %d ms_per_frame %.3f main_loop_ms %.3f draw_calls %td", head.c_str(), frames,
                result.msPerFrame, result.mainLoopMs, result.drawCalls);
    if (vertices) {
        std::printf(" vertices %td", result.vertices);
    }
    std::printf("%s\n", tail.c_str());
    std::fflush(stdout);
}

// Shows the scene: the first one runs, each later one replaces the last.
inline void showScene(duroz2d::Scene* scene) {
    duroz2d::Director* director = duroz2d::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

// Ends the director (its last frame releases the scene) and lets the
// script engine go; the last thing a window benchmark does.
inline void closeWindow() {
    duroz2d::Director* director = duroz2d::Director::getInstance();
    director->end();
    director->mainLoop();
    duroz2d::ScriptEngineManager::getInstance()->removeScriptEngine();
}

// The director's view in a window of the title; false without an OpenGL 2.1 context.
inline bool openWindow(const char* title) {
    applySimulatorGLContextAttrs();
    duroz2d::GLViewImpl* view = duroz2d::GLViewImpl::createWithRect(title, duroz2d::Rect(0, 0, kWidth, kHeight));
    if (!view || !view->getWindow()) {
        return false;
    }
    duroz2d::Director::getInstance()->setOpenGLView(view);
    // The loop runs frames with no wait between them.
    duroz2d::Director::getInstance()->setAnimationInterval(0.0);
    return true;
}

// Writes a size x size PNG of a disc with a soft edge, in straight alpha so
// that sprites blend as a game's would; colour(x, y, rgb) paints each pixel.
inline bool writeDiscImage(const std::string& path, int size,
                           const std::function<void(int x, int y, unsigned char* rgb)>& colour) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    const float centre = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            const float dx = x - centre;
            const float dy = y - centre;
            const float edge = centre + 0.5f - std::sqrt(dx * dx + dy * dy);
            colour(x, y, p);
            p[3] = static_cast<unsigned char>(edge <= 0 ? 0 : edge >= 1 ? 255 : 255 * edge);
        }
    }
    duroz2d::Image image;
    return image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), size, size, 8) &&
           image.saveToFile(path, false);
}

// The disc of writeDiscImage in a ramp: red across, blue up, green 120.
inline bool writeRampDiscImage(const std::string& path, int size) {
    return writeDiscImage(path, size, [size](int x, int y, unsigned char* rgb) {
        rgb[0] = static_cast<unsigned char>(255 * x / (size - 1));
        rgb[1] = 120;
        rgb[2] = static_cast<unsigned char>(255 * y / (size - 1));
    });
}

// What a window benchmark runs on: the desktop, the script engine, the
// window and the texture of its image. A null texture means it could not
// start, and a line naming the program says why.
struct Started {
    std::unique_ptr<desktop::Desktop> desktop;
    duroz2d::Texture2D* texture = nullptr;
};

inline Started startWindow(int argc, char** argv, const char* program, const char* title, const std::string& image) {
    Started started;
    started.desktop = desktop::createDesktop(argc, argv);
    desktop::Desktop::setInstance(started.desktop.get());
    duroz2d::ScriptEngineManager::getInstance()->setScriptEngine(duroz2d::LuaEngine::instance());
    if (!openWindow(title)) {
        std::fprintf(stderr, "%s: no window with an OpenGL 2.1 context\n", program);
        return started;
    }
    started.texture = duroz2d::Director::getInstance()->getTextureCache()->addImage(image);
    if (!started.texture) {
        std::fprintf(stderr, "%s: cannot load %s\n", program, image.c_str());
    }
    return started;
}

}  // namespace bench
