/*
 * Cuts the rope when the held item has the required name, hiding the rope, unlocking it and
 * marking both objects as used.
 */
#include "game/world/TheRope.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* TheRope::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // The lock test makes the cut happen once; an empty hand or another item changes nothing.
    if (!itemCaring || itemCaring->name != itemNameRequire || !isLock) return nullptr;
    gameObject()->SetActive(false);
    isLock = false;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    return nullptr;
}

void TheRope::Describe(engine::Fields& f) {
    ItemLockBase::Describe(f);
    f.Field("itemNameRequire", itemNameRequire);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::TheRope, "TheRope");
