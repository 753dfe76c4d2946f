#pragma once
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

// A carried item that can be used against the boss.
class Weapon : public ItemBase {
public:
    // True when the attack happened.
    virtual bool Attack() = 0;
};

}  // namespace Assets::Scripts
