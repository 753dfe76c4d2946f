#include "game/cutscenes/TriggerLostDaughterCutScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::TriggerLostDaughterCutScene, "TriggerLostDaughterCutScene");

namespace Assets::Scripts {

void TriggerLostDaughterCutScene::PlayCutscene() {
    if (CutSceneManager* m = CutSceneManager::Instance())
        m->PlayCutSceneLostDaughter();
    else
        engine::Debug::LogError(
            "TriggerLostDaughterCutScene: no cutscene manager for PlayCutSceneLostDaughter");
}

}  // namespace Assets::Scripts
