/*
 * Shows an object together with a sound, then hides it after a delay and starts the gameplay
 * background music. JumpScare does the first half and schedules DisableHeat for the second; either
 * half copes with an empty heatObj.
 */
#include "game/world/JumpScareHeat.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioBackGround.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

void JumpScareHeat::JumpScare() {
    if (heatObj) heatObj->SetActive(true);
    WorldUse::Play(assignAudio.Get());
    // The method is named by a string, so renaming DisableHeat means changing it here too. With
    // the default of 15, the object goes 15 seconds after the scare starts.
    Invoke("DisableHeat", seconds);
}

void JumpScareHeat::DisableHeat() {
    if (heatObj) heatObj->SetActive(false);
    if (auto* bg = Tallowby::AudioSystem::AudioBackGround::Instance()) bg->PlayBackGroundMusicInGamePlay();
}

void JumpScareHeat::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Field("heatObj", heatObj);
    f.Field("seconds", seconds);
    f.Operation("JumpScare", [this] { JumpScare(); });
    f.Operation("DisableHeat", [this] { DisableHeat(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::JumpScareHeat, "JumpScareHeat");
