#include "bindings/cc/ArgumentChecks.h"

#include <string>

#include "script/ToluaClassTables.h"
#include "script/ToluaFix.h"

namespace duroz2d {

void raiseCheckFailure(lua_State* L, const char* wrapper, tolua_Error* err, bool endsLine) {
    std::string text = std::string("#ferror in function '") + wrapper + "'." + (endsLine ? "\n" : "");
    tolua_error(L, text.c_str(), err);
}

void* selfObject(lua_State* L, const char* luaTypeName, const char* wrapper, NullObjectText nullText,
                 bool checkTextEndsLine) {
    void* object = nullptr;
    tolua_Error err;
    if (!readSelfUsertype(L, 1, luaTypeName, &object, &err)) {
        raiseCheckFailure(L, wrapper, &err, checkTextEndsLine);
    }
    if (!object) {
        const bool self = nullText == NullObjectText::SelfLf || nullText == NullObjectText::Self;
        const bool endsLine = nullText == NullObjectText::SelfLf || nullText == NullObjectText::CobjLf;
        std::string text = std::string("invalid '") + (self ? "self" : "cobj") + "' in function '" + wrapper + "'" +
                           (endsLine ? "\n" : "");
        tolua_error(L, text.c_str(), nullptr);
    }
    return object;
}

void requireClassTable(lua_State* L, const char* luaTypeName, const char* wrapper, bool checkTextEndsLine) {
    tolua_Error err;
    if (!isClassTableOf(L, 1, luaTypeName, 0, &err)) {
        raiseCheckFailure(L, wrapper, &err, checkTextEndsLine);
    }
}

void* selfObjectNamed(lua_State* L, const char* luaTypeName, const char* checkName, const char* nullName,
                      bool checkTextEndsLine) {
    void* object = nullptr;
    tolua_Error err;
    if (!readSelfUsertype(L, 1, luaTypeName, &object, &err)) {
        raiseCheckFailure(L, checkName, &err, checkTextEndsLine);
    }
    if (!object) {
        luaL_error(L, "invalid 'self' in function '%s'\n", nullName);
    }
    return object;
}

int raiseWrongCount(lua_State* L, WrongCount form, const char* debugName, int argc, int expected) {
    const char* verb = form == WrongCount::WithoutHas ? "" : "has ";
    const char* end = "\n";
    switch (form) {
        case WrongCount::Method: end = " \n"; break;
        case WrongCount::Static: end = "\n "; break;
        case WrongCount::Overloads: end = ""; break;
        case WrongCount::Line:
        case WrongCount::WithoutHas: break;
    }
    return luaL_error(L, "%s %swrong number of arguments: %d, was expecting %d%s", debugName, verb, argc, expected,
                      end);
}

void requireArgCount(lua_State* L, WrongCount form, const char* debugName, int expected) {
    const int argc = lua_gettop(L) - 1;
    if (argc != expected) {
        raiseWrongCount(L, form, debugName, argc, expected);
    }
}

}  // namespace duroz2d
