// "cc.XMLHttpRequest": the browser's request object over the engine's HTTP
// client. The proxy holds one reference to its native object and gives it
// back when collected.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <tolua++.h>

#include "bindings/cc/ManualModule.h"
#include "bindings/network/LuaMinXmlHttpRequest.h"
#include "bindings/network/ManualModule.h"
#include "script/LuaFunctionGuard.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

using duroz2d::LuaMinXmlHttpRequest;

namespace {

constexpr const char* kLuaType = "cc.XMLHttpRequest";
using HandlerType = duroz2d::ScriptHandlerMgr::HandlerType;

LuaMinXmlHttpRequest* selfOf(lua_State* L, const char* wrapper) {
    return static_cast<LuaMinXmlHttpRequest*>(
        duroz2d::selfObject(L, kLuaType, wrapper, duroz2d::NullObjectText::SelfLf));
}

int argCount(lua_State* L) { return lua_gettop(L) - 1; }

void requireCount(lua_State* L, const char* word, int expected, bool atLeast = false) {
    const int argc = argCount(L);
    if (atLeast ? argc < expected : argc != expected) {
        const std::string name = std::string("'") + word + "' function of XMLHttpRequest";
        duroz2d::raiseWrongCount(L, duroz2d::WrongCount::WithoutHas, name.c_str(), argc, expected);
    }
}

void requireBooleanArg(lua_State* L, int index, const char* wrapper) {
    tolua_Error err;
    if (!tolua_isboolean(L, index, 0, &err)) {
        duroz2d::raiseCheckFailure(L, wrapper, &err);
    }
}

std::string stringArg(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

// A Lua number truncated toward zero, held within the target's range.
template <class Int>
Int truncated(lua_Number value) {
    if (std::isnan(value)) {
        return 0;
    }
    const lua_Number low = static_cast<lua_Number>(std::numeric_limits<Int>::min());
    const lua_Number high = static_cast<lua_Number>(std::numeric_limits<Int>::max());
    if (value <= low) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= high) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

// RFC 7230's token: what a header field name may be made of.
bool isHeaderToken(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (unsigned char c : text) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && std::string("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string::npos) {
            return false;
        }
    }
    return true;
}

void pushBody(lua_State* L, const LuaMinXmlHttpRequest* request) {
    lua_pushlstring(L, request->getBody().data(), request->getBodyLength());
}

}  // namespace

int lua_duroz2dx_XMLHttpRequest_constructor(lua_State* L) {
    const int argc = argCount(L);
    if (argc != 0) {
        return duroz2d::raiseWrongCount(L, duroz2d::WrongCount::Method, "XMLHttpRequest", argc, 0);
    }
    auto* request = new LuaMinXmlHttpRequest();
    tolua_pushusertype(L, request, kLuaType);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}

int lua_duroz2dx_XMLHttpRequest_collect(lua_State* L) {
    if (auto* request = static_cast<LuaMinXmlHttpRequest*>(tolua_tousertype(L, 1, nullptr))) {
        request->release();
    }
    return 0;
}

int lua_duroz2dx_XMLHttpRequest_open(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "open", 2, true);
    duroz2d::requireStringArg(L, 2, wrapper);
    duroz2d::requireStringArg(L, 3, wrapper);
    bool async = true;
    if (argCount(L) > 2) {
        requireBooleanArg(L, 4, wrapper);
        async = lua_toboolean(L, 4) != 0;
    }
    self->open(stringArg(L, 2), stringArg(L, 3), async);
    return 0;
}

int lua_duroz2dx_XMLHttpRequest_send(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    self->clearResponseState();
    const char* body = nullptr;
    size_t length = 0;
    if (argCount(L) == 1) {
        tolua_Error err;
        if (!tolua_isstring(L, 2, 0, &err)) {
            duroz2d::raiseCheckFailure(L, wrapper, &err);
        }
        body = lua_tolstring(L, 2, &length);
        if (!body) {
            length = 0;
        }
    }
    self->send(body, length);
    return 0;
}

int lua_duroz2dx_XMLHttpRequest_abort(lua_State* L) {
    LuaMinXmlHttpRequest* self = selfOf(L, __func__);
    if (argCount(L) == 0) {
        self->abort();
    }
    return 0;
}

int lua_duroz2dx_XMLHttpRequest_setRequestHeader(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "setRequestHeader", 2);
    duroz2d::requireStringArg(L, 2, wrapper);
    duroz2d::requireStringArg(L, 3, wrapper);
    const std::string field = stringArg(L, 2);
    const std::string value = stringArg(L, 3);
    // libcurl sends header lines as given: a line break in a value would
    // add headers of the script's own making.
    if (!isHeaderToken(field)) {
        return luaL_error(L, "'setRequestHeader' function of XMLHttpRequest: the field is not an HTTP token");
    }
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        return luaL_error(L, "'setRequestHeader' function of XMLHttpRequest: the value of '%s' holds CR, LF or NUL",
                          field.c_str());
    }
    self->storeRequestHeader(field, value);
    return 0;
}

int lua_duroz2dx_XMLHttpRequest_getAllResponseHeaders(lua_State* L) {
    LuaMinXmlHttpRequest* self = selfOf(L, __func__);
    requireCount(L, "getAllResponseHeaders", 0);
    const std::string text = self->getAllResponseHeaders();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int lua_duroz2dx_XMLHttpRequest_getResponseHeader(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "getResponseHeader", 1);
    duroz2d::requireStringArg(L, 2, wrapper);
    const std::string* value = self->getResponseHeader(stringArg(L, 2));
    if (!value) {
        return 0;
    }
    lua_pushlstring(L, value->data(), value->size());
    return 1;
}

int lua_duroz2dx_XMLHttpRequest_registerScriptHandler(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "registerScriptHandler", 1);
    duroz2d::requireFunctionArg(L, 2, wrapper);
    duroz2d::ScriptHandlerMgr::getInstance()->setHandler(self, duroz2d::refLuaFunction(L, 2),
                                                         HandlerType::HTTP_REQUEST_READY_STATE);
    return 0;
}

int lua_duroz2dx_XMLHttpRequest_unregisterScriptHandler(lua_State* L) {
    LuaMinXmlHttpRequest* self = selfOf(L, __func__);
    requireCount(L, "unregisterScriptHandler", 0);
    duroz2d::ScriptHandlerMgr::getInstance()->removeHandler(self, HandlerType::HTTP_REQUEST_READY_STATE);
    return 0;
}

int lua_get_XMLHttpRequest_responseType(lua_State* L) {
    lua_pushnumber(L, selfOf(L, __func__)->getResponseType());
    return 1;
}

int lua_set_XMLHttpRequest_responseType(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "setResponseType", 1);
    duroz2d::requireNumberArg(L, 2, wrapper);
    self->setResponseType(truncated<int32_t>(lua_tonumber(L, 2)));
    return 0;
}

int lua_get_XMLHttpRequest_withCredentials(lua_State* L) {
    lua_pushboolean(L, selfOf(L, __func__)->getWithCredentials());
    return 1;
}

int lua_set_XMLHttpRequest_withCredentials(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "setWithCredentials", 1);
    requireBooleanArg(L, 2, wrapper);
    self->setWithCredentials(lua_toboolean(L, 2) != 0);
    return 0;
}

int lua_get_XMLHttpRequest_timeout(lua_State* L) {
    lua_pushnumber(L, selfOf(L, __func__)->getTimeout());
    return 1;
}

int lua_set_XMLHttpRequest_timeout(lua_State* L) {
    const char* wrapper = __func__;
    LuaMinXmlHttpRequest* self = selfOf(L, wrapper);
    requireCount(L, "setTimeout", 1);
    duroz2d::requireNumberArg(L, 2, wrapper);
    const int64_t value = truncated<int64_t>(lua_tonumber(L, 2));
    self->setTimeout(static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xffffffffu));
    return 0;
}

int lua_get_XMLHttpRequest_readyState(lua_State* L) {
    lua_pushinteger(L, selfOf(L, __func__)->getReadyState());
    return 1;
}

int lua_get_XMLHttpRequest_status(lua_State* L) {
    lua_pushinteger(L, selfOf(L, __func__)->getStatus());
    return 1;
}

int lua_get_XMLHttpRequest_statusText(lua_State* L) {
    lua_pushstring(L, selfOf(L, __func__)->getStatusText().c_str());
    return 1;
}

int lua_get_XMLHttpRequest_responseText(lua_State* L) {
    pushBody(L, selfOf(L, __func__));
    return 1;
}

int lua_get_XMLHttpRequest_response(lua_State* L) {
    LuaMinXmlHttpRequest* self = selfOf(L, __func__);
    const int32_t type = self->getResponseType();
    if (type != LuaMinXmlHttpRequest::kResponseArrayBuffer && type != LuaMinXmlHttpRequest::kResponseJson) {
        pushBody(L, self);
        return 1;
    }
    if (self->getReadyState() != 4 || self->getErrorFlag()) {
        return 0;
    }
    if (type == LuaMinXmlHttpRequest::kResponseJson) {
        pushBody(L, self);
        return 1;
    }
    const std::vector<char>& body = self->getBody();
    lua_createtable(L, static_cast<int>(self->getBodyLength()), 0);
    for (uint32_t i = 0; i < self->getBodyLength(); ++i) {
        lua_pushinteger(L, static_cast<unsigned char>(body[i]));
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

static void lua_duroz2dx_XMLHttpRequest_registerUsertype(lua_State* L) { tolua_usertype(L, kLuaType); }

int lua_duroz2dx_XMLHttpRequest_registerClass(lua_State* L) {
    duroz2d::openTolua(L);
    lua_duroz2dx_XMLHttpRequest_registerUsertype(L);
    tolua_module(L, "cc", 0);
    tolua_beginmodule(L, "cc");
    tolua_cclass(L, "XMLHttpRequest", kLuaType, "cc.Ref", lua_duroz2dx_XMLHttpRequest_collect);
    tolua_beginmodule(L, "XMLHttpRequest");
    tolua_variable(L, "responseType", duroz2d::guardedFunction<lua_get_XMLHttpRequest_responseType>,
                   duroz2d::guardedFunction<lua_set_XMLHttpRequest_responseType>);
    tolua_variable(L, "withCredentials", duroz2d::guardedFunction<lua_get_XMLHttpRequest_withCredentials>,
                   duroz2d::guardedFunction<lua_set_XMLHttpRequest_withCredentials>);
    tolua_variable(L, "timeout", duroz2d::guardedFunction<lua_get_XMLHttpRequest_timeout>,
                   duroz2d::guardedFunction<lua_set_XMLHttpRequest_timeout>);
    tolua_variable(L, "readyState", duroz2d::guardedFunction<lua_get_XMLHttpRequest_readyState>, nullptr);
    tolua_variable(L, "status", duroz2d::guardedFunction<lua_get_XMLHttpRequest_status>, nullptr);
    tolua_variable(L, "statusText", duroz2d::guardedFunction<lua_get_XMLHttpRequest_statusText>, nullptr);
    tolua_variable(L, "responseText", duroz2d::guardedFunction<lua_get_XMLHttpRequest_responseText>, nullptr);
    tolua_variable(L, "response", duroz2d::guardedFunction<lua_get_XMLHttpRequest_response>, nullptr);
    tolua_function(L, "new", duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_constructor>);
    tolua_function(L, "open", duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_open>);
    tolua_function(L, "send", duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_send>);
    tolua_function(L, "abort", duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_abort>);
    tolua_function(L, "setRequestHeader", duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_setRequestHeader>);
    tolua_function(L, "getAllResponseHeaders",
                   duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_getAllResponseHeaders>);
    tolua_function(L, "getResponseHeader", duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_getResponseHeader>);
    tolua_function(L, "registerScriptHandler",
                   duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_registerScriptHandler>);
    tolua_function(L, "unregisterScriptHandler",
                   duroz2d::guardedFunction<lua_duroz2dx_XMLHttpRequest_unregisterScriptHandler>);
    tolua_endmodule(L);
    duroz2d::installClassTable(L, "XMLHttpRequest", kLuaType);
    tolua_endmodule(L);
    duroz2d::backupNativeFunctions(L, kLuaType);
    return 1;
}
