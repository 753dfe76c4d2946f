/*
 * Adds a lock check and collider handling to the inherited cabinet, both on use and on load.
 */
#include "game/world/BigWardrobe.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/ItemLockBase.h"

namespace Assets::Scripts {

engine::GameObject* BigWardrobe::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // A wardrobe with no lock assigned counts as open. The carried item is handed back unchanged
    // on both paths.
    if (itemLock && itemLock->IsLock()) return itemCaring;
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    DrawerCycle();
    return itemCaring;
}

void BigWardrobe::OnLoad() {
    CabinetMulti::OnLoad();
    // Active drawers after loading mean the box collider goes off, as it does in Use.
    if (drawersActive > 0)
        if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void BigWardrobe::Describe(engine::Fields& f) {
    CabinetMulti::Describe(f);
    f.Field("itemLock", itemLock);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BigWardrobe, "BigWardrobe");
