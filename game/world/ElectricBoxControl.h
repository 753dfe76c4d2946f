#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
}

namespace Assets::Scripts {

// The power box of an electric door: the right key cuts the power for good.
class ElectricBoxControl : public engine::Component, public IUse {
public:
    std::string requireItemName;
    std::string requireHelperString;  // not read
    bool isUnlock = false;
    engine::Ref<engine::GameObject> doorToOpen;

    // For a scene binding (the cover door's unlock passes its key) or a direct call.
    void Interact(engine::GameObject* kit);
    // The player can use the box too: the item in hand is what it is given.
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
