#pragma once
#include "game/world/JumpScareBase.h"

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// A figure that shows itself for a moment, with a sting.
class JumpScareHeat : public JumpScareBase {
public:
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<engine::GameObject> heatObj;
    float seconds = 15;  // how long it stays

    void JumpScare() override;
    void DisableHeat();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
