#include "script/LuaTypeNames.h"

namespace duroz2d {

RttiTypeNameMap luaTypeByRttiName;
LuaTypeNameMap luaTypeByClassName;

const char* luaTypeNameByRtti(const std::type_info& info) {
    auto found = luaTypeByRttiName.find(info.name());
    return found == luaTypeByRttiName.end() ? nullptr : found->second.c_str();
}

void recordLuaTypeNames(const std::type_info& info, const char* className, const char* luaTypeName) {
    if (!luaTypeName) {
        return;
    }
    luaTypeByRttiName[info.name()] = luaTypeName;
    recordLuaClassName(className, luaTypeName);
}

void recordLuaClassName(const char* className, const char* luaTypeName) {
    if (className && luaTypeName) {
        luaTypeByClassName[className] = luaTypeName;
    }
}

}  // namespace duroz2d
