#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLViewImpl.h"
#include "desktop/fake/FakeDesktop.h"

namespace duroz2d {
namespace {

// The desktop view over a fake window: what the window reports becomes
// engine events, in design points.
class GLViewImplWindowTest : public ::testing::Test {
protected:
    GLViewImplWindowTest() { desktop::Desktop::setInstance(&desktop); }
    ~GLViewImplWindowTest() override {
        Director::destroyInstance();
        desktop::Desktop::setInstance(nullptr);
    }

    GLViewImpl* makeView(float zoom = 1.0f) {
        GLViewImpl* view = GLViewImpl::createWithRect("game", Rect(0, 0, 960, 640), zoom);
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        director->runWithScene(Scene::create());
        director->stepFrame(0.0f);
        return view;
    }

    desktop::fake::FakeDesktop desktop;
    Director* director = Director::getInstance();
};

TEST_F(GLViewImplWindowTest, OpensTheWindowAtTheZoomedSize) {
    GLViewImpl* view = makeView(2.0f);
    ASSERT_NE(desktop.window, nullptr);
    EXPECT_FALSE(view->isHeadless());
    EXPECT_EQ(desktop.window->options.title, "game");
    EXPECT_EQ(desktop.window->options.width, 1920);
    EXPECT_EQ(desktop.window->options.height, 1280);
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));
    view->setViewName("renamed");
    EXPECT_EQ(desktop.window->options.title, "renamed");
}

TEST_F(GLViewImplWindowTest, ALeftPressIsATouchInDesignPoints) {
    makeView(2.0f);
    std::vector<Vec2> began;
    int ended = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.push_back(touch->getLocation());
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // 200 x 100 window pixels at zoom 2: frame (100, 50), design (50, 25), GL y 320 - 25.
    desktop.window->callbacks.mousePressed(desktop::MouseButton::Left, 200, 100);
    desktop.window->callbacks.mouseReleased(desktop::MouseButton::Left, 200, 100);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], Vec2(50, 295));
    EXPECT_EQ(ended, 1);
}

TEST_F(GLViewImplWindowTest, MouseEventsCarryTheButtonAndTheGLPosition) {
    makeView();
    std::vector<int> buttons;
    Vec2 at;
    auto* listener = EventListenerMouse::create();
    listener->onMouseDown = [&](EventMouse* event) {
        buttons.push_back(event->getMouseButton());
        at = event->getLocation();
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    desktop.window->callbacks.mousePressed(desktop::MouseButton::Right, 20, 40);
    EXPECT_EQ(buttons, (std::vector<int>{1}));
    EXPECT_EQ(at, Vec2(10, 300));
}

TEST_F(GLViewImplWindowTest, EveryFrameShowsWhatWasDrawn) {
    makeView();
    const int before = desktop.window->swaps;
    director->stepFrame(0.0f);
    director->stepFrame(0.0f);
    EXPECT_EQ(desktop.window->swaps, before + 2);
}

TEST_F(GLViewImplWindowTest, FramesWithNoWaitBetweenThemArePresentedWhileTheNextIsBuilt) {
    makeView();
    const double interval = director->getAnimationInterval();
    director->setAnimationInterval(0.0);
    const int before = desktop.window->swaps;
    director->stepFrame(0.0f);
    EXPECT_EQ(desktop.window->swaps, before);  // drawn, not yet shown
    director->stepFrame(0.0f);
    EXPECT_EQ(desktop.window->swaps, before + 1);
    // A frame with time to spare is shown at once, after the one still held.
    director->setAnimationInterval(3600.0);
    director->stepFrame(0.0f);
    EXPECT_EQ(desktop.window->swaps, before + 3);
    director->setAnimationInterval(0.0);
    director->stepFrame(0.0f);
    director->end();
    director->mainLoop();  // the end shows what was held
    EXPECT_EQ(desktop.window->swaps, before + 4);
    director->setAnimationInterval(interval);
}

TEST_F(GLViewImplWindowTest, EveryFrameTakesTheWindowsContextBeforeItDraws) {
    makeView();
    const int before = desktop.window->makeCurrentCalls;
    director->stepFrame(0.0f);
    // Once to draw, once to show.
    EXPECT_EQ(desktop.window->makeCurrentCalls, before + 2);
}

TEST_F(GLViewImplWindowTest, AResizedWindowMapsTheDesignAgain) {
    GLViewImpl* view = makeView();
    desktop.window->callbacks.resized(480, 320);
    EXPECT_EQ(view->getFrameSize(), Size(480, 320));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.0f);
}

TEST_F(GLViewImplWindowTest, ClosingTheWindowEndsTheDirectorWhichClosesIt) {
    GLViewImpl* view = makeView();
    desktop.window->requestClose();
    EXPECT_TRUE(director->isEndRequested());
    director->mainLoop();
    EXPECT_FALSE(desktop.window->isOpen());
    EXPECT_TRUE(view->windowShouldClose());
}

class RunningApplication : public Application {
public:
    bool onLaunch() override {
        ++launches;
        return true;
    }
    int launches = 0;
};

TEST_F(GLViewImplWindowTest, TheApplicationRunsFramesUntilTheDirectorEnds) {
    RunningApplication app;
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.getTargetPlatform(), Application::Platform::OS_LINUX);
    int frames = 0;
    director->getScheduler()->schedule([&](float) {
        if (++frames == 3) {
            director->end();
        }
    }, this, 0.0f, false, "counter");
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace duroz2d
