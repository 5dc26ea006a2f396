#include "services/NativeAlert.h"

#include "engine/base/Log.h"
#include "desktop/Desktop.h"
#include "services/ScriptCallback.h"

namespace duroz2d {
namespace brinmar {

namespace {

constexpr int kAnswerYes = -1;
constexpr int kAnswerNo = -2;
constexpr int kAnswerCancel = -3;

int ask(const std::string& message) {
    desktop::Desktop* desktop = desktop::Desktop::getInstance();
    if (!desktop) {
        return kAnswerCancel;
    }
    switch (desktop->messageBox().show("Test Title", message, desktop::MessageButtons::YesNoCancel)) {
    case desktop::MessageResult::Yes:
        return kAnswerYes;
    case desktop::MessageResult::No:
        return kAnswerNo;
    default:
        return kAnswerCancel;
    }
}

}  // namespace

NativeAlert* NativeAlert::createAlert(ScriptCallback* callback, const char* message) {
    auto* alert = new NativeAlert(callback, message);
    alert->autorelease();
    return alert;
}

NativeAlert::NativeAlert(ScriptCallback* callback, const char* message)
    : _message(message ? message : ""), _callback(callback) {
    if (_callback) {
        _callback->retain();
    }
}

NativeAlert::~NativeAlert() {
    DUROZ_SAFE_RELEASE_NULL(_callback);
    _message.clear();
}

void NativeAlert::show() {
    // The answer may come after the script has dropped the alert.
    retain();
    ++_waitingShows;
    onButtonIndex(ask(_message));
}

void NativeAlert::onButtonIndex(int index) {
    if (_callback) {
        log("onCallback%d", index);
        _callback->invoke({LuaValue::fromInt(index)});
    }
    if (_waitingShows > 0) {
        --_waitingShows;
        release();
    }
}

}  // namespace brinmar
}  // namespace duroz2d
