#include "nodes/NodeScriptCallback.h"

namespace duroz2d {
namespace brinmar {

namespace {

ScriptCallbackHooks& hooks() {
    static ScriptCallbackHooks installed;
    return installed;
}

}  // namespace

void setScriptCallbackHooks(const ScriptCallbackHooks& installed) { hooks() = installed; }

const ScriptCallbackHooks& scriptCallbackHooks() { return hooks(); }

void HeldScriptCallback::set(ScriptCallback* callback) {
    // Retain first: setting the callback already held must not free it.
    if (callback && hooks().retain) {
        hooks().retain(callback);
    }
    if (_callback && hooks().release) {
        hooks().release(_callback);
    }
    _callback = callback;
}

int HeldScriptCallback::invoke(const LuaValueList& values) const {
    if (!_callback || !hooks().invoke) {
        return 0;
    }
    return hooks().invoke(_callback, values);
}

}  // namespace brinmar
}  // namespace duroz2d
