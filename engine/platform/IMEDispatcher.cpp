#include "engine/platform/IMEDispatcher.h"

#include "engine/platform/GLView.h"

namespace duroz2d {

IMEDelegate::~IMEDelegate() { IMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

IMEDispatcher* IMEDispatcher::sharedDispatcher() {
    static IMEDispatcher dispatcher;
    return &dispatcher;
}

void IMEDispatcher::setKeyboardOpen(bool open) {
    if (_keyboardView) {
        _keyboardView->setIMEKeyboardState(open);
    }
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate) {
        return false;
    }
    if (_attached == delegate) {
        return true;
    }
    if (_attached && !_attached->canDetachWithIME()) {
        return false;
    }
    if (!delegate->canAttachWithIME()) {
        return false;
    }
    _attached = delegate;
    setKeyboardOpen(true);
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || _attached != delegate || !delegate->canDetachWithIME()) {
        return false;
    }
    _attached = nullptr;
    setKeyboardOpen(false);
    return true;
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (_attached == delegate) {
        _attached = nullptr;
    }
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (_attached && text && length) {
        _attached->insertText(text, length);
    }
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached) {
        _attached->deleteBackward();
    }
}

}  // namespace duroz2d
