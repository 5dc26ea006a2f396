// "cc.WebSocket": a script's WebSocket connection, whose events reach the
// Lua functions registered on it. Scripts number the handlers 0 (open) to
// 3 (error); they are kept under handler types 16 to 19.
#include <cstring>
#include <string>
#include <vector>

#include <tolua++.h>

#include "bindings/ManualFunctions.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/network/LuaWebSocket.h"
#include "bindings/network/ManualModule.h"
#include "script/LuaFunctionGuard.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

using duroz2d::LuaWebSocket;
using duroz2d::ScriptHandlerMgr;
using HandlerType = ScriptHandlerMgr::HandlerType;
using duroz2d::network::WebSocket;

namespace {

constexpr const char* kLuaType = "cc.WebSocket";

// Argument 1 as a socket: the instance check (nil passes), then the object
// or null. A failed check raises the function's "#ferror" message.
LuaWebSocket* socketArg(lua_State* L, const char* name) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, kLuaType, 0, &err)) {
        duroz2d::raiseCheckFailure(L, name, &err);
    }
    return static_cast<LuaWebSocket*>(tolua_tousertype(L, 1, nullptr));
}

void requireNoMore(lua_State* L, int index, const char* name) {
    tolua_Error err;
    if (!tolua_isnoobj(L, index, &err)) {
        duroz2d::raiseCheckFailure(L, name, &err);
    }
}

int pushNewSocket(lua_State* L, const std::string& url, const std::vector<std::string>* protocols) {
    auto* ws = new LuaWebSocket();
    // A failed init is not reported here: the socket reports it with its
    // error and close events, and its ready state shows it.
    ws->init(*ws, url, protocols);
    tolua_pushusertype(L, ws, kLuaType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

// Scripts pass 0 to 3; any number is taken, truncated toward zero.
HandlerType handlerTypeArg(lua_State* L, int index) {
    const lua_Number n = lua_tonumber(L, index);
    const int offset = n >= 1e6 ? 1000000 : n <= -1e6 ? -1000000 : static_cast<int>(n);
    return static_cast<HandlerType>(offset + static_cast<int>(HandlerType::WEB_SOCKET_OPENED));
}

}  // namespace

int lua_duroz2dx_WebSocket_collect(lua_State* L) {
    WebSocket::destroy(static_cast<LuaWebSocket*>(tolua_tousertype(L, 1, nullptr)));
    return 0;
}

int lua_duroz2dx_WebSocket_create(lua_State* L) {
    duroz2d::requireClassTable(L, kLuaType, "create");
    duroz2d::requireStringArg(L, 2, "create");
    requireNoMore(L, 3, "create");
    return pushNewSocket(L, lua_tostring(L, 2), nullptr);
}

int lua_duroz2dx_WebSocket_createByAProtocol(lua_State* L) {
    duroz2d::requireClassTable(L, kLuaType, "createByAProtocol");
    duroz2d::requireStringArg(L, 2, "createByAProtocol");
    duroz2d::requireStringArg(L, 3, "createByAProtocol");
    requireNoMore(L, 4, "createByAProtocol");
    const std::vector<std::string> protocols{lua_tostring(L, 3)};
    return pushNewSocket(L, lua_tostring(L, 2), &protocols);
}

int lua_duroz2dx_WebSocket_getReadyState(lua_State* L) {
    LuaWebSocket* ws = socketArg(L, "getReadyState");
    requireNoMore(L, 2, "getReadyState");
    lua_pushnumber(L, ws ? static_cast<int>(ws->getReadyState()) : -1);
    return 1;
}

int lua_duroz2dx_WebSocket_close(lua_State* L) {
    LuaWebSocket* ws = socketArg(L, "close");
    requireNoMore(L, 2, "close");
    if (ws) {
        ws->close();
    }
    return 0;
}

int lua_duroz2dx_WebSocket_sendString(lua_State* L) {
    LuaWebSocket* ws = socketArg(L, "sendString");
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        duroz2d::raiseCheckFailure(L, "sendString", &err);
    }
    requireNoMore(L, 3, "sendString");
    size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    if (!ws || !text) {
        return 0;
    }
    if (std::strlen(text) == length) {
        ws->send(std::string(text, length));
    } else {
        ws->send(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned int>(length));
    }
    return 0;
}

int lua_duroz2dx_WebSocket_registerScriptHandler(lua_State* L) {
    LuaWebSocket* ws = socketArg(L, "registerScriptHandler");
    tolua_Error err;
    if (!duroz2d::checkFunctionArg(L, 2, "LUA_FUNCTION", 0, &err) || !tolua_isnumber(L, 3, 0, &err)) {
        duroz2d::raiseCheckFailure(L, "registerScriptHandler", &err);
    }
    requireNoMore(L, 4, "registerScriptHandler");
    if (ws) {
        ScriptHandlerMgr::getInstance()->setHandler(ws, duroz2d::refLuaFunction(L, 2), handlerTypeArg(L, 3));
    }
    return 0;
}

int lua_duroz2dx_WebSocket_unregisterScriptHandler(lua_State* L) {
    LuaWebSocket* ws = socketArg(L, "unregisterScriptHandler");
    tolua_Error err;
    if (!tolua_isnumber(L, 2, 0, &err)) {
        duroz2d::raiseCheckFailure(L, "unregisterScriptHandler", &err);
    }
    requireNoMore(L, 3, "unregisterScriptHandler");
    if (ws) {
        ScriptHandlerMgr::getInstance()->removeHandler(ws, handlerTypeArg(L, 2));
    }
    return 0;
}

static void lua_duroz2dx_WebSocket_registerUsertype(lua_State* L) { tolua_usertype(L, kLuaType); }

int lua_duroz2dx_WebSocket_registerClass(lua_State* L) {
    duroz2d::openTolua(L);
    lua_duroz2dx_WebSocket_registerUsertype(L);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "WebSocket", kLuaType, "", lua_duroz2dx_WebSocket_collect);
    tolua_beginmodule(L, "WebSocket");
    tolua_function(L, "create", duroz2d::guardedFunction<lua_duroz2dx_WebSocket_create>);
    tolua_function(L, "createByAProtocol", duroz2d::guardedFunction<lua_duroz2dx_WebSocket_createByAProtocol>);
    tolua_function(L, "getReadyState", duroz2d::guardedFunction<lua_duroz2dx_WebSocket_getReadyState>);
    tolua_function(L, "close", duroz2d::guardedFunction<lua_duroz2dx_WebSocket_close>);
    tolua_function(L, "sendString", duroz2d::guardedFunction<lua_duroz2dx_WebSocket_sendString>);
    tolua_endmodule(L);
    duroz2d::installClassTable(L, "WebSocket", kLuaType);
    tolua_endmodule(L);
    duroz2d::backupNativeFunctions(L, kLuaType);
    return 1;
}

int lua_duroz2dx_WebSocket_registerManual(lua_State* L) {
    if (!L) {
        return 0;
    }
    using duroz2d::guardedFunction;
    duroz2d::addManualFunctions(
        L, kLuaType,
        {{"registerScriptHandler", guardedFunction<lua_duroz2dx_WebSocket_registerScriptHandler>},
         {"unregisterScriptHandler", guardedFunction<lua_duroz2dx_WebSocket_unregisterScriptHandler>}});
    return 1;
}
