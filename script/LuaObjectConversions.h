#pragma once
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "script/LuaBasicConversions.h"
#include "script/LuaTypeNameTraits.h"
#include "script/LuaTypeNames.h"
#include "script/ToluaFix.h"

namespace duroz2d {

// Reads an object argument. A proxy of `type` (or of a type derived from
// it, or a table carrying one in ".c_instance") stores its pointer; nil,
// and the proxy of a destroyed object, store null with a logged warning.
// Anything else is refused with false, logs nothing and leaves *outValue.
template <class T>
bool luaToNativeObject(lua_State* L, int lo, const char* type, T** outValue, const char* funcName) {
    if (!L || lua_gettop(L) < lo) {
        return false;
    }
    if (!isUsertypeOrNil(L, lo, type, 0)) {
        return false;
    }
    // The pointer is stored as given: the proxy holds the object's own
    // address, which is the address of every class a binding may ask for.
    *outValue = static_cast<T*>(proxyPointer(L, lo));
    if (!*outValue) {
        log("Warning: %s argument %d is invalid native object(nullptr)", funcName ? funcName : "", lo);
    }
    return true;
}

// Pushes one value: nil for a null object; a Ref-derived object's pinned
// proxy (named after its run-time class where registered, else `type`);
// any other object as a plain tolua++ usertype named by luaTypeNameOf.
template <class T>
void nativeObjectToLua(lua_State* L, const char* type, T* ret) {
    if (!ret) {
        lua_pushnil(L);
        return;
    }
    using Plain = std::remove_cv_t<T>;
    Plain* object = const_cast<Plain*>(ret);
    if constexpr (std::is_base_of<Ref, Plain>::value) {
        pushRefObject(L, object->_ID, &object->_luaID, object, type);
    } else {
        pushUsertypeOrNil(L, static_cast<void*>(object), luaTypeNameOf(object, type));
    }
}

// The same two, under the Lua name of T itself (LuaTypeNameTraits.h).
template <class T>
bool luaToNativeObject(lua_State* L, int lo, T** outValue, const char* funcName) {
    return luaToNativeObject(L, lo, defaultLuaTypeName<T>(), outValue, funcName);
}

template <class T>
void nativeObjectToLua(lua_State* L, T* ret) {
    nativeObjectToLua(L, defaultLuaTypeName<T>(), ret);
}

}  // namespace duroz2d
