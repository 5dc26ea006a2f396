#pragma once

namespace player {

// The common base of the player's services, so that the player can delete
// each through it.
class PlayerServiceProtocol {
public:
    virtual ~PlayerServiceProtocol() = default;
};

}  // namespace player
