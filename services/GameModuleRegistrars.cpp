#include "services/GameModuleRegistrars.h"

namespace duroz2d {
namespace brinmar {

namespace {

GameRegistrars& gameRegistrars() {
    static GameRegistrars registrars;
    return registrars;
}

}  // namespace

void installGameRegistrars(const GameRegistrars& registrars) { gameRegistrars() = registrars; }

const GameRegistrars& installedGameRegistrars() { return gameRegistrars(); }

}  // namespace brinmar
}  // namespace duroz2d
