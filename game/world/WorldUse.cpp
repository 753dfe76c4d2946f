/*
 * Gives doors, locks and containers null-tolerant helpers that look up a manager or component and
 * do nothing, or return an empty result, when it is absent. Callers can therefore run in scenes
 * without those managers.
 */
#include "game/world/WorldUse.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/audio/AssignAudio.h"
#include "game/core/GameManager.h"
#include "game/quests/HintManager.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/SaveLoadGameHandle.h"

namespace Assets::Scripts::WorldUse {

void ShowHelpText(const std::string& term, float time) {
    if (GameManager* gm = GameManager::Instance()) gm->ShowHelpTextProcess(term, time);
}

bool IsPlayer(const engine::Transform* user) { return user && user->gameObject()->name == "PLAYER"; }

void MarkUsed(engine::GameObject* obj) {
    if (!obj) return;
    if (auto* q = obj->GetComponent<QuestObject>()) q->isUsed = true;
}

int QuestIdOf(engine::GameObject* obj) {
    if (!obj) return 0;
    auto* q = obj->GetComponent<QuestObject>();
    // A result of 0 stands both for a missing object and for one without a quest component.
    return q ? q->questID : 0;
}

void CheckQuestComplete(int questID) {
    if (HintManager* hints = HintManager::Instance()) hints->CheckQuestComplete(questID);
}

void Play(Tallowby::AudioSystem::AssignAudio* audio) {
    if (!audio) return;
    // A sound that fails must not cut short the use or unlock that asked for it, so the error is
    // logged with the object's path.
    try {
        audio->Play();
    } catch (const std::exception& e) {
        engine::Debug::LogError(audio->gameObject()->Path() + ": " + e.what());
    }
}

std::optional<SaveRecord> Record(const std::string& key) {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    // An empty result tells OnLoad methods to keep their current state.
    if (!handle) return std::nullopt;
    return handle->LoadGameDataByKey(key);
}

// The interaction ray never sees "Ignore Raycast".
int OutOfReachLayer() {
    // The layer name is resolved on the first call and the number is reused afterwards.
    static const int layer = engine::LayerMask::NameToLayer("Ignore Raycast");
    return layer;
}
int DoorLayer() {
    static const int layer = engine::LayerMask::NameToLayer("Door");
    return layer;
}

void SettleOpen(engine::Animator* anim) {
    if (anim) anim->Play("Opening", 1.0f);
}

}  // namespace Assets::Scripts::WorldUse
