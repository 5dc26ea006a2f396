#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {

void LuaStateFixture::SetUp() {
    L = luaL_newstate();
    luaL_openlibs(L);
}

void LuaStateFixture::TearDown() {
    if (L) {
        lua_close(L);
        L = nullptr;
    }
}

std::string LuaStateFixture::run(const std::string& code) { return runLuaChunk(L, code); }

std::string runLuaChunk(lua_State* L, const std::string& code) {
    int top = lua_gettop(L);
    std::string error;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        error = text ? text : "(error object is not a string)";
    }
    lua_settop(L, top);
    return error;
}

std::string evalLuaExpression(lua_State* L, const std::string& expression) {
    const int top = lua_gettop(L);
    const std::string code = "return tostring(" + expression + ")";
    std::string result;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=eval") == 0 && lua_pcall(L, 0, 1, 0) == 0) {
        result = lua_tostring(L, -1);
    } else {
        result = std::string("error: ") + lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return result;
}

}  // namespace test
}  // namespace duroz2d
