#include "game/world/puzzles/seals/StatueHand.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/ItemBase.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

// Given the hand, the statue has nothing more to take: its box, which holds the palm, stops
// the look ray no more, so the quartz shown there can be looked at and taken.
void StatueHand::OpenPalm() {
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
}

engine::GameObject* StatueHand::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (isHasQuartz || !itemCaring) return nullptr;
    if (itemCaring->name != itemNameRequired) return nullptr;
    if (quartzObj) quartzObj->SetActive(true);
    isHasQuartz = true;
    OpenPalm();
    PlayerSetsDown(itemCaring);
    return nullptr;
}

SaveRecord StatueHand::OnSave() {
    SaveRecord r;
    r.Set("isHasQuartz", isHasQuartz);
    return r;
}

// The quartz is a carried item with a record of its own: once it has one (taken, set
// in the altar's hand, or still lying here) that record says where it is, whichever
// of the two loads first. Only a quartz that keeps no record is shown from here.
void StatueHand::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isHasQuartz = r->Get("isHasQuartz", isHasQuartz);
    if (isHasQuartz) OpenPalm();
    if (!isHasQuartz || !quartzObj) return;
    auto* item = quartzObj->GetComponent<ItemBase>();
    if (item && WorldUse::Record(item->GetKey())) return;
    quartzObj->SetActive(true);
}

void StatueHand::Describe(engine::Fields& f) {
    f.Field("quartzObj", quartzObj);
    f.Field("itemNameRequired", itemNameRequired);
    f.Field("isHasQuartz", isHasQuartz);
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::StatueHand, "StatueHand");
