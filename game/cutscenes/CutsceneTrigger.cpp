/*
 * Starts a cutscene when the player enters a trigger volume, and for the remembering kind keeps in
 * the save whether it was played. Entering runs CanFire, MarkFired and PlayCutscene in that order.
 * MarkFired also watches the cutscene's finished event, so OnSave can tell a started cutscene from
 * an ended one, and OnLoad restores both flags before it calls OnLoaded.
 */
#include "game/cutscenes/CutsceneTrigger.h"

#include <exception>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/cutscenes/BossPresence.h"
#include "game/cutscenes/CutSceneBase.h"
#include "game/saveload/SaveLoadGameHandle.h"

namespace Assets::Scripts {

void CutsceneTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player") || !CanFire()) return;
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    // Comes before PlayCutscene so that the watch on the end is in place however soon the cutscene
    // finishes.
    MarkFired();
    PlayCutscene();
}

void RememberingCutsceneTrigger::Describe(engine::Fields& f) {
    f.Field("isFinishCutScene", isFinishCutScene);
}

void RememberingCutsceneTrigger::MarkFired() {
    isFinishCutScene = true;
    engine::GameObject* go = CutsceneObject();
    CutSceneBase* cut = go ? go->GetComponent<CutSceneBase>() : nullptr;
    // Nothing to wait for: it counts as played at once.
    cutsceneEnded_ = cut == nullptr;
    if (cut) endWatch_ = cut->finished.Subscribe([this](CutSceneBase*) { cutsceneEnded_ = true; });
}

SaveRecord RememberingCutsceneTrigger::OnSave() {
    SaveRecord r;
    // Fired but still playing gives true and false, so false is saved.
    r.Set("isFinishCutScene", isFinishCutScene && cutsceneEnded_);
    return r;
}

void RememberingCutsceneTrigger::OnLoad() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return;
    auto record = handle->LoadGameDataByKey(GetKey());
    if (!record) return;
    isFinishCutScene = record->Get("isFinishCutScene", isFinishCutScene);
    cutsceneEnded_ = isFinishCutScene;
    OnLoaded(*record);
}

void RememberingCutsceneTrigger::OnLoaded(const SaveRecord&) {
    if (!isFinishCutScene) return;
    if (engine::GameObject* boss = BossPresence::Object()) boss->SetActive(true);
}

}  // namespace Assets::Scripts
