/*
 * Starts the first meeting through the manager and adds a second flag to the base class's record:
 * whether the first ending had begun. OnLoaded reads both flags to decide whether the boss comes
 * back, in place of the base version's single test.
 */
#include "game/cutscenes/TriggerMeetmomCutScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::TriggerMeetmomCutScene, "TriggerMeetmomCutScene");

namespace Assets::Scripts {

void TriggerMeetmomCutScene::Describe(engine::Fields& f) {
    RememberingCutsceneTrigger::Describe(f);
    f.Field("boss", boss);
}

SaveRecord TriggerMeetmomCutScene::OnSave() {
    SaveRecord r = RememberingCutsceneTrigger::OnSave();
    CutSceneManager* m = CutSceneManager::Instance();
    // Without a manager this saves false.
    r.Set("isFinishCutSceneEndBeta", m != nullptr && m->IsFinishCutSceneEngdingBeta);
    return r;
}

void TriggerMeetmomCutScene::OnLoaded(const SaveRecord& record) {
    // Played and no ending yet switches the boss on; a record that lacks the second key is read as
    // no ending.
    if (!isFinishCutScene || record.Get("isFinishCutSceneEndBeta", false)) return;
    if (engine::GameObject* b = boss.Get()) b->SetActive(true);
}

void TriggerMeetmomCutScene::PlayCutscene() {
    if (CutSceneManager* m = CutSceneManager::Instance())
        m->PlayCutSceneMeetMom();
    else
        engine::Debug::LogError("TriggerMeetmomCutScene: no cutscene manager for PlayCutSceneMeetMom");
}

engine::GameObject* TriggerMeetmomCutScene::CutsceneObject() const {
    CutSceneManager* m = CutSceneManager::Instance();
    return m ? m->cutSceneMeetMom.Get() : nullptr;
}

}  // namespace Assets::Scripts
