#pragma once
#include "script/LuaValue.h"

namespace duroz2d {
namespace brinmar {

// The game's Lua callback object. Its class lives with the game services,
// above this layer; the nodes hold callbacks through the hooks below, which
// the scene-node bindings install before a script can make a node.
class ScriptCallback;

struct ScriptCallbackHooks {
    void (*retain)(ScriptCallback* callback) = nullptr;
    void (*release)(ScriptCallback* callback) = nullptr;
    // The Lua function's first result as an int.
    int (*invoke)(ScriptCallback* callback, const LuaValueList& values) = nullptr;
};

void setScriptCallbackHooks(const ScriptCallbackHooks& hooks);
const ScriptCallbackHooks& scriptCallbackHooks();

// One retained callback (or none): setting another releases the one held.
class HeldScriptCallback {
public:
    HeldScriptCallback() = default;
    ~HeldScriptCallback() { set(nullptr); }
    HeldScriptCallback(const HeldScriptCallback&) = delete;
    HeldScriptCallback& operator=(const HeldScriptCallback&) = delete;

    void set(ScriptCallback* callback);
    ScriptCallback* get() const { return _callback; }
    explicit operator bool() const { return _callback != nullptr; }
    // 0 without a callback or without the hooks.
    int invoke(const LuaValueList& values) const;

private:
    ScriptCallback* _callback = nullptr;
};

}  // namespace brinmar
}  // namespace duroz2d
