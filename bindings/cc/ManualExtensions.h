#pragma once
#include <initializer_list>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Vector.h"

// The hand-written functions of module "cc": each class that has some gets
// one registrar, which stores them into the class metatable the generated
// module already made, where its proxies and its class table find them. A
// class that was not registered gets nothing.

void lua_duroz2dx_Node_registerManual(lua_State* L);
void lua_duroz2dx_MenuItem_registerManual(lua_State* L);
void lua_duroz2dx_MenuItemImage_registerManual(lua_State* L);
void lua_duroz2dx_MenuItemLabel_registerManual(lua_State* L);
void lua_duroz2dx_MenuItemFont_registerManual(lua_State* L);
void lua_duroz2dx_MenuItemSprite_registerManual(lua_State* L);
void lua_duroz2dx_MenuItemToggle_registerManual(lua_State* L);
void lua_duroz2dx_Menu_registerManual(lua_State* L);
void lua_duroz2dx_Scheduler_registerManual(lua_State* L);
void lua_duroz2dx_Sequence_registerManual(lua_State* L);
void lua_duroz2dx_CallFunc_registerManual(lua_State* L);
void lua_duroz2dx_Spawn_registerManual(lua_State* L);
void lua_duroz2dx_CardinalSplineBy_registerManual(lua_State* L);
void lua_duroz2dx_CatmullRomBy_registerManual(lua_State* L);
void lua_duroz2dx_CatmullRomTo_registerManual(lua_State* L);
void lua_duroz2dx_BezierBy_registerManual(lua_State* L);
void lua_duroz2dx_BezierTo_registerManual(lua_State* L);
void lua_duroz2dx_LayerMultiplex_registerManual(lua_State* L);
void lua_duroz2dx_EventListenerKeyboard_registerManual(lua_State* L);
void lua_duroz2dx_EventListenerTouchOneByOne_registerManual(lua_State* L);
void lua_duroz2dx_EventListenerTouchAllAtOnce_registerManual(lua_State* L);
void lua_duroz2dx_EventListenerMouse_registerManual(lua_State* L);
void lua_duroz2dx_EventListenerCustom_registerManual(lua_State* L);
void lua_duroz2dx_EventListenerAcceleration_registerManual(lua_State* L);

namespace duroz2d {

struct ManualFunction {
    const char* name;
    lua_CFunction function;
};

// Stores the functions, in order, into the class metatable registered
// under the Lua type name; leaves the Lua stack as it was.
void addManualFunctions(lua_State* L, const char* luaTypeName, std::initializer_list<ManualFunction> functions);

// The string at the index, or "" where tolua++ gives none (nil, a value
// that is no string). Points into the Lua value: copy it before Lua runs.
const char* toStringOrEmpty(lua_State* L, int index, const char* def);

// How a hand-written function names a null object in its message.
enum class NullObjectText { SelfLf, Self, CobjLf, Cobj };

// The object of an instance function's argument 1, checked against the
// class: a failed check raises "#ferror in function '<wrapper>'." (with a
// line feed when asked) through tolua++, a null object the null-object
// text. Does not return when it raises.
void* selfObject(lua_State* L, const char* luaTypeName, const char* wrapper, NullObjectText nullText,
                 bool checkTextEndsLine = false);
// A static function's argument 1 must be the class table itself.
void requireClassTable(lua_State* L, const char* luaTypeName, const char* wrapper, bool checkTextEndsLine = false);

// Raises "#ferror in function '<wrapper>'." (and a line feed when asked)
// with the error record.
void raiseCheckFailure(lua_State* L, const char* wrapper, tolua_Error* err, bool endsLine = false);

// The usual wrong-count message, "%s has wrong number of arguments: %d, was expecting %d\n".
void raiseWrongCount(lua_State* L, const char* debugName, int argc, int expected);

// Raises the usual wrong-count message unless argc (the arguments after
// the first) is the one expected.
void requireArgCount(lua_State* L, int expected, const char* debugName);

// Argument checks that raise the wrapper's check-failure text.
void requireFunctionArg(lua_State* L, int index, const char* wrapper);
void requireNumberArg(lua_State* L, int index, const char* wrapper);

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
