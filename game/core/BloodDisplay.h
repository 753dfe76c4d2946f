#pragma once
#include "engine/core/Component.h"

namespace Assets::Scripts {

// On a blood decal or pool of a play scene: hidden when the player switched blood off.
class BloodDisplay : public engine::Component {
public:
    bool isDisableBlood = false;  // always hidden
    bool isDisplay = true;

    void Awake() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
