#pragma once
#include <string>

#include "engine/base/Ref.h"

namespace duroz2d {
namespace brinmar {

class ScriptCallback;

// A yes / no / cancel question whose answer goes to a script callback as
// -1 (yes), -2 (no) or -3 (cancel, the box closed, or no box to be had).
// Main thread only; the box is modal, so show returns after the answer has
// been reported.
class NativeAlert : public Ref {
public:
    // Autoreleased; the callback (may be null) is retained.
    static NativeAlert* createAlert(ScriptCallback* callback, const char* message);
    ~NativeAlert() override;

    // Holds the alert while the box is up, then reports the answer.
    void show();
    // Reports an answer; gives back the reference of a show waiting for one.
    void onButtonIndex(int index);

    const std::string& getMessage() const { return _message; }

private:
    NativeAlert(ScriptCallback* callback, const char* message);

    std::string _message;
    ScriptCallback* _callback;
    // Shows that hold a reference until their answer: an answer that no
    // show waits for gives back nothing.
    int _waitingShows = 0;
};

}  // namespace brinmar
}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::brinmar::NativeAlert);
