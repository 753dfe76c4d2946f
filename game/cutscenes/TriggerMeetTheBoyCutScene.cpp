/*
 * Starts the cutscene of the boy through the manager and names its object, so that the base class
 * can watch for its end. OnLoaded is not overridden here, so a record that says played makes the
 * base class switch the boss on.
 */
#include "game/cutscenes/TriggerMeetTheBoyCutScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::TriggerMeetTheBoyCutScene, "TriggerMeetTheBoyCutScene");

namespace Assets::Scripts {

void TriggerMeetTheBoyCutScene::PlayCutscene() {
    if (CutSceneManager* m = CutSceneManager::Instance())
        m->PlayCutSceneMeetTheBoy();
    else
        engine::Debug::LogError(std::string("TriggerMeetTheBoyCutScene: no cutscene manager for ") +
                                OperationName());
}

engine::GameObject* TriggerMeetTheBoyCutScene::CutsceneObject() const {
    CutSceneManager* m = CutSceneManager::Instance();
    return m ? m->cutSceneMeetTheBoy.Get() : nullptr;
}

}  // namespace Assets::Scripts
