/*
 * Puts a lock check in front of the inherited drawer cycle. A locked chest shows a help text and
 * changes nothing; otherwise the first use clears the colliders out of the way, reports the chest
 * as used and then cycles the drawers, as does each later use. Only the unlocked flag is saved.
 */
#include "game/world/Chest.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/quests/HintManager.h"
#include "game/quests/QuestObject.h"
#include "game/world/ItemLockBase.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

namespace {
constexpr float kLockedTextTime = 4;
}  // namespace

engine::GameObject* Chest::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // A chest with no lock assigned counts as unlocked.
    if (itemLock && itemLock->IsLock()) {
        WorldUse::ShowHelpText("InteractiveStoneDoor", kLockedTextTime);
        return itemCaring;
    }
    isUnLock = true;
    if (mBoxCollider) {
        mBoxCollider->SetEnabled(false);
        mBoxCollider->isTrigger = false;
    }
    // Moves the model's whole object to another layer instead of disabling its collider, which
    // therefore stays enabled.
    if (modelCollider) modelCollider->gameObject()->layer = WorldUse::OutOfReachLayer();
    WorldUse::MarkUsed(gameObject());
    if (HintManager* hints = HintManager::Instance())
        if (QuestObject* q = hints->GetQuestObjectByID(kClippingQuestID)) q->isUsed = true;
    DrawerCycle();
    return itemCaring;
}

// Announces a new hint and passes on this object's quest number. It does nothing without a
// QuestObject on the same object.
void Chest::SetHintShowActive() {
    auto* q = GetComponent<QuestObject>();
    if (!q) return;
    if (HintManager* hints = HintManager::Instance()) {
        hints->GetNewHintNotify(true);
        hints->SetInteractedItem(q->questID);
    }
}

// Replaces the base record, so the open drawer's number is not stored.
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
