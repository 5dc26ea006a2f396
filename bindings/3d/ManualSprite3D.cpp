// The hand-written functions of cc.Sprite3D: the asynchronous creator,
// whose completion is a Lua function, the box as a "cc.AABB", the older
// two-number blend form; and the end of the sprite cache that leaves no
// proxy pointing at a freed cache.
#include <string>

#include "bindings/3d/GeneratedBindings.h"
#include "bindings/3d/ManualSprite3D.h"
#include "bindings/3d/ManualValueClasses.h"
#include "bindings/ModuleRegistrars.h"
#include "bindings/cc/ManualModule.h"
#include "engine/3d/Sprite3D.h"
#include "engine/3d/Sprite3DCache.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace duroz2d {

void destroySprite3DCacheInstance() {
    forgetSingletonProxy(Sprite3DCache::getInstance(), "cc.Sprite3DCache");
    Sprite3DCache::destroyInstance();
}

}  // namespace duroz2d

int lua_duroz2dx_3d_Sprite3D_setBlendFunc01(lua_State* L) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "cc.Sprite3D", 0, &err)) {
        return lua_duroz2dx_3d_Sprite3D_setBlendFunc(L);
    }
    auto* sprite = static_cast<Sprite3D*>(tolua_tousertype(L, 1, nullptr));
    if (!sprite) {
        return luaL_error(L, "invalid 'cobj' in function '%s'", __func__);
    }
    if (lua_gettop(L) - 1 != 2) {
        return lua_duroz2dx_3d_Sprite3D_setBlendFunc(L);
    }
    log("setBlendFunc of cc.Sprite3D will deprecate two int parameter form,please pass a table like {src = xx, "
        "dst = xx} as a parameter");
    int32_t src = 0;
    int32_t dst = 0;
    const bool srcRead = luaToInt32(L, 2, &src, "cc.Sprite3D:setBlendFunc");
    const bool dstRead = luaToInt32(L, 3, &dst, "cc.Sprite3D:setBlendFunc");
    if (!srcRead || !dstRead) {
        return 0;
    }
    sprite->setBlendFunc(BlendFunc{static_cast<GLenum>(static_cast<uint32_t>(src)), static_cast<GLenum>(static_cast<uint32_t>(dst))});
    lua_settop(L, 1);
    return 1;
}

int lua_duroz2dx_3d_Sprite3D_getAABB(lua_State* L) {
    auto* sprite = checkSelf<Sprite3D>(L, __func__, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        return raiseWrongCount(L, WrongCount::Method, "cc.Sprite3D:getAABB", argc, 0);
    }
    pushSpriteBox(L, sprite);
    return 1;
}

namespace {

// The completion of an asynchronous load: the sprite, or nil, to the
// stored function, on the script engine's own state (the state of the
// call may be a coroutine that has ended since). The handler stays.
std::function<void(Sprite3D*, void*)> asyncCompletion(int handler) {
    return [handler](Sprite3D* sprite, void*) {
        LuaEngine* engine = LuaEngine::instance();
        LuaStack* stack = engine ? engine->luaStack() : nullptr;
        lua_State* state = stack ? stack->luaState() : nullptr;
        if (!state) {
            return;
        }
        if (sprite) {
            pushRefObject(state, static_cast<int32_t>(sprite->_ID), &sprite->_luaID, sprite, "cc.Sprite3D");
        } else {
            pushRefObject(state, -1, nullptr, nullptr, "cc.Sprite3D");
        }
        stack->callHandler(handler, 1);
    };
}

}  // namespace

int lua_duroz2dx_3d_Sprite3D_createAsync(lua_State* L) {
    const char* wrapper = __func__;
    checkClassTable<Sprite3D>(L, wrapper);
    const int argc = lua_gettop(L) - 1;
    const char* debugName = "cc.Sprite3D:createAsync";
    if (argc == 3) {
        std::string modelPath;
        std::string texturePath;
        const bool modelRead = luaToStdString(L, 2, &modelPath, debugName);
        const bool textureRead = luaToStdString(L, 3, &texturePath, debugName);
        if (modelRead && textureRead) {
            tolua_Error err;
            if (!checkFunctionArg(L, 4, "LUA_FUNCTION", 0, &err)) {
                raiseCheckFailure(L, wrapper, &err);
            }
            const int handler = refLuaFunction(L, 4);
            Sprite3D::createAsync(modelPath, texturePath, asyncCompletion(handler), nullptr);
            lua_settop(L, 1);
            return 1;
        }
    } else if (argc == 2) {
        std::string modelPath;
        if (luaToStdString(L, 2, &modelPath, debugName)) {
            tolua_Error err;
            if (!checkFunctionArg(L, 3, "LUA_FUNCTION", 0, &err)) {
                raiseCheckFailure(L, wrapper, &err);
            }
            const int handler = refLuaFunction(L, 3);
            Sprite3D::createAsync(modelPath, asyncCompletion(handler), nullptr);
            lua_settop(L, 1);
            return 1;
        }
    }
    return raiseWrongCount(L, WrongCount::Overloads, debugName, argc, 3);
}
