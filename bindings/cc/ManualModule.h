#pragma once
#include <functional>
#include <memory>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "bindings/ManualFunctions.h"
#include "bindings/cc/ArgumentChecks.h"
#include "engine/base/Vector.h"
#include "engine/math/Vec2.h"
#include "script/LuaObjectConversions.h"
#include "script/LuaTypeNameTraits.h"
#include "script/ScriptHandlerMgr.h"
#include "script/ToluaFix.h"

// What the hand-written functions of module "cc" share. Each class's
// table names its hand-written functions ("manual" rows); the generated
// "registerManual" registrar of the class stores them.

// The fields of "cc.PolygonInfo", which no table row can name.
void lua_duroz2dx_PolygonInfo_registerManual(lua_State* L);

namespace duroz2d {

class Node;

// The script engine's own state, on which a callback pushes (the state of
// the call may be a coroutine that has ended since); null when there is
// none.
lua_State* scriptEngineState();

// Clears the Lua proxy of a singleton (or other object Lua does not own)
// that the engine is about to free: a proxy taken before reads as null
// ("invalid 'cobj'") from then on. Nothing for a null object or state.
void forgetSingletonProxy(void* object, const char* luaTypeName);

// The string at the index, or "" where tolua++ gives none (nil, a value
// that is no string). Points into the Lua value: copy it before Lua runs.
const char* toStringOrEmpty(lua_State* L, int index, const char* def);

// Argument checks that raise the wrapper's check-failure text; nodeArg
// gives the "cc.Node" proxy's node, or null for nil.
void requireFunctionArg(lua_State* L, int index, const char* wrapper);
void requireNumberArg(lua_State* L, int index, const char* wrapper);
Node* nodeArg(lua_State* L, int index, const char* wrapper);

// The points of the array at the index, for the actions made from points
// (splines, Bezier curves); false (logged by the reader) when it is none.
struct PointList {
    std::unique_ptr<Vec2[]> points;
    int count = 0;
};
bool readPoints(lua_State* L, int index, PointList* list, const char* debugName);

// An action's reverse, for the actions whose reverse the generated shape
// cannot push: nil where the engine cannot reverse it.
template <class T>
int pushReverse(lua_State* L, const char* wrapper, const char* debugName) {
    auto* action = checkSelf<T>(L, wrapper, NullObjectText::Cobj);
    requireArgCount(L, WrongCount::Method, debugName, 0);
    nativeObjectToLua(L, defaultLuaTypeName<T>(), action->reverse());
    return 1;
}

// The handler of one type that an object holds, as its registering and
// unregistering functions see it.
struct HandlerSlot {
    NullObjectText nullText;
    ScriptHandlerMgr::HandlerType type;
};

template <class T>
int registerSlotHandler(lua_State* L, const HandlerSlot& slot, const char* wrapper, const char* debugName) {
    T* object = checkSelf<T>(L, wrapper, slot.nullText);
    requireArgCount(L, WrongCount::Line, debugName, 1);
    requireFunctionArg(L, 2, wrapper);
    ScriptHandlerMgr::getInstance()->setHandler(object, refLuaFunction(L, 2), slot.type);
    return 0;
}

template <class T>
int unregisterSlotHandler(lua_State* L, const HandlerSlot& slot, const char* wrapper, const char* debugName) {
    T* object = checkSelf<T>(L, wrapper, slot.nullText);
    requireArgCount(L, WrongCount::Line, debugName, 0);
    ScriptHandlerMgr::getInstance()->removeHandler(object, slot.type);
    return 0;
}

// A Lua function kept under a handler id for one engine callback: called
// at most once, and released after that call, or when the engine drops the
// callback unused. A state that is no longer the script engine's is left
// alone.
class OneShotHandler {
public:
    OneShotHandler(lua_State* L, int handler) : _state(L), _handler(handler) {}
    ~OneShotHandler();
    OneShotHandler(const OneShotHandler&) = delete;
    OneShotHandler& operator=(const OneShotHandler&) = delete;
    // `push` pushes the arguments and returns their count.
    void call(const std::function<int(lua_State*)>& push);

private:
    bool stateAlive() const;

    lua_State* _state;
    int _handler;
    bool _done = false;
};

// A new array of the objects' proxies (typed `luaTypeName` where their own
// class has no Lua type), nulls left out: no holes.
template <class List>
void pushObjectArray(lua_State* L, const List& objects, const char* luaTypeName) {
    lua_newtable(L);
    int index = 1;
    for (auto* object : objects) {
        if (!object) {
            continue;
        }
        lua_pushnumber(L, index++);
        pushRefObject(L, object->_ID, &object->_luaID, object, luaTypeName);
        lua_rawset(L, -3);
    }
}

// The object arguments from index 2 on, each checked against the class;
// nil and the proxies of objects already gone are left out.
template <class T>
void collectObjectArgs(lua_State* L, int argc, const char* luaTypeName, const char* wrapper, Vector<T*>* items,
                       bool checkTextEndsLine = false) {
    for (int index = 2; index <= argc + 1; ++index) {
        tolua_Error err;
        if (!tolua_isusertype(L, index, luaTypeName, 0, &err)) {
            raiseCheckFailure(L, wrapper, &err, checkTextEndsLine);
        }
        if (auto* item = static_cast<T*>(tolua_tousertype(L, index, nullptr))) {
            items->pushBack(item);
        }
    }
}

}  // namespace duroz2d
