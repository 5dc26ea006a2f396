#pragma once
#include <lua.hpp>

namespace duroz2d {
namespace brinmar {

// The registrars of the game's own Lua classes, which the launch runs. They
// live with the bindings (bindings/game/), above the services, so they are
// handed down as lists in the script bridge's form (script/
// LuaModuleRegistrars.h) before the game is launched; until then both lists
// are empty.
struct GameRegistrars {
    // Run by GameEngine::start: the game services as Lua globals.
    const luaL_Reg* engine = nullptr;
    // Run by openGameUiModules: the game's scene-node classes as Lua globals.
    const luaL_Reg* ui = nullptr;
};

void installGameRegistrars(const GameRegistrars& registrars);
const GameRegistrars& installedGameRegistrars();

}  // namespace brinmar
}  // namespace duroz2d
