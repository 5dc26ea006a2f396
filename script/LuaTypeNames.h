#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

namespace duroz2d {

// Lua type names of the bound classes. Every class registrar enters its
// class here, so an object handed to Lua is named after its run-time class
// rather than the static class of the pointer a binding happens to return.
using LuaTypeNameMap = std::unordered_map<std::string, std::string>;

// Run-time class name (type_info::name(), compared whole) -> Lua type name.
// Read whenever an object is pushed; emptied by the Lua stack's set-up. Its
// keys are the names type_info keeps for the program's life, so a lookup
// copies nothing.
using RttiTypeNameMap = std::unordered_map<std::string_view, std::string>;
extern RttiTypeNameMap luaTypeByRttiName;
// tolua++ short class name ("Sprite") -> Lua type name ("cc.Sprite").
// Written by the registrars, read by nothing; the last registration wins.
extern LuaTypeNameMap luaTypeByClassName;

// The Lua type name registered for a run-time class, or null. The pointer
// stays valid until that entry is overwritten or the map is cleared.
const char* luaTypeNameByRtti(const std::type_info& info);

// The registration step that ends every class registrar: T's run-time
// name and its short class name both map to the Lua type name.
void recordLuaTypeNames(const std::type_info& info, const char* className, const char* luaTypeName);

// A class registered before its engine class exists: only its short class
// name is entered; the run-time entry comes with the class.
void recordLuaClassName(const char* className, const char* luaTypeName);

template <class T>
void recordLuaTypeNames(const char* className, const char* luaTypeName) {
    recordLuaTypeNames(typeid(T), className, luaTypeName);
}

// The Lua type name of the object's run-time class, else `defaultName`
// (returned as given, even when null). A null object yields null. For a T
// without virtual functions the run-time class is T itself.
template <class T>
const char* luaTypeNameOf(T* object, const char* defaultName) {
    if (!object) {
        return nullptr;
    }
    const char* name = luaTypeNameByRtti(typeid(*object));
    return name ? name : defaultName;
}

}  // namespace duroz2d
