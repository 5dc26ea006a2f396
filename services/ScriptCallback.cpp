#include "services/ScriptCallback.h"

#include <map>

#include <lua.hpp>

#include "script/LuaEngine.h"
#include "script/LuaStack.h"

namespace duroz2d {
namespace brinmar {

namespace {

// Lives for the process and is never torn down: callbacks may still be
// destroyed (and release) during the process's exit handlers.
std::map<int, int>& scriptFunctionTable() {
    static auto* table = new std::map<int, int>();
    return *table;
}

LuaStack* stack() { return LuaEngine::instance()->luaStack(); }

}  // namespace

void ScriptCallback::registerScriptFunc(int key, int handler) { scriptFunctionTable()[key] = handler; }

int ScriptCallback::handlerForKey(int key) { return scriptFunctionTable()[key]; }

ScriptCallback* ScriptCallback::create(int callKey, int releaseKey, int id) {
    auto* callback = new ScriptCallback();
    callback->initWithKeys(callKey, releaseKey, id);
    callback->autorelease();
    return callback;
}

bool ScriptCallback::initWithKeys(int callKey, int releaseKey, int id) {
    _callHandler = handlerForKey(callKey);
    _releaseHandler = handlerForKey(releaseKey);
    _id = id;
    return true;
}

int ScriptCallback::invoke(const LuaValueList& values) {
    LuaStack* lua = stack();
    lua_State* L = lua->luaState();
    const int base = lua_gettop(L);
    lua->pushIntValue(_id);
    for (const LuaValue& value : values) {
        lua->pushScriptValue(value);
    }
    // Counted from the stack rather than the list: a value that pushes
    // nothing must not make the call take (and then drop) a slot of the
    // frame below it.
    return lua->callHandler(_callHandler, lua_gettop(L) - base);
}

ScriptCallback::~ScriptCallback() {
    // The release function runs whatever its handler is, 0 included: a
    // missing function is reported by the stack like any other.
    LuaStack* lua = stack();
    lua->pushIntValue(_id);
    lua->callHandler(_releaseHandler, 1);
}

}  // namespace brinmar
}  // namespace duroz2d
