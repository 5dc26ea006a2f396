#include "script/LuaFunctionGuard.h"
#include "script/ScriptHandlerMgr.h"

#include <algorithm>
#include <cstdint>

#include <tolua++.h>

#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

namespace duroz2d {

namespace {

ScriptHandlerMgr* g_handlerMgr = nullptr;

using HandlerType = ScriptHandlerMgr::HandlerType;

void releaseHandlerId(int handler) { LuaEngine::instance()->releaseHandler(handler); }

bool isSequenced(HandlerType type) {
    return static_cast<int>(type) >= static_cast<int>(HandlerType::EVENT_CUSTOM_FIRST);
}

}  // namespace

ScriptHandlerMgr* ScriptHandlerMgr::getInstance() {
    if (!g_handlerMgr) {
        g_handlerMgr = new ScriptHandlerMgr();
        g_handlerMgr->reset();
    }
    return g_handlerMgr;
}

void ScriptHandlerMgr::dropInstance() {
    delete g_handlerMgr;
    g_handlerMgr = nullptr;
}

ScriptHandlerMgr::~ScriptHandlerMgr() = default;

void ScriptHandlerMgr::reset() { _objectHandlers.clear(); }

void ScriptHandlerMgr::setHandler(void* object, int handler, HandlerType type) {
    if (!object) {
        return;
    }
    VecHandlerPairs& pairs = _objectHandlers[object];
    auto old = std::find_if(pairs.begin(), pairs.end(), [type](const HandlerPair& p) { return p.first == type; });
    if (old != pairs.end()) {
        // Storing the id the type already holds must not drop its function.
        if (old->second != handler) {
            releaseHandlerId(old->second);
        }
        pairs.erase(old);
    }
    pairs.emplace_back(type, handler);
}

void ScriptHandlerMgr::removeHandler(void* object, HandlerType type) {
    auto entry = _objectHandlers.find(object);
    if (!object || entry == _objectHandlers.end()) {
        return;
    }
    VecHandlerPairs& pairs = entry->second;
    auto found = std::find_if(pairs.begin(), pairs.end(), [type](const HandlerPair& p) { return p.first == type; });
    if (found == pairs.end()) {
        return;
    }
    int handler = found->second;
    pairs.erase(found);
    releaseHandlerId(handler);
}

int ScriptHandlerMgr::findHandler(void* object, HandlerType type) const {
    auto entry = _objectHandlers.find(object);
    if (!object || entry == _objectHandlers.end()) {
        return 0;
    }
    for (const HandlerPair& pair : entry->second) {
        if (pair.first == type) {
            return pair.second;
        }
    }
    return 0;
}

void ScriptHandlerMgr::removeObjectAllHandlers(void* object) {
    auto entry = _objectHandlers.find(object);
    if (!object || entry == _objectHandlers.end()) {
        return;
    }
    // Taken out first: releasing a function may reach back into the manager.
    VecHandlerPairs pairs = std::move(entry->second);
    _objectHandlers.erase(entry);
    for (const HandlerPair& pair : pairs) {
        releaseHandlerId(pair.second);
    }
}

ScriptHandlerMgr::HandlerType ScriptHandlerMgr::addSequencedHandler(void* object, int handler) {
    if (!object) {
        // Nothing would ever release the id with its object; the caller keeps it.
        log("Assert failed: %s", "nullptr != object");
        return HandlerType::EVENT_CUSTOM_FIRST;
    }
    VecHandlerPairs& pairs = _objectHandlers[object];
    // Only sequenced pairs count, so a plain handler's type is never reused.
    int next = static_cast<int>(HandlerType::EVENT_CUSTOM_FIRST);
    for (const HandlerPair& pair : pairs) {
        if (isSequenced(pair.first)) {
            next = std::max(next, static_cast<int>(pair.first) + 1);
        }
    }
    if (next > static_cast<int>(HandlerType::EVENT_CUSTOM_ENDED)) {
        // Still stored: nothing looks sequenced types up, and the id must go with the object.
        log("Assert failed: %s", "handlerType <= HandlerType::EVENT_CUSTOM_ENDED");
    }
    auto type = static_cast<HandlerType>(next);
    pairs.emplace_back(type, handler);
    return type;
}

ScriptHandlerMgr::VecHandlerPairs ScriptHandlerMgr::handlersOf(void* object) const {
    auto entry = _objectHandlers.find(object);
    return entry == _objectHandlers.end() ? VecHandlerPairs() : entry->second;
}

LuaCallFunc* LuaCallFunc::create(const HandlerFunction& func) {
    auto* action = new (std::nothrow) LuaCallFunc();
    if (!action) {
        return nullptr;
    }
    action->initWithHandlerFunction(func);
    action->autorelease();
    return action;
}

bool LuaCallFunc::initWithHandlerFunction(const HandlerFunction& func) {
    _functionLua = func;
    return true;
}

void LuaCallFunc::execute() {
    if (_functionLua) {
        _functionLua(this, _target);
    } else {
        CallFuncN::execute();
    }
}

LuaCallFunc* LuaCallFunc::clone() const {
    ScriptHandlerMgr* mgr = ScriptHandlerMgr::getInstance();
    auto* self = const_cast<LuaCallFunc*>(this);
    int handler = mgr->findHandler(self, HandlerType::CALL_FUNC_ACTION);
    if (handler == 0) {
        return nullptr;
    }
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine) {
        return nullptr;
    }
    auto* copy = new LuaCallFunc();
    if (_functionLua) {
        copy->initWithHandlerFunction(_functionLua);
    }
    copy->autorelease();
    mgr->setHandler(copy, engine->copyHandler(handler), HandlerType::CALL_FUNC_ACTION);
    return copy;
}

ScheduleHandlerDelegate* ScheduleHandlerDelegate::create() {
    auto* delegate = new ScheduleHandlerDelegate();
    delegate->autorelease();
    return delegate;
}

ScheduleHandlerDelegate::~ScheduleHandlerDelegate() = default;

void ScheduleHandlerDelegate::onTick(float dt) {}

void ScheduleHandlerDelegate::onScheduled(float dt) {}

// The Lua class "ScriptHandlerMgr".
namespace {

// Scripts pass handler types as numbers, already checked to be numbers.
ScriptHandlerMgr::HandlerType handlerTypeArg(lua_State* L, int index) {
    int32_t type = 0;
    luaToInt32(L, index, &type);
    return static_cast<ScriptHandlerMgr::HandlerType>(type);
}

// The manager of argument 1; a null one is a Lua error that names the wrapper.
ScriptHandlerMgr* managerArg(lua_State* L, const char* wrapper) {
    auto* mgr = static_cast<ScriptHandlerMgr*>(tolua_tousertype(L, 1, nullptr));
    if (!mgr) {
        lua_pushfstring(L, "invalid 'scriptHanlderMgr' in function '%s'\n", wrapper);
        lua_error(L);
    }
    return mgr;
}

int lua_ScriptHandlerMgr_getInstance(lua_State* L) {
    tolua_Error err;
    if (!isClassTableOf(L, 1, "ScriptHandlerMgr", 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'getInstance'.", &err);
        return 0;
    }
    tolua_pushusertype(L, ScriptHandlerMgr::getInstance(), "ScriptHandlerMgr");
    return 1;
}

int lua_ScriptHandlerMgr_registerScriptHandler(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "ScriptHandlerMgr", 0, &err) || !tolua_isusertype(L, 2, "cc.Ref", 0, &err) ||
        !checkFunctionArg(L, 3, "LUA_FUNCTION", 0, &err) || !tolua_isnumber(L, 4, 0, &err) ||
        !tolua_isnoobj(L, 5, &err)) {
        tolua_error(L, "#ferror in function 'registerScriptHandler'.", &err);
        return 0;
    }
    ScriptHandlerMgr* mgr = managerArg(L, "tolua_Duroz2d_ScriptHandlerMgr_registerScriptHandler00");
    int handler = refLuaFunction(L, 3);
    mgr->setHandler(tolua_tousertype(L, 2, nullptr), handler, handlerTypeArg(L, 4));
    return 0;
}

int lua_ScriptHandlerMgr_unregisterScriptHandler(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "ScriptHandlerMgr", 0, &err) || !tolua_isusertype(L, 2, "cc.Ref", 0, &err) ||
        !tolua_isnumber(L, 3, 0, &err) || !tolua_isnoobj(L, 4, &err)) {
        tolua_error(L, "#ferror in function 'unregisterScriptHandler'.", &err);
        return 0;
    }
    ScriptHandlerMgr* mgr = managerArg(L, "tolua_Duroz2d_ScriptHandlerMgr_unregisterScriptHandler00");
    mgr->removeHandler(tolua_tousertype(L, 2, nullptr), handlerTypeArg(L, 3));
    return 0;
}

int lua_ScriptHandlerMgr_removeObjectAllHandlers(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "ScriptHandlerMgr", 0, &err) || !tolua_isusertype(L, 2, "cc.Ref", 0, &err) ||
        !tolua_isnoobj(L, 3, &err)) {
        tolua_error(L, "#ferror in function 'removeObjectAllHandlers'.", &err);
        return 0;
    }
    ScriptHandlerMgr* mgr = managerArg(L, "tolua_Duroz2d_ScriptHandlerMgr_removeObjectAllHandlers00");
    mgr->removeObjectAllHandlers(tolua_tousertype(L, 2, nullptr));
    return 0;
}

}  // namespace

void declareHandlerMgrTypes(lua_State* L) {
    tolua_usertype(L, "ScheduleHandlerDelegate");
    tolua_usertype(L, "ScriptHandlerMgr");
}

int registerScriptHandlerMgr(lua_State* L) {
    openTolua(L);
    declareHandlerMgrTypes(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "ScriptHandlerMgr", "ScriptHandlerMgr", "", nullptr);
    tolua_beginmodule(L, "ScriptHandlerMgr");
    tolua_function(L, "getInstance", duroz2d::guardedFunction<lua_ScriptHandlerMgr_getInstance>);
    tolua_function(L, "registerScriptHandler", duroz2d::guardedFunction<lua_ScriptHandlerMgr_registerScriptHandler>);
    tolua_function(L, "unregisterScriptHandler",
                   duroz2d::guardedFunction<lua_ScriptHandlerMgr_unregisterScriptHandler>);
    tolua_function(L, "removeObjectAllHandlers",
                   duroz2d::guardedFunction<lua_ScriptHandlerMgr_removeObjectAllHandlers>);
    tolua_endmodule(L);
    installClassTable(L, "ScriptHandlerMgr", "ScriptHandlerMgr");
    tolua_endmodule(L);
    return 1;
}

}  // namespace duroz2d
