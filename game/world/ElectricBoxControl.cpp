/*
 * Consumes the matching key once and, in exchange, changes the linked door from an electric one to
 * one whose quest is complete. A direct call and a player's use both end in the same method, and
 * isUnlock makes that change happen a single time.
 */
#include "game/world/ElectricBoxControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerController.h"
#include "game/world/DoorController.h"

namespace Assets::Scripts {

void ElectricBoxControl::Interact(engine::GameObject* kit) {
    // The match is by exact object name. A wrong item, an empty hand or a box already cut leaves
    // everything as it was, the key included.
    if (!kit || kit->name != requireItemName || isUnlock) return;
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetTrigger("Cut");
    // A key still carried leaves the list before it goes.
    if (PlayerController* player = PlayerController::Instance())
        if (player->itemCaring.Get() == kit) player->DropItem();
    engine::GameObject::Destroy(kit);
    if (doorToOpen)
        if (auto* door = doorToOpen->GetComponent<DoorController>()) {
            door->isCompleteQuest = true;
            door->isElectricDoor = false;
        }
    // Set even when no door is linked, since the key is gone by now.
    isUnlock = true;
}

engine::GameObject* ElectricBoxControl::Use(engine::GameObject* itemCaring, engine::Transform*,
                                            engine::Transform*) {
    Interact(itemCaring);
    return itemCaring;
}

void ElectricBoxControl::Describe(engine::Fields& f) {
    f.Field("requireItemName", requireItemName);
    f.Field("requireHelperString", requireHelperString);
    f.Field("isUnlock", isUnlock);
    f.Field("doorToOpen", doorToOpen);
    f.Operation("Interact", [this](engine::Ref<engine::GameObject> kit) { Interact(kit.Get()); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ElectricBoxControl, "ElectricBoxControl");
