#pragma once
#include <cstddef>

namespace duroz2d {

class GLView;

// A receiver of typed text. At most one delegate is attached at a time:
// the one the window's text and Backspace reach.
class IMEDelegate {
public:
    virtual ~IMEDelegate();
    // Makes this the attached delegate (opening the view's keyboard); false
    // when it may not attach.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    virtual bool canAttachWithIME() { return true; }
    virtual bool canDetachWithIME() { return true; }
    virtual void insertText(const char* text, size_t length) {}
    virtual void deleteBackward() {}

protected:
    IMEDelegate() = default;
};

class IMEDispatcher {
public:
    static IMEDispatcher* sharedDispatcher();

    IMEDelegate* getAttachedDelegate() const { return _attached; }
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    // A delegate going away is forgotten.
    void removeDelegate(IMEDelegate* delegate);
    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
    // The view whose keyboard opens while a delegate is attached: the
    // director's, which it installs with its view. Not retained; null for none.
    void setKeyboardView(GLView* view) { _keyboardView = view; }

private:
    void setKeyboardOpen(bool open);

    IMEDelegate* _attached = nullptr;
    GLView* _keyboardView = nullptr;
};

}  // namespace duroz2d
