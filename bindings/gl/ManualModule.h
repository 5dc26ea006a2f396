#pragma once
#include <string>
#include <vector>

#include <lua.hpp>

// The global module "gl" and the table "cc.DrawPrimitives", registered
// by lua_duroz2dx_gl_registerModule together with "cc.GLNode".

namespace duroz2d {
namespace gl {

struct Function {
    const char* luaName;
    lua_CFunction function;
};

// The 97 functions of single values, from their table of rows.
const std::vector<Function>& scalarFunctions();
// The 31 that take arrays or answer results of variable size.
const std::vector<Function>& arrayFunctions();
// Every name of module "gl" in registration order (128).
const std::vector<const char*>& moduleNames();
// The 16 functions of "cc.DrawPrimitives" in registration order.
const std::vector<Function>& drawPrimitivesFunctions();

// The extension string as "getSupportedExtensions" splits it: at a space
// or a comma, the character after a separator never being taken as one, so
// of two separators in a row the second starts the next name.
std::vector<std::string> splitExtensions(const std::string& extensions);

}  // namespace gl
}  // namespace duroz2d

int lua_duroz2dx_gl_registerModule(lua_State* L);
void lua_duroz2dx_gl_GLNode_registerUsertype(lua_State* L);
int lua_duroz2dx_gl_GLNode_registerManual(lua_State* L);
