#pragma once
#include <cstddef>

namespace duroz2d {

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

private:
    IMEDelegate* _attached = nullptr;
};

}  // namespace duroz2d
