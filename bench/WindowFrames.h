#pragma once
// What the window benchmarks share: a GL view in the simulator's kind of
// window, and frames of the director's main loop run by the desktop's event
// loop with no wait between them, the last ones timed.
#include <chrono>
#include <cstddef>
#include <functional>

#include "desktop/Desktop.h"
#include "engine/base/Director.h"
#include "engine/platform/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "simulator/SimulatorWin.h"

namespace bench {

struct FrameTimes {
    // Wall time from one frame to the next.
    double msPerFrame = 0;
    // The part of it inside Director::mainLoop.
    double mainLoopMs = 0;
    // What the renderer counted in the last frame.
    ptrdiff_t drawCalls = 0;
    ptrdiff_t vertices = 0;
};

inline bool openWindow(const char* title, int width, int height) {
    applySimulatorGLContextAttrs();
    duroz2d::GLViewImpl* view = duroz2d::GLViewImpl::createWithRect(title, duroz2d::Rect(0, 0, width, height));
    if (!view || !view->getWindow()) {
        return false;
    }
    duroz2d::Director::getInstance()->setOpenGLView(view);
    duroz2d::Director::getInstance()->setAnimationInterval(0.0);
    return true;
}

// Runs warmup + frames frames, calling beforeFrame(frame) ahead of each,
// and times the last `frames` of them.
inline FrameTimes runFrames(int warmup, int frames, const std::function<void(int)>& beforeFrame = {}) {
    using Clock = std::chrono::steady_clock;
    duroz2d::Director* director = duroz2d::Director::getInstance();
    desktop::EventLoop& loop = desktop::Desktop::getInstance()->eventLoop();
    FrameTimes result;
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

}  // namespace bench
