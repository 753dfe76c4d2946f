#include "game/world/Chest.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/core/SceneLookup.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/world/ItemLockBase.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

namespace {
constexpr float kLockedTextTime = 4;

// What the hint manager's GetQuestObjectByID gives: the first quest object of the
// scene, in hierarchy order, with that id.
QuestObject* FirstQuestObject(int questID) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        std::vector<QuestObject*> all;
        root->CollectInChildren<QuestObject>(all, true);
        for (QuestObject* q : all)
            if (q->questID == questID) return q;
    }
    return nullptr;
}
}  // namespace

engine::GameObject* Chest::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (itemLock && itemLock->IsLock()) {
        WorldUse::ShowHelpText("InteractiveStoneDoor", kLockedTextTime);
        return itemCaring;
    }
    isUnLock = true;
    if (mBoxCollider) {
        mBoxCollider->SetEnabled(false);
        mBoxCollider->isTrigger = false;
    }
    if (modelCollider) modelCollider->gameObject()->layer = WorldUse::OutOfReachLayer();
    WorldUse::MarkUsed(gameObject());
    if (SceneLookup::FindByTypeName("HintManager"))
        if (QuestObject* q = FirstQuestObject(kClippingQuestID)) q->isUsed = true;
    DrawerCycle();
    return itemCaring;
}

void Chest::SetHintShowActive() {
    auto* q = GetComponent<QuestObject>();
    if (!q) return;
    engine::Component* hints = SceneLookup::FindByTypeName("HintManager");
    SceneLookup::Call(hints, "GetNewHintNotify", {engine::Value(true)});
    SceneLookup::Call(hints, "SetInteractedItem", {engine::Value(q->questID)});
}

SaveRecord Chest::OnSave() {
    SaveRecord r;
    r.Set("isUnLock", isUnLock);
    return r;
}

// The drawers start closed; the ray collider is back so the chest can be opened again.
void Chest::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isUnLock = r->Get("isUnLock", isUnLock);
    if (isUnLock && mBoxCollider) mBoxCollider->SetEnabled(true);
}

void Chest::Describe(engine::Fields& f) {
    CabinetMulti::Describe(f);
    f.Field("itemLock", itemLock);
    f.Field("mBoxCollider", mBoxCollider);
    f.Field("modelCollider", modelCollider);
    f.Field("isUnLock", isUnLock);
    f.Operation("SetHintShowActive", [this] { SetHintShowActive(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Chest, "Chest");
