/*
 * Starts the lost-daughter cutscene through the manager and, after a load that says it was played,
 * has the cutscene put back its end state. OnLoaded replaces the base version without calling it,
 * so this trigger does not switch the boss on.
 */
#include "game/cutscenes/TriggerLostDaughterCutScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/story/StoryCutScenes.h"

WM_REGISTER_COMPONENT(Assets::Scripts::TriggerLostDaughterCutScene, "TriggerLostDaughterCutScene");

namespace Assets::Scripts {

void TriggerLostDaughterCutScene::PlayCutscene() {
    if (CutSceneManager* m = CutSceneManager::Instance())
        m->PlayCutSceneLostDaughter();
    else
        engine::Debug::LogError(
            "TriggerLostDaughterCutScene: no cutscene manager for PlayCutSceneLostDaughter");
}

void TriggerLostDaughterCutScene::OnLoaded(const SaveRecord&) {
    // The boss's state after the lost daughter is the boss's own record's business.
    if (!isFinishCutScene) return;
    CutSceneManager* m = CutSceneManager::Instance();
    engine::GameObject* cut = m ? m->cutSceneLostDaughter.Get() : nullptr;
    if (!cut) return;
    // The cutscene ignores this call when its object is already on, so loading twice does not
    // start a second call loop.
    if (auto* lost = cut->GetComponent<LostDaughterCutScene>()) lost->RestoreAfterPlayed();
}

engine::GameObject* TriggerLostDaughterCutScene::CutsceneObject() const {
    CutSceneManager* m = CutSceneManager::Instance();
    return m ? m->cutSceneLostDaughter.Get() : nullptr;
}

}  // namespace Assets::Scripts
