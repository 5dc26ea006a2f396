#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouch.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "engine/host/Application.h"
#include "engine/host/GLViewImpl.h"
#include "desktop/KeyCodes.h"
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

// At half zoom the window is half the frame: a window point is twice as
// far into the frame, so a touch lands where the smaller picture shows it.
TEST_F(GLViewImplWindowTest, AtHalfZoomATouchLandsWhereTheSmallerPictureShowsIt) {
    GLViewImpl* view = makeView(0.5f);
    EXPECT_EQ(desktop.window->options.width, 480);
    EXPECT_EQ(view->getFrameSize(), Size(960, 640));
    std::vector<Vec2> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.push_back(touch->getLocation());
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // (100, 50) of 480 x 320 window pixels: frame (200, 100), design (100, 50).
    desktop.window->callbacks.mousePressed(desktop::MouseButton::Left, 100, 50);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0], Vec2(100, 270));
}

using KeyCode = EventKeyboard::KeyCode;

TEST(GLViewImplKeys, EveryDesktopKeyWithAnEngineCodeMapsToIt) {
    namespace key = desktop::key;
    const struct {
        int desktopKey;
        int engineCode;
    } cases[] = {
        {key::Pause, 1},
        {key::ScrollLock, 2},
        {key::Print, 3},
        {key::SysReq, 4},
        {key::Escape, 6},
        {key::Back, 6},
        {key::Backspace, 7},
        {key::Tab, 8},
        {key::Backtab, 9},
        {key::Return, 10},
        {key::CapsLock, 11},
        {key::Shift, 12},
        {key::Shift | key::RightSideFlag, 13},
        {key::Control, 14},
        {key::Control | key::RightSideFlag, 15},
        {key::Alt, 16},
        {key::Alt | key::RightSideFlag, 17},
        {key::AltGr, 17},
        {key::Menu, 18},
        {key::Meta, 19},
        {key::SuperLeft, 19},
        {key::Insert, 20},
        {key::Home, 21},
        {key::PageUp, 22},
        {key::Delete, 23},
        {key::End, 24},
        {key::PageDown, 25},
        {key::Left, 26},
        {key::Right, 27},
        {key::Up, 28},
        {key::Down, 29},
        {key::NumLock, 30},
        {'+' | key::KeypadFlag, 31},
        {'-' | key::KeypadFlag, 32},
        {'*' | key::KeypadFlag, 33},
        {'/' | key::KeypadFlag, 34},
        {key::Enter | key::KeypadFlag, 35},
        {key::Enter, 35},
        {key::Home | key::KeypadFlag, 36},
        {key::Up | key::KeypadFlag, 37},
        {key::PageUp | key::KeypadFlag, 38},
        {key::Left | key::KeypadFlag, 39},
        {key::Clear | key::KeypadFlag, 40},
        {key::Right | key::KeypadFlag, 41},
        {key::End | key::KeypadFlag, 42},
        {key::Down | key::KeypadFlag, 43},
        {key::PageDown | key::KeypadFlag, 44},
        {key::Insert | key::KeypadFlag, 45},
        {key::Delete | key::KeypadFlag, 46},
        {key::F1, 47},
        {key::F5, 51},
        {key::F12, 58},
        {key::Space, 59},
        {'!', 60},
        {'"', 61},
        {'#', 62},
        {'$', 63},
        {'%', 64},
        {'^', 65},
        {'&', 66},
        {'\'', 67},
        {'(', 68},
        {')', 69},
        {'*', 70},
        {'+', 71},
        {',', 72},
        {'-', 73},
        {'.', 74},
        {'.' | key::KeypadFlag, 74},
        {'/', 75},
        {'0', 76},
        {'7' | key::KeypadFlag, 83},
        {'9', 85},
        {':', 86},
        {';', 87},
        {'<', 88},
        {'=', 89},
        {'>', 90},
        {'?', 91},
        {'@', 92},
        {'A' | key::ShiftFlag, 93},
        {'Z' | key::ShiftFlag, 118},
        {'[', 119},
        {'\\', 120},
        {']', 121},
        {'_', 122},
        {'`', 123},
        {'A', 124},
        {'M', 136},
        {'Z', 149},
        {'{', 150},
        {'|', 151},
        {'}', 152},
        {'~', 153},
        {key::Euro, 154},
        {key::Sterling, 155},
        {key::Yen, 156},
        {key::MiddleDot, 157},
        {key::Search, 158},
    };
    for (const auto& c : cases) {
        KeyCode code = KeyCode::KEY_NONE;
        EXPECT_TRUE(GLViewImpl::engineKeyCode(c.desktopKey, &code)) << std::hex << c.desktopKey;
        EXPECT_EQ(static_cast<int>(code), c.engineCode) << std::hex << c.desktopKey;
    }
    // Keys the engine has no code for.
    for (int desktopKey : {0x01000100 /* media play */, 0xe9 /* e acute */, 0x0100003c /* F13 */}) {
        KeyCode code = KeyCode::KEY_NONE;
        EXPECT_FALSE(GLViewImpl::engineKeyCode(desktopKey, &code)) << std::hex << desktopKey;
    }
}

TEST_F(GLViewImplWindowTest, KeysReachAKeyboardListenerPressedAndReleasedWithRepeats) {
    makeView();
    std::vector<std::string> heard;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode code, Event*) { heard.push_back("down " + std::to_string(int(code))); };
    listener->onKeyReleased = [&](KeyCode code, Event*) { heard.push_back("up " + std::to_string(int(code))); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    desktop.window->callbacks.keyPressed(desktop::key::Left);
    desktop.window->callbacks.keyPressed(desktop::key::Left);  // held: the desktop repeats it
    desktop.window->callbacks.keyReleased(desktop::key::Left);
    desktop.window->callbacks.keyPressed(0x01000100);  // no engine code: dropped
    desktop.window->callbacks.keyPressed('A' | desktop::key::ShiftFlag);
    desktop.window->callbacks.keyReleased('A' | desktop::key::ShiftFlag);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 26", "down 26", "up 26", "down 93", "up 93"}));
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
