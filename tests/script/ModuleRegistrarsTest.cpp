#include <gtest/gtest.h>

#include "bindings/ModuleRegistrars.h"
#include "script/LuaStack.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {
namespace {

struct Registrar {
    const char* name;
    int (*function)(lua_State*);
    int result;      // on a state
    int nullResult;  // on a null state
};

const Registrar kRegistrars[] = {
    {"lua_duroz2dx_registerModule", lua_duroz2dx_registerModule, 1, 0},
    {"lua_duroz2dx_gl_registerModule", lua_duroz2dx_gl_registerModule, 1, 0},
    {"registerManualExtensions", registerManualExtensions, 0, 0},
    {"registerUtilsModule", registerUtilsModule, 0, 0},
    {"registerMathFunctions", registerMathFunctions, 0, 0},
    {"lua_duroz2dx_experimental_registerModule", lua_duroz2dx_experimental_registerModule, 1, 0},
    {"lua_duroz2dx_experimental_registerManual", lua_duroz2dx_experimental_registerManual, 0, 0},
    {"lua_duroz2dx_gl_GLNode_registerManual", lua_duroz2dx_gl_GLNode_registerManual, 1, 0},
    {"lua_duroz2dx_durozdenshion_openModule", lua_duroz2dx_durozdenshion_openModule, 1, 0},
    {"lua_duroz2dx_network_openModule", lua_duroz2dx_network_openModule, 1, 0},
    {"lua_duroz2dx_studio_openModule", lua_duroz2dx_studio_openModule, 1, 0},
    {"lua_duroz2dx_ui_openModule", lua_duroz2dx_ui_openModule, 1, 0},
    {"lua_duroz2dx_3d_openModule", lua_duroz2dx_3d_openModule, 1, 0},
    {"lua_duroz2dx_audioengine_openModule", lua_duroz2dx_audioengine_openModule, 1, 0},
};

using ModuleRegistrars = LuaStateFixture;

TEST_F(ModuleRegistrars, ResultsAndTheStackAsFound) {
    for (const Registrar& r : kRegistrars) {
        lua_pushstring(L, "below");
        lua_pushinteger(L, 7);  // whatever lies on top is not a module scope
        EXPECT_EQ(r.function(L), r.result) << r.name;
        ASSERT_EQ(lua_gettop(L), 2) << r.name;
        EXPECT_EQ(lua_tointeger(L, 2), 7) << r.name;
        lua_settop(L, 0);
        EXPECT_EQ(r.function(nullptr), r.nullResult) << r.name;
    }
    for (const char* module : {"cc", "gl", "ccexp"}) {
        lua_getglobal(L, module);
        EXPECT_TRUE(lua_istable(L, -1)) << module;
        lua_pop(L, 1);
    }
}

TEST_F(ModuleRegistrars, OpenersNeedTheGlobalTable) {
    ASSERT_EQ(run("_G = 5"), "");
    EXPECT_EQ(registerBindingModules(L), 1);
    EXPECT_EQ(lua_gettop(L), 0);
    ASSERT_EQ(run("_G = nil"), "");
    EXPECT_EQ(registerBindingModules(L), 1);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ModuleRegistrars, RegisteringTwiceKeepsTheModuleTables) {
    lua_duroz2dx_registerModule(L);
    ASSERT_EQ(run("cc.mark = 'kept'"), "");
    lua_duroz2dx_registerModule(L);
    registerUtilsModule(L);
    EXPECT_EQ(run("assert(cc.mark == 'kept' and type(cc.utils) == 'table')"), "");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
