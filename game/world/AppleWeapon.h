#pragma once
#include "game/world/Weapon.h"

namespace Assets::Scripts {

// An apple that could be thrown. The player's attack only fires guns, so in play
// it is a plain item.
class AppleWeapon : public Weapon {
public:
    // Pushes the apple along the player's forward direction.
    bool Attack() override;
};

}  // namespace Assets::Scripts
