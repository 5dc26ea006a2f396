#include "bindings/ModuleRegistrars.h"

#include "script/LuaModuleRegistrars.h"
#include "services/GameModuleRegistrars.h"

namespace duroz2d {

namespace {

// Each class's Lua base comes into being before the classes that derive
// from it, and the hand-written extensions after the classes they extend.
const luaL_Reg kSetUpRegistrars[] = {
    {"lua_duroz2dx_registerModule", lua_duroz2dx_registerModule},
    {"lua_duroz2dx_gl_registerModule", lua_duroz2dx_gl_registerModule},
    {"registerManualExtensions", registerManualExtensions},
    {"registerUtilsModule", registerUtilsModule},
    {"registerMathFunctions", registerMathFunctions},
    {"lua_duroz2dx_experimental_registerModule", lua_duroz2dx_experimental_registerModule},
    {"lua_duroz2dx_experimental_registerManual", lua_duroz2dx_experimental_registerManual},
    {"lua_duroz2dx_gl_GLNode_registerManual", lua_duroz2dx_gl_GLNode_registerManual},
    {nullptr, nullptr},
};

const luaL_Reg kBindingModuleRegistrars[] = {
    {"lua_duroz2dx_durozdenshion_openModule", lua_duroz2dx_durozdenshion_openModule},
    {"lua_duroz2dx_network_openModule", lua_duroz2dx_network_openModule},
    {"lua_duroz2dx_studio_openModule", lua_duroz2dx_studio_openModule},
    {"lua_duroz2dx_ui_openModule", lua_duroz2dx_ui_openModule},
    {"lua_duroz2dx_3d_openModule", lua_duroz2dx_3d_openModule},
    {"lua_duroz2dx_audioengine_openModule", lua_duroz2dx_audioengine_openModule},
    {nullptr, nullptr},
};

const luaL_Reg kGameEngineRegistrars[] = {
    {"lua_brinmar_engine_registerModule", lua_brinmar_engine_registerModule},
    {"lua_brinmar_engine_registerManual", lua_brinmar_engine_registerManual},
    {nullptr, nullptr},
};

const luaL_Reg kGameUiRegistrars[] = {
    {"lua_brinmar_ui_registerModule", lua_brinmar_ui_registerModule},
    {"lua_brinmar_ui_registerManual", lua_brinmar_ui_registerManual},
    {nullptr, nullptr},
};

}  // namespace

void installBindingRegistrars() {
    LuaStackRegistrars stack;
    stack.setUp = kSetUpRegistrars;
    stack.bindingModules = kBindingModuleRegistrars;
    installLuaStackRegistrars(stack);
    brinmar::GameRegistrars game;
    game.engine = kGameEngineRegistrars;
    game.ui = kGameUiRegistrars;
    brinmar::installGameRegistrars(game);
}

}  // namespace duroz2d
