/*
 * Opens a door when the held item has the required name. Use marks the lock and the key as used,
 * drops the key, unlocks the door and then calls for the ending cutscene.
 */
#include "game/world/LockControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/SceneLookup.h"
#include "game/world/DoorController.h"
#include "game/world/IDrop.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* LockControl::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                     engine::Transform*) {
    // The name must match exactly, including case. An empty hand or a wrong item comes back
    // unchanged, and nothing else happens.
    if (!itemCaring || itemCaring->name != requireKeyName) return itemCaring;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    // The hold position serves as the drop point, so the key is let go where it was held.
    if (IDrop* drop = itemCaring->GetComponent<IDrop>()) drop->Drop(holdItemPosition);
    if (doorToOpen) doorToOpen->UnlockDoor(itemCaring);
    isLock = false;
    SceneLookup::Call(SceneLookup::FindByTypeName("CutSceneManager"), "PlayCutSceneEndingBeta");
    // Null is returned in place of the key, which has just been dropped.
    return nullptr;
}

void LockControl::Describe(engine::Fields& f) {
    f.Field("requireKeyName", requireKeyName);
    f.Field("doorToOpen", doorToOpen);
    f.Field("isLock", isLock);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LockControl, "LockControl");
