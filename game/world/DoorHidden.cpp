/*
 * Runs a panel that stays shut until a knob is brought to it. The first use with a held
 * KnobDoorHidden item shows the fitted knob, triggers the panel and uses the item up; from then on
 * each use just triggers the animation. The lock flag alone is saved, and the fitted knob follows
 * from it.
 */
#include "game/world/DoorHidden.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* DoorHidden::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (!isLock) {
        if (anim) anim->SetTrigger("OpenClose");
        return nullptr;
    }
    // Empty hands or another item leave the lock and the panel untouched.
    if (!itemCaring || !itemCaring->GetComponent<KnobDoorHidden>()) return nullptr;
    if (knobModel) knobModel->SetActive(true);
    if (anim) anim->SetTrigger("OpenClose");
    isLock = false;
    // The player lets go only if holding this very item, and does so before it is switched off.
    if (PlayerController* player = PlayerController::Instance())
        if (player->itemCaring.Get() == itemCaring) player->DropItem();
    itemCaring->SetActive(false);
    return nullptr;
}

std::string DoorHidden::GetKey() { return name(); }

SaveRecord DoorHidden::OnSave() {
    SaveRecord r;
    r.Set("isLock", isLock);
    return r;
}

// The panel comes back shut; once unlocked its knob is in place.
void DoorHidden::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isLock = r->Get("isLock", isLock);
    if (!isLock && knobModel) knobModel->SetActive(true);
}

void DoorHidden::Describe(engine::Fields& f) {
    f.Field("anim", anim);
    f.Field("knobModel", knobModel);
    f.Field("isLock", isLock);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::DoorHidden, "DoorHidden");
