#include "simulator/player/PlayerProtocol.h"

#include "engine/base/Log.h"

namespace player {

namespace {
PlayerProtocol* instance = nullptr;
}

PlayerProtocol* PlayerProtocol::getInstance() {
    return instance;
}

void PlayerProtocol::destroyInstance() {
    delete instance;
}

PlayerProtocol::PlayerProtocol() {
    DUROZ_ASSERT(instance == nullptr, "CAN NOT CREATE MORE PLAYER INSTANCE");
    if (!instance) {
        instance = this;
    }
}

PlayerProtocol::~PlayerProtocol() {
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace player
