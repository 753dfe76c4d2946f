#include "game/world/JumpScareDoor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioBackGround.h"
#include "game/world/DoorController.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

// Only an open door slams. Using a shut one would open it, so a shut or locked door
// just stays shut; either way it is out of reach and the bang plays.

void JumpScareDoor::JumpScare() {
    if (mDoorController) {
        if (mDoorController->isDoorOpen) mDoorController->CloseDoor();
        mDoorController->gameObject()->layer = WorldUse::OutOfReachLayer();
    }
    Invoke("UnlockDoor", kOutOfReachTime);
    WorldUse::Play(assignAudio.Get());
}

void JumpScareDoor::UnlockDoor() {
    if (mDoorController) mDoorController->gameObject()->layer = WorldUse::DoorLayer();
    if (auto* bg = Tallowby::AudioSystem::AudioBackGround::Instance()) bg->PlayBackGroundMusicInGamePlay();
}

void JumpScareDoor::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Field("mDoorController", mDoorController);
    f.Operation("JumpScare", [this] { JumpScare(); });
    f.Operation("UnlockDoor", [this] { UnlockDoor(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::JumpScareDoor, "JumpScareDoor");
