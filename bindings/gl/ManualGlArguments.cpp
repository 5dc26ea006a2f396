#include "bindings/gl/ManualGlArguments.h"

#include <cstdio>
#include <cstdlib>

namespace duroz2d {
namespace gl {

void raiseArgumentError(lua_State* L, const char* glName, tolua_Error* err) {
    char text[128];
    std::snprintf(text, sizeof text, "#ferror in function '%s'.", glName);
    tolua_error(L, text, err);
    // tolua_error raises and never comes back here.
    std::abort();
}

void refuseNumberAt(lua_State* L, int index, const char* glName) {
    tolua_Error err;
    tolua_isnumber(L, index, 0, &err);
    raiseArgumentError(L, glName, &err);
}

void refuseExtraAt(lua_State* L, int index, const char* glName) {
    tolua_Error err;
    tolua_isnoobj(L, index, &err);
    raiseArgumentError(L, glName, &err);
}

void checkArguments(lua_State* L, const char* kinds, const char* glName) {
    tolua_Error err;
    int index = 1;
    for (const char* kind = kinds; *kind; ++kind, ++index) {
        bool ok = false;
        switch (*kind) {
            case 'Z': ok = tolua_isboolean(L, index, 0, &err); break;
            case 'S':
                ok = tolua_isstring(L, index, 0, &err) && !lua_isnil(L, index);
                if (!ok) {
                    err.index = index;
                    err.array = 0;
                    err.type = "string";
                }
                break;
            case 'T': ok = tolua_istable(L, index, 0, &err); break;
            case 't': ok = tolua_istable(L, index, 1, &err); break;
            default: ok = tolua_isnumber(L, index, 0, &err); break;
        }
        if (!ok) {
            raiseArgumentError(L, glName, &err);
        }
    }
    if (!tolua_isnoobj(L, index, &err)) {
        raiseArgumentError(L, glName, &err);
    }
}

bool arrayBytes(int64_t count, size_t elementSize, size_t* bytes) {
    if (count < 0 || elementSize == 0) {
        return false;
    }
    if (static_cast<uint64_t>(count) > kMaxArrayBytes / elementSize) {
        return false;
    }
    *bytes = static_cast<size_t>(count) * elementSize;
    return true;
}

}  // namespace gl
}  // namespace duroz2d
