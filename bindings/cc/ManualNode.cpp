// The node's hand-written functions: Lua functions that the engine calls
// back (life-cycle events, the per-frame update, a walk over the children
// by name), and the forms the generated bindings lack: the position as two
// numbers, the size and anchor from two numbers or a table, the additional
// transform from an affine or a 4x4 table, the rotation from a quaternion.
#include <cstdint>
#include <memory>
#include <string>

#include "bindings/cc/ManualModule.h"
#include "bindings/cc/Node.bind.h"
#include "engine/2d/Node.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaEngine.h"
#include "script/LuaGeometryConversions.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaStack.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

using namespace duroz2d;

namespace {

using HandlerType = ScriptHandlerMgr::HandlerType;

constexpr HandlerSlot kNodeEvents{NullObjectText::SelfLf, HandlerType::NODE_LIFECYCLE};

}  // namespace

int tolua_duroz2d_Node_registerScriptHandler(lua_State* L) {
    return registerSlotHandler<Node>(L, kNodeEvents, __func__, "cc.Node:registerScriptHandler");
}

int tolua_duroz2d_Node_unregisterScriptHandler(lua_State* L) {
    return unregisterSlotHandler<Node>(L, kNodeEvents, __func__, "cc.Node:unregisterScriptHandler");
}

int tolua_Duroz2d_Node_scheduleUpdateWithPriorityLua(lua_State* L) {
    const char* wrapper = __func__;
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Node:scheduleUpdateWithPriorityLua", 2);
    requireFunctionArg(L, 2, wrapper);
    int32_t priority = 0;
    if (!luaToInt32(L, 3, &priority, "cc.Node:scheduleUpdateWithPriorityLua")) {
        return 0;
    }
    node->scheduleUpdateWithPriorityLua(refLuaFunction(L, 2), priority);
    return 0;
}

int tolua_duroz2d_Node_unscheduleUpdate(lua_State* L) {
    auto* node = checkSelf<Node>(L, __func__, NullObjectText::SelfLf);
    requireArgCount(L, WrongCount::Line, "cc.Node:unscheduleUpdate", 0);
    node->unscheduleUpdate();
    return 0;
}

int lua_duroz2dx_Node_enumerateChildren(lua_State* L) {
    const char* wrapper = __func__;
    auto* node = checkSelf<Node>(L, wrapper, NullObjectText::Cobj);
    const int argc = lua_gettop(L) - 1;
    if (argc != 2) {
        raiseWrongCount(L, WrongCount::Method, "enumerateChildren", argc, 2);
    }
    tolua_Error err;
    if (!tolua_isstring(L, 2, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err);
    }
    requireFunctionArg(L, 3, wrapper);
    const std::string name = toStringOrEmpty(L, 2, nullptr);
    const int handler = refLuaFunction(L, 3);
    LuaStack* stack = LuaEngine::instance()->luaStack();
    node->enumerateChildren(name, [L, stack, handler](Node* child) {
        nativeObjectToLua(L, "cc.Node", child);
        return stack->callHandler(handler, 1) != 0;
    });
    LuaEngine::instance()->releaseHandler(handler);
    nativeObjectToLua(L, "cc.Node", node);
    return 1;
}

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
