// Engine functions whose arguments or results the generated shape cannot
// carry: out-parameters, a callback, two overloads told apart by a table,
// a list of objects.
#include <memory>
#include <string>
#include <vector>

#include "bindings/cc/ActionsCamera.bind.h"
#include "bindings/cc/ActionsGrid.bind.h"
#include "bindings/cc/Application.bind.h"
#include "bindings/cc/GLView.bind.h"
#include "bindings/cc/Label.bind.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/TextureCache.bind.h"
#include "engine/2d/ActionCamera.h"
#include "engine/2d/ActionGrid.h"
#include "engine/2d/Label.h"
#include "engine/base/Touch.h"
#include "engine/host/Application.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/TextureCache.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaRecordConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

template <class T>
int pushReverse(lua_State* L, const char* wrapper, const char* debugName) {
    auto* action = checkSelf<T>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debugName, 0);
    // An action the engine cannot reverse gives nil.
    nativeObjectToLua(L, defaultLuaTypeName<T>(), action->reverse());
    return 1;
}

}  // namespace

int tolua_duroz2dx_ActionCamera_reverse(lua_State* L) {
    return pushReverse<ActionCamera>(L, __func__, "cc.ActionCamera:reverse");
}

int tolua_duroz2dx_GridAction_reverse(lua_State* L) {
    return pushReverse<GridAction>(L, __func__, "cc.GridAction:reverse");
}

int lua_duroz2dx_OrbitCamera_sphericalRadius(lua_State* L) {
    const char* wrapper = __func__;
    auto* camera = checkSelf<OrbitCamera>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, "cc.OrbitCamera:sphericalRadius", 3);
    float values[3];
    for (int i = 0; i < 3; ++i) {
        requireNumberArg(L, i + 2, wrapper);
        values[i] = static_cast<float>(tolua_tonumber(L, i + 2, 0));
    }
    camera->sphericalRadius(&values[0], &values[1], &values[2]);
    for (float value : values) {
        tolua_pushnumber(L, value);
    }
    return 3;
}

// The configuration form: a table, a text, an alignment and a line width.
int lua_duroz2dx_Label_createWithTTF(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.Label:createWithTTF";
    checkClassTable<Label>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    if (argc < 2 || argc > 4) {
        raiseWrongCount(L, WrongCount::Static, debugName, argc, 2);
    }
    tolua_Error err;
    if (!tolua_istable(L, 2, 0, &err) || !tolua_isstring(L, 3, 0, &err) || !tolua_isnumber(L, 4, 1, &err) ||
        !tolua_isnumber(L, 5, 1, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    TTFConfig config;
    std::string text;
    const bool configRead = luaToTTFConfig(L, 2, &config, debugName);
    const bool textRead = luaToStdString(L, 3, &text, debugName);
    if (!configRead || !textRead) {
        return 0;
    }
    const auto alignment = static_cast<TextHAlignment>(static_cast<int>(tolua_tonumber(L, 4, 1)));
    const int maxLineWidth = static_cast<int>(tolua_tonumber(L, 5, 0));
    nativeObjectToLua(L, "cc.Label", Label::createWithTTF(config, text, alignment, maxLineWidth));
    return 1;
}

// The font-file form; every call it does not take goes to the configuration form.
int lua_duroz2dx_Label_createWithTTFFromFile(lua_State* L) {
    tolua_Error err;
    const int argc = lua_gettop(L) - 1;
    const bool taken = tolua_isusertable(L, 1, "cc.Label", 0, &err) && argc >= 3 && argc <= 6 &&
                       tolua_isstring(L, 2, 0, &err) && tolua_isstring(L, 3, 0, &err) &&
                       tolua_isnumber(L, 4, 0, &err) && tolua_istable(L, 5, 1, &err) &&
                       tolua_isnumber(L, 6, 1, &err) && tolua_isnumber(L, 7, 1, &err);
    if (!taken) {
        return lua_duroz2dx_Label_createWithTTF(L);
    }
    const std::string text = tolua_tostring(L, 2, "");
    const std::string font = tolua_tostring(L, 3, "");
    const auto size = static_cast<float>(tolua_tonumber(L, 4, 0));
    Size dimensions = Size::ZERO;
    if (lua_istable(L, 5)) {
        luaToSize(L, 5, &dimensions, "cc.Label:createWithTTF");
    }
    const auto hAlignment = static_cast<TextHAlignment>(static_cast<int>(tolua_tonumber(L, 6, 0)));
    const auto vAlignment = static_cast<TextVAlignment>(static_cast<int>(tolua_tonumber(L, 7, 0)));
    nativeObjectToLua(L, "cc.Label", Label::createWithTTF(text, font, size, dimensions, hAlignment, vAlignment));
    return 1;
}

namespace {

int pushNotIOS64(lua_State* L, const char* wrapper, const char* debugName) {
    checkSelf<Application>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debugName, 0);
    tolua_pushboolean(L, false);
    return 1;
}

}  // namespace

int lua_duroz2dx_Application_isIOS64bit(lua_State* L) {
    return pushNotIOS64(L, __func__, "cc.Application:isIOS64bit");
}

int lua_duroz2dx_Application_is64BitIOSDevice(lua_State* L) {
    return pushNotIOS64(L, __func__, "cc.Application:is64BitIOSDevice");
}

// The function is called once, on a later frame, with the texture or nil;
// a load the cache drops releases it unused.
int lua_duroz2dx_TextureCache_addImageAsync(lua_State* L) {
    const char* wrapper = __func__;
    auto* cache = checkSelf<TextureCache>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Line, "cc.TextureCache:addImageAsync function of TextureCache", argc, 2);
    }
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    requireFunctionArg(L, 3, wrapper);
    const std::string path = tolua_tostring(L, 2, "");
    auto handler = std::make_shared<OneShotHandler>(L, refLuaFunction(L, 3));
    cache->addImageAsync(path, [handler](Texture2D* texture) {
        handler->call([texture](lua_State* S) {
            nativeObjectToLua(S, "cc.Texture2D", texture);
            return 1;
        });
    });
    return 0;
}

int lua_duroz2dx_GLView_getAllTouches(lua_State* L) {
    auto* view = checkSelf<GLView>(L, __func__, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, "cc.GLView:getAllTouches", 0);
    pushObjectArray(L, view->getAllTouches(), "cc.Touch");
    return 1;
}
