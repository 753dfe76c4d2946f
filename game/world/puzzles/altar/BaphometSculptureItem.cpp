/*
 * Keeps the statue's head pinned until an axe is used on it, then leaves it to the ordinary item
 * behaviour of ItemBase. The isLock flag selects between the two, and ApplyUnlocked turns its
 * release into physics: collider on, body no longer kinematic. The axe stroke and a load both go
 * through it, so they leave the head in the same physical state.
 */
#include "game/world/puzzles/altar/BaphometSculptureItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

void BaphometSculptureItem::Awake() {
    ItemBase::Awake();
    if (!mBoxCollider) mBoxCollider.Reset(GetComponent<engine::BoxCollider>());
    // Fixed on the statue: it neither falls nor catches the look ray until it is cut off.
    if (isLock) {
        if (rigid) rigid->isKinematic = true;
        if (mBoxCollider) mBoxCollider->SetEnabled(false);
    }
}

void BaphometSculptureItem::ApplyUnlocked() {
    if (mBoxCollider) mBoxCollider->SetEnabled(true);
    if (rigid) rigid->isKinematic = false;
}

engine::GameObject* BaphometSculptureItem::Use(engine::GameObject* itemCaring,
                                               engine::Transform* holdItemPosition, engine::Transform*) {
    if (!isLock) return TakeItem(itemCaring, holdItemPosition);
    // Anything but an axe is handed straight back and the head stays locked.
    if (!AltarUse::Holds<AxeItem>(itemCaring)) return itemCaring;
    isLock = false;
    ApplyUnlocked();
    isUsed = true;
    MarkUsed(itemCaring);
    WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    return itemCaring;
}

// Only where it lies and whether it is still fixed.
SaveRecord BaphometSculptureItem::OnSave() {
    SaveRecord r;
    r.Set("position", transform()->position());
    r.Set("isLock", isLock);
    return r;
}

void BaphometSculptureItem::OnLoad() {
    auto r = MyRecord();
    if (!r) return;
    // Init comes first if it has not run yet, so the saved lock and position are applied on top of
    // it.
    if (!isInit) Init();
    if (r->Has("isLock")) {
        isLock = r->Get<bool>("isLock");
        // Only the released state needs applying here; the pinned one is set up in Awake.
        if (!isLock) ApplyUnlocked();
    }
    transform()->SetPosition(r->Get<engine::Vector3>("position", transform()->position()));
}

void BaphometSculptureItem::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("isLock", isLock);
    f.Field("mBoxCollider", mBoxCollider);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BaphometSculptureItem, "BaphometSculptureItem");
