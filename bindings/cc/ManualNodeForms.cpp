// Forms the generated bindings lack: a node's position as two numbers, its
// size and anchor from two numbers or a table, its additional transform from
// an affine or a 4x4 table, its rotation from a quaternion; a whole text
// file; a texture's filtering and wrapping; a batch node's sprites; sprites
// made from or given polygon information.
#include <cstdint>
#include <string>
#include <vector>

#include "bindings/cc/FileUtils.bind.h"
#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Node.bind.h"
#include "bindings/cc/Sprite.bind.h"
#include "bindings/cc/SpriteBatchNode.bind.h"
#include "bindings/cc/Texture2D.bind.h"
#include "engine/2d/AutoPolygon.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

// setContentSize and setAnchorPoint: a table read by `readTable`, or two numbers.
template <class Value, class ReadTable, class Apply>
int setFromTableOrNumbers(lua_State* L, const char* wrapper, const char* debugName, ReadTable readTable,
                          Apply apply) {
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc == 1) {
        Value value;
        if (!readTable(L, 2, &value, debugName)) {
            return 0;
        }
        apply(node, value);
        lua_settop(L, 1);
        return 1;
    }
    if (argc == 2) {
        double first = 0;
        double second = 0;
        if (!luaToNumber(L, 2, &first, debugName) || !luaToNumber(L, 3, &second, debugName)) {
            return 0;
        }
        apply(node, Value(static_cast<float>(first), static_cast<float>(second)));
        lua_settop(L, 1);
        return 1;
    }
    raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
    return 0;
}

}  // namespace

int tolua_duroz2d_Node_getPosition(lua_State* L) {
    const char* wrapper = __func__;
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc < 0 || argc > 2) {
        raiseWrongCount(L, WrongCount::Line, "cc.Node:getPosition function in Node", argc, 0);
    }
    tolua_Error err;
    if (!tolua_isnumber(L, 2, 1, &err) || !tolua_isnumber(L, 3, 1, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    float x = static_cast<float>(tolua_tonumber(L, 2, 0));
    float y = static_cast<float>(tolua_tonumber(L, 3, 0));
    node->getPosition(&x, &y);
    tolua_pushnumber(L, x);
    tolua_pushnumber(L, y);
    return 2;
}

int lua_duroz2dx_Node_setContentSize(lua_State* L) {
    return setFromTableOrNumbers<Size>(
        L, __func__, "cc.Node:setContentSize",
        [](lua_State* S, int lo, Size* out, const char* name) { return luaToSize(S, lo, out, name); },
        [](Node* node, const Size& size) { node->setContentSize(size); });
}

int lua_duroz2dx_Node_setAnchorPoint(lua_State* L) {
    return setFromTableOrNumbers<Vec2>(
        L, __func__, "cc.Node:setAnchorPoint",
        [](lua_State* S, int lo, Vec2* out, const char* name) { return luaToVec2(S, lo, out, name); },
        [](Node* node, const Vec2& point) { node->setAnchorPoint(point); });
}

int lua_duroz2dx_Node_setAdditionalTransform(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.Node:setAdditionalTransform";
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc == 1) {
        AffineTransform affine;
        if (luaToAffineTransform(L, 2, &affine, debugName)) {
            node->setAdditionalTransform(affine);
            lua_settop(L, 1);
            return 1;
        }
        Mat4 matrix;
        if (luaToMat4(L, 2, &matrix, debugName)) {
            node->setAdditionalTransform(&matrix);
            lua_settop(L, 1);
            return 1;
        }
    }
    raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
    return 0;
}

int lua_duroz2dx_Node_setRotationQuat(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.Node:setRotationQuat";
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc == 1) {
        Quaternion quat;
        if (luaToQuaternion(L, 2, &quat, debugName)) {
            node->setRotationQuat(quat);
            lua_settop(L, 1);
            return 1;
        }
    }
    raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
    return 0;
}

// A name that resolves to no file gives "", the engine's own answer, rather
// than whatever lay on the stack.
int tolua_duroz2dx_FileUtils_getStringFromFile(lua_State* L) {
    const char* wrapper = __func__;
    const char* debugName = "cc.FileUtils:getStringFromFile";
    auto* files = checkSelf<FileUtils>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    std::string name;
    if (argc != 1 || !luaToStdString(L, 2, &name, debugName)) {
        raiseWrongCount(L, WrongCount::Line, debugName, argc, 1);
    }
    const std::string fullPath = files->fullPathForFilename(name);
    const std::string text = fullPath.empty() ? std::string() : files->getStringFromFile(fullPath);
    tolua_pushstring(L, text.c_str());
    return 1;
}

int tolua_duroz2dx_Texture2D_setTexParameters(lua_State* L) {
    const char* wrapper = __func__;
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "cc.Texture2D", 0, &err)) {
        raiseCheckFailure(L, "setTexParameters", &err);
    }
    auto* texture = checkSelf<Texture2D>(L, wrapper, NullObjectText::SelfLf);
    const int argc = lua_gettop(L) - 1;
    if (argc != 4) {
        raiseWrongCount(L, WrongCount::WithoutHas, "'setTexParameters' function of Texture2D", argc, 4);
    }
    GLuint values[4];
    for (int i = 0; i < 4; ++i) {
        if (!tolua_isnumber(L, i + 2, 0, &err)) {
            raiseCheckFailure(L, "setTexParameters", &err);
        }
        values[i] = static_cast<GLuint>(static_cast<int64_t>(tolua_tonumber(L, i + 2, 0)));
    }
    texture->setTexParameters(Texture2D::TexParams{values[0], values[1], values[2], values[3]});
    return 0;
}

// The sprites are listed without references of their own: their proxies
// keep them reachable while Lua holds them.
int tolua_duroz2dx_SpriteBatchNode_getDescendants(lua_State* L) {
    const char* wrapper = __func__;
    tolua_Error err;
    if (!tolua_isusertype(L, 1, "cc.SpriteBatchNode", 0, &err)) {
        raiseCheckFailure(L, "lua_duroz2dx_SpriteBatchNode_getDescendants", &err);
    }
    auto* batch = checkSelf<SpriteBatchNode>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 0) {
        raiseWrongCount(L, WrongCount::Method, "cc.SpriteBatchNode:getDescendants", argc, 0);
    }
    pushObjectArray(L, std::vector<Sprite*>(batch->getDescendants()), "cc.Sprite");
    return 1;
}

namespace {

// initWithPolygon and setPolygonInfo: the polygon information of argument 2.
const PolygonInfo& polygonArg(lua_State* L, const char* wrapper, const char* debugName) {
    const int argc = lua_gettop(L) - 1;
    if (argc != 1) {
        raiseWrongCount(L, WrongCount::Method, debugName, argc, 1);
    }
    PolygonInfo* info = nullptr;
    if (!luaToNativeObject(L, 2, "cc.PolygonInfo", &info, debugName) || !info) {
        luaL_error(L, "invalid arguments in function '%s'", wrapper);
    }
    return *info;
}

}  // namespace

int lua_duroz2dx_Sprite_initWithPolygon(lua_State* L) {
    const char* wrapper = __func__;
    auto* sprite = checkSelf<Sprite>(L, wrapper, NullObjectText::Cobj);
    const PolygonInfo& info = polygonArg(L, wrapper, "cc.Sprite:initWithPolygon");
    tolua_pushboolean(L, sprite->initWithPolygon(info));
    return 1;
}

int lua_duroz2dx_Sprite_setPolygonInfo(lua_State* L) {
    const char* wrapper = __func__;
    auto* sprite = checkSelf<Sprite>(L, wrapper, NullObjectText::Cobj);
    sprite->setPolygonInfo(polygonArg(L, wrapper, "cc.Sprite:setPolygonInfo"));
    lua_settop(L, 1);
    return 1;
}

int lua_duroz2dx_Sprite_create(lua_State* L) {
    const char* debugName = "cc.Sprite:create";
    checkClassTable<Sprite>(L, __func__);
    const int argc = lua_gettop(L) - 1;
    std::string file;
    if (argc == 1 && luaToStdString(L, 2, &file, debugName)) {
        nativeObjectToLua(L, "cc.Sprite", Sprite::create(file));
        return 1;
    }
    if (argc == 0) {
        nativeObjectToLua(L, "cc.Sprite", Sprite::create());
        return 1;
    }
    PolygonInfo* info = nullptr;
    if (argc == 1 && luaToNativeObject(L, 2, "cc.PolygonInfo", &info, debugName) && info) {
        nativeObjectToLua(L, "cc.Sprite", Sprite::create(*info));
        return 1;
    }
    Rect rect;
    if (argc == 2) {
        const bool fileRead = luaToStdString(L, 2, &file, debugName);
        const bool rectRead = luaToRect(L, 3, &rect, debugName);
        if (fileRead && rectRead) {
            nativeObjectToLua(L, "cc.Sprite", Sprite::create(file, rect));
            return 1;
        }
    }
    raiseWrongCount(L, WrongCount::Overloads, debugName, argc, 2);
    return 0;
}
