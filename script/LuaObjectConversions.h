#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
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

// An array argument whose length the argument before it gives, read as
// luaToNativeObject reads an object. A null array is refused while that
// count is 1 or more: no setter is handed null with values to read.
template <class T>
bool luaToCountedArray(lua_State* L, int lo, const char* type, T** outValue, const char* funcName) {
    T* array = nullptr;
    if (!luaToNativeObject(L, lo, type, &array, funcName)) {
        return false;
    }
    if (!array && lo > 1 && lua_tonumber(L, lo - 1) >= 1) {
        return false;
    }
    *outValue = array;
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

namespace detail {

// Pushes an element of a container under the Lua name of its run-time
// class; false, pushing nothing, for a null element or one whose class no
// registrar entered, which the container writers leave out.
template <class T>
bool pushNamedElement(lua_State* L, T* object) {
    if (!object) {
        return false;
    }
    const char* name = luaTypeNameByRtti(typeid(*object));
    if (!name) {
        return false;
    }
    pushRefObject(L, object->_ID, &object->_luaID, object, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// The object of class T that the proxy at `lo` holds; null for anything
// else, including the proxy of another class, which is never cast blindly.
template <class T>
T* proxyObjectOf(lua_State* L, int lo) {
    return dynamic_cast<T*>(proxyRefObject(L, lo));
}

}  // namespace detail

// A new Lua array of the elements, in order and without holes: null
// elements and elements of unregistered classes are left out.
template <class T>
void objectVectorToLua(lua_State* L, const Vector<T*>& inValue) {
    lua_createtable(L, 0, 0);
    lua_Number index = 1;
    for (T* object : inValue) {
        lua_pushnumber(L, index);
        if (!detail::pushNamedElement(L, object)) {
            lua_pop(L, 1);
            continue;
        }
        lua_rawset(L, -3);
        ++index;
    }
}

// A new Lua table keyed by the map's texts, in the map's own order; null
// values and values of unregistered classes are left out.
template <class T>
void objectMapToLua(lua_State* L, const Map<std::string, T*>& inValue) {
    lua_createtable(L, 0, 0);
    for (const auto& entry : inValue) {
        const std::string key = entry.first;
        lua_pushstring(L, key.c_str());
        if (!detail::pushNamedElement(L, entry.second)) {
            lua_pop(L, 1);
            continue;
        }
        lua_rawset(L, -3);
    }
}

// Appends the objects of class T found in the Lua array at `lo` (element
// 1 up to its length, read with metamethods). Elements that are not live
// proxies of T are skipped. False for a null state or vector and for a
// value that is no table; nothing is logged.
template <class T>
bool luaToObjectVector(lua_State* L, int lo, Vector<T*>* ret, const char* funcName) {
    if (!L || !ret) {
        return false;
    }
    tolua_Error err;
    if (!tolua_istable(L, lo, 0, &err)) {
        return false;
    }
    lo = luaAbsoluteIndex(L, lo);  // the reads below push above it
    size_t length = lua_objlen(L, lo);
    for (size_t i = 1; i <= length; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(i));
        lua_gettable(L, lo);
        if (T* object = detail::proxyObjectOf<T>(L, -1)) {
            ret->pushBack(object);
        }
        lua_pop(L, 1);
    }
    return true;
}

// Appends the object arguments that follow the class table at position 1
// (`argc` of them). Arguments that are not userdata, and proxies of objects
// already destroyed, are skipped. False for a null state or no arguments,
// and at the first userdata that is no live proxy of T ("cc.Ref" family),
// keeping what was appended before it.
template <class T>
bool readVariadicObjects(lua_State* L, int argc, Vector<T*>* ret) {
    if (!L || argc <= 0 || !ret) {
        return false;
    }
    for (int i = 0; i < argc; ++i) {
        int lo = i + 2;
        if (!lua_isuserdata(L, lo)) {
            continue;
        }
        tolua_Error err;
        if (!tolua_isusertype(L, lo, "cc.Ref", 0, &err)) {
            return false;
        }
        if (!proxyPointer(L, lo)) {
            continue;
        }
        T* object = detail::proxyObjectOf<T>(L, lo);
        if (!object) {
            return false;
        }
        ret->pushBack(object);
    }
    return true;
}

}  // namespace duroz2d
