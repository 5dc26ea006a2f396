#include "script/LuaFunctionGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace duroz2d {

namespace {

void pushExceptionMessage(lua_State* L, const std::exception& exception) {
    const char* mangled = typeid(exception).name();
    int status = -1;
    // Freed even when a push below raises Lua's memory error.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    luaL_where(L, 1);
    lua_pushfstring(L, "%s: %s", status == 0 && demangled ? demangled.get() : mangled, exception.what());
    lua_concat(L, 2);
}

}  // namespace

int callGuarded(lua_State* L, lua_CFunction function) {
    try {
        return function(L);
    } catch (const std::exception& exception) {
        pushExceptionMessage(L, exception);
    }
    return lua_error(L);
}

}  // namespace duroz2d
