#include "engine/host/GLViewImpl.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Log.h"
#include "desktop/Desktop.h"
#include "desktop/KeyCodes.h"
#include "desktop/Window.h"

namespace duroz2d {

namespace {

const Size kDefaultFrameSize(960.0f, 640.0f);

// The mouse is touch 0 while its left button is down.
intptr_t g_mouseTouchId = 0;

template <class Event>
void dispatchAndRelease(Event* event) {
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

int mouseButtonNumber(desktop::MouseButton button) {
    switch (button) {
        case desktop::MouseButton::Left: return 0;
        case desktop::MouseButton::Right: return 1;
        case desktop::MouseButton::Middle: return 2;
        default: return 3;
    }
}

}  // namespace

namespace {

using KeyCode = EventKeyboard::KeyCode;

KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// Keys of the keypad that have codes of their own; the keypad's digits and
// point are the main keys' ones.
bool keypadKeyCode(int key, KeyCode* code) {
    switch (key) {
        case '+': *code = KeyCode::KEY_KP_PLUS; return true;
        case '-': *code = KeyCode::KEY_KP_MINUS; return true;
        case '*': *code = KeyCode::KEY_KP_MULTIPLY; return true;
        case '/': *code = KeyCode::KEY_KP_DIVIDE; return true;
        case desktop::key::Enter: *code = KeyCode::KEY_KP_ENTER; return true;
        case desktop::key::Home: *code = KeyCode::KEY_KP_HOME; return true;
        case desktop::key::Up: *code = KeyCode::KEY_KP_UP; return true;
        case desktop::key::PageUp: *code = KeyCode::KEY_KP_PG_UP; return true;
        case desktop::key::Left: *code = KeyCode::KEY_KP_LEFT; return true;
        case desktop::key::Clear: *code = KeyCode::KEY_KP_FIVE; return true;
        case desktop::key::Right: *code = KeyCode::KEY_KP_RIGHT; return true;
        case desktop::key::End: *code = KeyCode::KEY_KP_END; return true;
        case desktop::key::Down: *code = KeyCode::KEY_KP_DOWN; return true;
        case desktop::key::PageDown: *code = KeyCode::KEY_KP_PG_DOWN; return true;
        case desktop::key::Insert: *code = KeyCode::KEY_KP_INSERT; return true;
        case desktop::key::Delete: *code = KeyCode::KEY_KP_DELETE; return true;
        default: return false;
    }
}

// The printable ASCII keys other than letters and digits.
bool punctuationKeyCode(int key, KeyCode* code) {
    static const char kFirstRun[] = " !\"#$%^&'()*+,-./";  // SPACE .. SLASH
    static const char kSecondRun[] = ":;<=>?@";            // COLON .. AT
    static const char kThirdRun[] = "[\\]_`";              // LEFT_BRACKET .. GRAVE
    static const char kFourthRun[] = "{|}~";               // LEFT_BRACE .. TILDE
    const struct {
        const char* keys;
        KeyCode first;
    } runs[] = {{kFirstRun, KeyCode::KEY_SPACE},
                {kSecondRun, KeyCode::KEY_COLON},
                {kThirdRun, KeyCode::KEY_LEFT_BRACKET},
                {kFourthRun, KeyCode::KEY_LEFT_BRACE}};
    for (const auto& run : runs) {
        for (int i = 0; run.keys[i] != '\0'; ++i) {
            if (run.keys[i] == key) {
                *code = offset(run.first, i);
                return true;
            }
        }
    }
    return false;
}

bool namedKeyCode(int key, bool rightSide, KeyCode* code) {
    switch (key) {
        case desktop::key::Pause: *code = KeyCode::KEY_PAUSE; return true;
        case desktop::key::ScrollLock: *code = KeyCode::KEY_SCROLL_LOCK; return true;
        case desktop::key::Print: *code = KeyCode::KEY_PRINT; return true;
        case desktop::key::SysReq: *code = KeyCode::KEY_SYSREQ; return true;
        case desktop::key::Escape: *code = KeyCode::KEY_ESCAPE; return true;
        case desktop::key::Back: *code = KeyCode::KEY_BACK; return true;
        case desktop::key::Backspace: *code = KeyCode::KEY_BACKSPACE; return true;
        case desktop::key::Tab: *code = KeyCode::KEY_TAB; return true;
        case desktop::key::Backtab: *code = KeyCode::KEY_BACK_TAB; return true;
        case desktop::key::Return: *code = KeyCode::KEY_RETURN; return true;
        case desktop::key::Enter: *code = KeyCode::KEY_KP_ENTER; return true;
        case desktop::key::CapsLock: *code = KeyCode::KEY_CAPS_LOCK; return true;
        case desktop::key::Shift: *code = rightSide ? KeyCode::KEY_RIGHT_SHIFT : KeyCode::KEY_SHIFT; return true;
        case desktop::key::Control: *code = rightSide ? KeyCode::KEY_RIGHT_CTRL : KeyCode::KEY_CTRL; return true;
        case desktop::key::Alt: *code = rightSide ? KeyCode::KEY_RIGHT_ALT : KeyCode::KEY_ALT; return true;
        case desktop::key::AltGr: *code = KeyCode::KEY_RIGHT_ALT; return true;
        case desktop::key::Menu: *code = KeyCode::KEY_MENU; return true;
        case desktop::key::Meta:
        case desktop::key::SuperLeft:
        case desktop::key::SuperRight:
        case desktop::key::HyperLeft:
        case desktop::key::HyperRight: *code = KeyCode::KEY_HYPER; return true;
        case desktop::key::Insert: *code = KeyCode::KEY_INSERT; return true;
        case desktop::key::Home: *code = KeyCode::KEY_HOME; return true;
        case desktop::key::PageUp: *code = KeyCode::KEY_PG_UP; return true;
        case desktop::key::Delete: *code = KeyCode::KEY_DELETE; return true;
        case desktop::key::End: *code = KeyCode::KEY_END; return true;
        case desktop::key::PageDown: *code = KeyCode::KEY_PG_DOWN; return true;
        case desktop::key::Left: *code = KeyCode::KEY_LEFT_ARROW; return true;
        case desktop::key::Right: *code = KeyCode::KEY_RIGHT_ARROW; return true;
        case desktop::key::Up: *code = KeyCode::KEY_UP_ARROW; return true;
        case desktop::key::Down: *code = KeyCode::KEY_DOWN_ARROW; return true;
        case desktop::key::NumLock: *code = KeyCode::KEY_NUM_LOCK; return true;
        case desktop::key::Euro: *code = KeyCode::KEY_EURO; return true;
        case desktop::key::Sterling: *code = KeyCode::KEY_POUND; return true;
        case desktop::key::Yen: *code = KeyCode::KEY_YEN; return true;
        case desktop::key::MiddleDot: *code = KeyCode::KEY_MIDDLE_DOT; return true;
        case desktop::key::Search: *code = KeyCode::KEY_SEARCH; return true;
        default: return false;
    }
}

}  // namespace

bool GLViewImpl::engineKeyCode(int desktopKey, EventKeyboard::KeyCode* code) {
    const int key = desktop::key::code(desktopKey);
    if ((desktopKey & desktop::key::KeypadFlag) && keypadKeyCode(key, code)) {
        return true;
    }
    if (key >= 'A' && key <= 'Z') {
        const bool shifted = (desktopKey & desktop::key::ShiftFlag) != 0;
        *code = offset(shifted ? KeyCode::KEY_CAPITAL_A : KeyCode::KEY_A, key - 'A');
        return true;
    }
    if (key >= '0' && key <= '9') {
        *code = offset(KeyCode::KEY_0, key - '0');
        return true;
    }
    if (key >= desktop::key::F1 && key <= desktop::key::F12) {
        *code = offset(KeyCode::KEY_F1, key - desktop::key::F1);
        return true;
    }
    return punctuationKeyCode(key, code) ||
           namedKeyCode(key, (desktopKey & desktop::key::RightSideFlag) != 0, code);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, Rect size, float frameZoomFactor, bool resizable) {
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, size, frameZoomFactor, resizable, false)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, kDefaultFrameSize.width, kDefaultFrameSize.height));
}

GLViewImpl* GLViewImpl::createWithFullScreen(const std::string& viewName) { return create(viewName); }

GLViewImpl* GLViewImpl::createHeadless(const std::string& viewName, const Size& frameSize) {
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, Rect(0, 0, frameSize.width, frameSize.height), 1.0f, false, true)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl::~GLViewImpl() {
    if (_window) {
        _window->setCallbacks({});
    }
}

bool GLViewImpl::initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor, bool resizable,
                              bool headless) {
    if (!(rect.size.width > 0.0f) || !(rect.size.height > 0.0f) || !(frameZoomFactor > 0.0f)) {
        log("GLViewImpl: %g x %g at zoom %g is no frame", rect.size.width, rect.size.height, frameZoomFactor);
        return false;
    }
    _viewName = viewName;
    _frameZoomFactor = frameZoomFactor;
    desktop::Desktop* desktop = headless ? nullptr : desktop::Desktop::getInstance();
    if (desktop) {
        desktop::WindowOptions options;
        options.title = viewName;
        options.width = static_cast<int>(rect.size.width * frameZoomFactor);
        options.height = static_cast<int>(rect.size.height * frameZoomFactor);
        options.resizable = resizable;
        GLContextAttrs attrs = getGLContextAttrs();
        options.context = {attrs.redBits,  attrs.greenBits,   attrs.blueBits,          attrs.alphaBits,
                           attrs.depthBits, attrs.stencilBits, attrs.multisamplingCount};
        _window = desktop->createWindow(options);
        if (!_window) {
            log("GLViewImpl: the desktop gave no window for \"%s\"", viewName.c_str());
            return false;
        }
        installCallbacks();
    }
    GLView::setFrameSize(rect.size.width, rect.size.height);
    return true;
}

void GLViewImpl::installCallbacks() {
    desktop::WindowCallbacks callbacks;
    callbacks.mousePressed = [this](desktop::MouseButton button, double x, double y) {
        if (button == desktop::MouseButton::Left) {
            onMouse(0, x, y);
        }
        sendMouseEvent(static_cast<int>(EventMouse::MouseEventType::MOUSE_DOWN), x, y, mouseButtonNumber(button));
    };
    callbacks.mouseReleased = [this](desktop::MouseButton button, double x, double y) {
        if (button == desktop::MouseButton::Left) {
            onMouse(2, x, y);
        }
        sendMouseEvent(static_cast<int>(EventMouse::MouseEventType::MOUSE_UP), x, y, mouseButtonNumber(button));
    };
    callbacks.mouseMoved = [this](double x, double y) {
        onMouse(1, x, y);
        sendMouseEvent(static_cast<int>(EventMouse::MouseEventType::MOUSE_MOVE), x, y, -1);
    };
    callbacks.scrolled = [](double dx, double dy) {
        auto* event = new EventMouse(EventMouse::MouseEventType::MOUSE_SCROLL);
        event->setScrollData(static_cast<float>(dx), static_cast<float>(-dy));
        dispatchAndRelease(event);
    };
    callbacks.textEntered = [](const std::string& text) {
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
    };
    callbacks.keyPressed = [](int key) {
        // Backspace also reaches the attached text field.
        if (key == desktop::key::Backspace) {
            IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
        }
        EventKeyboard::KeyCode code;
        if (engineKeyCode(key, &code)) {
            dispatchAndRelease(new EventKeyboard(code, true));
        }
    };
    callbacks.keyReleased = [](int key) {
        EventKeyboard::KeyCode code;
        if (engineKeyCode(key, &code)) {
            dispatchAndRelease(new EventKeyboard(code, false));
        }
    };
    callbacks.resized = [this](int width, int height) {
        if (width > 0 && height > 0) {
            GLView::setFrameSize(width / _frameZoomFactor, height / _frameZoomFactor);
        }
    };
    callbacks.closeRequested = [] { Director::getInstance()->end(); };
    _window->setCallbacks(std::move(callbacks));
}

void GLViewImpl::sendMouseEvent(int type, double x, double y, int button) {
    auto* event = new EventMouse(static_cast<EventMouse::MouseEventType>(type));
    Vec2 point = toPoints(static_cast<float>(x / _frameZoomFactor), static_cast<float>(y / _frameZoomFactor));
    Vec2 gl = Director::getInstance()->convertToGL(point);
    event->setCursorPosition(gl.x, gl.y);
    event->setMouseButton(button);
    dispatchAndRelease(event);
}

// phase: 0 down, 1 move, 2 up; only a pressed mouse is a touch.
void GLViewImpl::onMouse(int phase, double x, double y) {
    if (phase != 0 && !_mouseDown) {
        return;
    }
    float fx = static_cast<float>(x / _frameZoomFactor);
    float fy = static_cast<float>(y / _frameZoomFactor);
    intptr_t id = g_mouseTouchId;
    if (phase == 0) {
        _mouseDown = true;
        handleTouchesBegin(1, &id, &fx, &fy);
    } else if (phase == 1) {
        handleTouchesMove(1, &id, &fx, &fy);
    } else {
        _mouseDown = false;
        handleTouchesEnd(1, &id, &fx, &fy);
    }
}

void GLViewImpl::end() {
    _closed = true;
    if (_window) {
        _window->setCallbacks({});
        _window->close();
        _window = nullptr;
    }
}

bool GLViewImpl::isOpenGLReady() { return _window && _window->isOpen(); }

// The window composes between frames with a context of its own: the frame
// takes the view's context before it shows what was drawn.
void GLViewImpl::swapBuffers() {
    if (isOpenGLReady() && _window->makeCurrent()) {
        _window->swapBuffers();
    }
}

bool GLViewImpl::makeContextCurrent() { return isOpenGLReady() && _window->makeCurrent(); }

bool GLViewImpl::windowShouldClose() { return _closed || (_window && !_window->isOpen()); }

void GLViewImpl::setCursorVisible(bool isVisible) {
    if (_window) {
        _window->setCursorVisible(isVisible);
    }
}

void GLViewImpl::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    if (_window) {
        _window->setContentSize(static_cast<int>(width * _frameZoomFactor), static_cast<int>(height * _frameZoomFactor));
    }
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
    if (!(zoomFactor > 0.0f)) {
        log("GLViewImpl::setFrameZoomFactor: %g is no zoom factor", zoomFactor);
        return;
    }
    _frameZoomFactor = zoomFactor;
    setFrameSize(_screenSize.width, _screenSize.height);
}

void GLViewImpl::setViewName(const std::string& viewname) {
    GLView::setViewName(viewname);
    if (_window) {
        _window->setTitle(viewname);
    }
}

}  // namespace duroz2d
