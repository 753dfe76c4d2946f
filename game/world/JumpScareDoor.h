#pragma once
#include "game/world/JumpScareBase.h"

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class DoorController;

// The door behind the player slams and stays out of reach for half a minute.
class JumpScareDoor : public JumpScareBase {
public:
    static constexpr float kOutOfReachTime = 30;

    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<DoorController> mDoorController;

    void JumpScare() override;
    void UnlockDoor();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
