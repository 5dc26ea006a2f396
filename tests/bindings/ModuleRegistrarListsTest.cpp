#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bindings/ModuleRegistrars.h"
#include "script/LuaModuleRegistrars.h"
#include "services/GameModuleRegistrars.h"

namespace duroz2d {
namespace test {
namespace {

using Entry = std::pair<std::string, lua_CFunction>;

std::vector<Entry> entriesOf(const luaL_Reg* list) {
    std::vector<Entry> entries;
    for (const luaL_Reg* registrar = list; registrar && registrar->func; ++registrar) {
        entries.emplace_back(registrar->name ? registrar->name : "(no name)", registrar->func);
    }
    return entries;
}

// The order is what scripts see: each Lua base class comes into being
// before the classes that derive from it, the extensions after the classes
// they extend, and the launch runs the game's classes stage by stage.
TEST(ModuleRegistrarLists, InstalledInTheOrderTheStackAndTheLaunchRunThem) {
    installBindingRegistrars();
    const LuaStackRegistrars& stack = installedLuaStackRegistrars();
    EXPECT_EQ(entriesOf(stack.setUp),
              (std::vector<Entry>{
                  {"lua_duroz2dx_registerModule", lua_duroz2dx_registerModule},
                  {"lua_duroz2dx_gl_registerModule", lua_duroz2dx_gl_registerModule},
                  {"registerManualExtensions", registerManualExtensions},
                  {"registerUtilsModule", registerUtilsModule},
                  {"registerMathFunctions", registerMathFunctions},
                  {"lua_duroz2dx_experimental_registerModule", lua_duroz2dx_experimental_registerModule},
                  {"lua_duroz2dx_experimental_registerManual", lua_duroz2dx_experimental_registerManual},
                  {"lua_duroz2dx_gl_GLNode_registerManual", lua_duroz2dx_gl_GLNode_registerManual},
              }));
    EXPECT_EQ(entriesOf(stack.bindingModules),
              (std::vector<Entry>{
                  {"lua_duroz2dx_durozdenshion_openModule", lua_duroz2dx_durozdenshion_openModule},
                  {"lua_duroz2dx_network_openModule", lua_duroz2dx_network_openModule},
                  {"lua_duroz2dx_studio_openModule", lua_duroz2dx_studio_openModule},
                  {"lua_duroz2dx_ui_openModule", lua_duroz2dx_ui_openModule},
                  {"lua_duroz2dx_3d_openModule", lua_duroz2dx_3d_openModule},
                  {"lua_duroz2dx_audioengine_openModule", lua_duroz2dx_audioengine_openModule},
              }));
    const brinmar::GameRegistrars& game = brinmar::installedGameRegistrars();
    EXPECT_EQ(entriesOf(game.engine),
              (std::vector<Entry>{
                  {"lua_brinmar_engine_registerModule", lua_brinmar_engine_registerModule},
                  {"lua_brinmar_engine_registerManual", lua_brinmar_engine_registerManual},
              }));
    EXPECT_EQ(entriesOf(game.ui), (std::vector<Entry>{
                                      {"lua_brinmar_ui_registerModule", lua_brinmar_ui_registerModule},
                                      {"lua_brinmar_ui_registerManual", lua_brinmar_ui_registerManual},
                                  }));
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
