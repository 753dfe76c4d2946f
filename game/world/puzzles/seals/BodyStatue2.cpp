/*
 * Accepts one item from a configured list, shows its model and reports it to the linked Blood1,
 * which keeps the count. Use goes on to mark the statue and the item as used and asks for a quest
 * check. Once isActive is set, further items are refused, and no method here clears it. Saving
 * keeps the flag and the item name, from which loading finds the model again.
 */
#include "game/world/puzzles/seals/BodyStatue2.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/Blood1.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

void BodyStatue2::ItemRequiredMapping::Describe(engine::Fields& f) {
    f.Field("itemName", itemName);
    f.Field("itemDisplay", itemDisplay);
}

BodyStatue2::ItemRequiredMapping* BodyStatue2::Mapping(const std::string& itemName) {
    for (auto& m : listDataRequiredMapping)
        if (m.itemName == itemName) return &m;
    return nullptr;
}

engine::GameObject* BodyStatue2::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (!itemCaring || isActive) return itemCaring;
    ItemRequiredMapping* m = Mapping(itemCaring->name);
    // An item missing from the list goes back to the caller before any state changes.
    if (!m) return itemCaring;
    isActive = true;
    SetDown(itemCaring, transform());
    if (m->itemDisplay) m->itemDisplay->SetActive(true);
    itemNameActive = itemCaring->name;
    // With the collider off, the filled statue no longer offers itself to physics queries.
    if (boxCollider) boxCollider->SetEnabled(false);
    if (mBlood) mBlood->UpdateConditions();
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    return itemCaring;
}

SaveRecord BodyStatue2::OnSave() {
    SaveRecord r;
    r.Set("IsActive", isActive);
    r.SetStringOrNull("itemNameActive", itemNameActive);
    return r;
}

// Restores the look of a filled statue without calling UpdateConditions: Blood1 saves its own
// count, so reporting again would count the offering twice.
void BodyStatue2::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isActive = r->Get("IsActive", isActive);
    itemNameActive = r->Get<std::string>("itemNameActive", "");
    if (!isActive) return;
    if (ItemRequiredMapping* m = Mapping(itemNameActive); m && m->itemDisplay)
        m->itemDisplay->SetActive(true);
    // A statue that holds its offering takes no other.
    if (boxCollider) boxCollider->SetEnabled(false);
}

void BodyStatue2::Describe(engine::Fields& f) {
    f.Field("listDataRequiredMapping", listDataRequiredMapping);
    f.Field("boxCollider", boxCollider);
    f.Field("mBlood", mBlood);
    f.Field("isActive", isActive);
    f.Field("itemNameActive", itemNameActive);
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::BodyStatue2, "BodyStatue2");
