/*
 * Hands a weight back from the model that shows it on a balance statue. Use wakes the stored item,
 * lets the item's own Use take it, hides the model and tells the statue how much weight has gone.
 * DisableAfterCorrect ends this: it switches the box collider off, and Use refuses from then on.
 */
#include "game/world/puzzles/seals/StatueOwnedMapping.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/BodyStatue.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

engine::GameObject* StatueOwnedMapping::Use(engine::GameObject* itemCaring,
                                            engine::Transform* holdItemPosition, engine::Transform*) {
    engine::GameObject* item = ItemMapping.Get();
    if (!item) return nullptr;
    // A model whose collider is off stays: the seal is open, or it is the right one.
    if (auto* box = GetComponent<engine::BoxCollider>(); box && !box->enabled()) return nullptr;
    // The stored item is made active before its own Use is called on it.
    item->SetActive(true);
    if (IUse* take = item->GetComponent<IUse>()) take->Use(itemCaring, holdItemPosition, nullptr);
    gameObject()->SetActive(false);
    // Weight is this model's share, passed along so the statue knows which amount to remove.
    if (bodyStatue) bodyStatue->EmptySlot(Weight);
    return nullptr;
}

void StatueOwnedMapping::DisableAfterCorrect() {
    // The statue marked as used is the model's direct parent in the scene, so moving the model
    // under another object changes what gets marked.
    if (engine::GameObject* statue = gameObject()->parent()) WorldUse::MarkUsed(statue);
    WorldUse::MarkUsed(ItemMapping.Get());
    // This is the lock itself: Use tests this collider and returns before giving anything back.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void StatueOwnedMapping::Describe(engine::Fields& f) {
    f.Field("ItemMapping", ItemMapping);
    f.Field("bodyStatue", bodyStatue);
    f.Field("Weight", Weight);
    f.Operation("DisableAfterCorrect", [this] { DisableAfterCorrect(); });
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::StatueOwnedMapping, "StatueOwnedMapping");
