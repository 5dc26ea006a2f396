#include "bindings/cc/ComponentLua.h"

#include <lua.hpp>

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ToluaClassTables.h"

namespace duroz2d {

namespace {

const char kRegistryTable[] = "component";
const char kUpdate[] = "update";
const char kOnEnter[] = "onEnter";
const char kOnExit[] = "onExit";

bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Pushes the registry table "component".
void pushRegistryTable(lua_State* L) {
    lua_pushstring(L, kRegistryTable);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

}  // namespace

int32_t ComponentLua::s_index = 0;

lua_State* ComponentLua::luaState() { return LuaEngine::instance()->luaStack()->luaState(); }

// The state that holds this component's script table, while it still
// runs: null once the script engine is gone or was replaced (a restart),
// so a component that outlives its state touches no other one.
lua_State* ComponentLua::liveState() const {
    if (!ScriptEngineManager::getInstance()->getScriptEngine() || luaState() != _state) {
        return nullptr;
    }
    return _state;
}

bool ComponentLua::isUsableScriptName(const std::string& scriptFileName) { return scriptFileName.size() > 4; }

ComponentLua* ComponentLua::create(const std::string& scriptFileName) {
    if (!isUsableScriptName(scriptFileName)) {
        log("ComponentLua::create: the script file name '%s' needs more than four characters",
            scriptFileName.c_str());
        return nullptr;
    }
    createRegistryTable();
    std::string name = scriptFileName;
    resolveScriptFileName(name);
    auto* component = new (std::nothrow) ComponentLua(name);
    if (component) {
        component->autorelease();
    }
    return component;
}

// Checked on every use rather than once per process: each new Lua state
// (a restart, a test) starts without the table.
void ComponentLua::createRegistryTable() {
    lua_State* L = luaState();
    pushRegistryTable(L);
    const bool exists = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!exists) {
        lua_pushstring(L, kRegistryTable);
        lua_newtable(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
}

void ComponentLua::resolveScriptFileName(std::string& scriptFileName) {
    if (FileUtils::getInstance()->isFileExist(scriptFileName)) {
        return;
    }
    if (endsWith(scriptFileName, ".lua")) {
        scriptFileName += "c";
    } else if (scriptFileName.size() >= 5) {
        scriptFileName.replace(scriptFileName.size() - 5, 5, ".lua");
    }
}

ComponentLua::ComponentLua(const std::string& scriptFileName) : _scriptFileName(scriptFileName) {
    createRegistryTable();
    _state = luaState();
    _loaded = loadAndExecuteScript();
}

ComponentLua::~ComponentLua() { removeScriptTable(); }

bool ComponentLua::loadAndExecuteScript() {
    lua_State* L = luaState();
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(_scriptFileName);
    const Data data = fullPath.empty() ? Data() : files->getDataFromFile(fullPath);
    if (data.isNull()) {
        log("ComponentLua::loadAndExecuteScript: %s",
            ("no script to run in '" + (fullPath.empty() ? _scriptFileName : fullPath) + "'").c_str());
        return false;
    }
    LuaStack* stack = LuaEngine::instance()->luaStack();
    if (stack->loadChunk(L, data.getBytes(), static_cast<size_t>(data.getSize()), fullPath.c_str()) != 0) {
        log("ComponentLua::loadAndExecuteScript: %s", lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    if (lua_pcall(L, 0, 1, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        log("ComponentLua::loadAndExecuteScript: %s", message ? message : "(an error that is no text)");
        lua_pop(L, 1);
        return false;
    }
    if (!lua_istable(L, -1)) {
        log("%s should return a table, or the script component can not work currectly", _scriptFileName.c_str());
        lua_pop(L, 1);
        return false;
    }
    storeScriptTable();
    return true;
}

void ComponentLua::storeScriptTable() {
    lua_State* L = luaState();
    const int table = lua_gettop(L);
    if (s_index < INT32_MAX) {
        ++s_index;
    }
    _tableIndex += std::to_string(s_index);
    pushRegistryTable(L);
    lua_pushstring(L, _tableIndex.c_str());
    lua_pushvalue(L, table);
    lua_rawset(L, -3);
    lua_pop(L, 1);

    pushComponent();
    const bool hasMetatable = pushProxyClassMetatable(L, -1);
    lua_remove(L, -2);  // the proxy
    if (hasMetatable) {
        const int metatable = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, table) != 0) {
            lua_pushvalue(L, -2);
            lua_insert(L, -2);
            lua_rawset(L, metatable);
        }
        // The copied fields may replace the class's own functions.
        invalidateClassLookups(L);
    }
    lua_settop(L, table - 1);
}

bool ComponentLua::findScriptFunction(const char* functionName) {
    lua_State* L = luaState();
    pushRegistryTable(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushstring(L, _tableIndex.c_str());
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        return false;
    }
    lua_getfield(L, -1, functionName);
    lua_remove(L, -2);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) {
        return true;
    }
    lua_pop(L, 1);
    return false;
}

void* ComponentLua::getScriptObject() const {
    lua_State* L = luaState();
    pushRegistryTable(L);
    if (_loaded && lua_istable(L, -1)) {
        lua_pushstring(L, _tableIndex.c_str());
        lua_rawget(L, -2);
    } else {
        lua_pushnil(L);
    }
    return nullptr;
}

void ComponentLua::update(float dt) {
    if (_loaded && liveState() && findScriptFunction(kUpdate)) {
        pushComponent();
        lua_pushnumber(luaState(), dt);
        LuaEngine::instance()->luaStack()->callFunction(2);
    }
}

void ComponentLua::onEnter() {
    if (_loaded && liveState() && findScriptFunction(kOnEnter)) {
        pushComponent();
        LuaEngine::instance()->luaStack()->callFunction(1);
    }
}

void ComponentLua::onExit() {
    if (_loaded && liveState() && findScriptFunction(kOnExit)) {
        pushComponent();
        LuaEngine::instance()->luaStack()->callFunction(1);
    }
}

void ComponentLua::removeScriptTable() {
    lua_State* L = liveState();
    if (!_loaded || !L) {
        return;
    }
    pushRegistryTable(L);
    if (lua_istable(L, -1)) {
        lua_pushstring(L, _tableIndex.c_str());
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void ComponentLua::pushComponent() { nativeObjectToLua<ComponentLua>(luaState(), "cc.ComponentLua", this); }

}  // namespace duroz2d

namespace duroz2d {

bool luaToComponentScriptName(lua_State* L, int lo, std::string* outValue, const char* funcName) {
    std::string name;
    if (!luaToStdString(L, lo, &name, funcName)) {
        return false;
    }
    if (!ComponentLua::isUsableScriptName(name)) {
        log("%s: the script file name '%s' needs more than four characters", funcName ? funcName : "",
            name.c_str());
        return false;
    }
    *outValue = name;
    return true;
}

}  // namespace duroz2d
