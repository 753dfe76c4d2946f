/*
 * Runs a set of linked heights: placing an accepted item lowers this statue's target by the item's
 * weight and broadcasts half of it through DoorCellBarNew::OnChangedHeight, which the other
 * listening statues add to their targets. Use and EmptySlot change the state and the target, while
 * Update moves the transform towards it. After a placement the linked DoorCellBarNew tests
 * IsCorrect across its statues. Awake sets the starting height, which a loaded record can replace.
 */
#include "game/world/puzzles/seals/BodyStatue.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/world/ItemBase.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/DoorCellBarNew.h"
#include "game/world/puzzles/seals/SealSteps.h"
#include "game/world/puzzles/seals/StatueOwnedMapping.h"

namespace Assets::Scripts::Seals {

void BodyStatue::ItemRequiredMapping::Describe(engine::Fields& f) {
    f.Field("Statue", Statue);
    f.Field("itemName", itemName);
    f.Field("itemDisplay", itemDisplay);
}

BodyStatue::ItemRequiredMapping* BodyStatue::Mapping(const std::string& itemName) {
    for (auto& m : listDataRequiredMapping)
        if (m.itemName == itemName) return &m;
    return nullptr;
}

void BodyStatue::Awake() {
    itemNameActive.clear();
    engine::Vector3 p = transform()->localPosition();
    // The scene position is shifted by baseHeight and becomes the first target: a local y of 1.0
    // with baseHeight 0.5 gives 1.5. Position and target start equal, so nothing moves until a
    // weight changes.
    targetHeight = p.y + baseHeight;
    p.y = targetHeight;
    transform()->SetLocalPosition(p);
    heightListener_ =
        DoorCellBarNew::OnChangedHeight.Subscribe([this](float d) { OnChangedHeightHandler(d); });
}

// A continued game whose seal is open keeps the shown weight fixed: the bars load
// switched off, so the statue asks once every record is in.
void BodyStatue::Start() {
    if (!doorCellBarNew || !doorCellBarNew->isComplete) return;
    for (auto& m : listDataRequiredMapping)
        if (engine::GameObject* d = m.itemDisplay.Get(); d && d->activeInHierarchy())
            if (auto* owned = d->GetComponent<StatueOwnedMapping>()) owned->DisableAfterCorrect();
}

void BodyStatue::Update() {
    engine::Vector3 p = transform()->localPosition();
    // The exact comparison works because the snap below assigns targetHeight itself.
    if (p.y == targetHeight) return;
    // Each frame covers a share of the remaining gap: at speed 2, a 0.02 s frame closes 4% of it.
    p.y = engine::Mathf::Lerp(p.y, targetHeight, engine::Time::deltaTime * speed);
    // The easing never quite arrives; a statue this close stands still.
    if (std::abs(p.y - targetHeight) < 1e-4f) p.y = targetHeight;
    transform()->SetLocalPosition(p);
}

engine::GameObject* BodyStatue::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // An empty hand, an occupied statue or an item without a mapping leaves the state untouched.
    if (!itemCaring || isActive) return itemCaring;
    ItemRequiredMapping* m = Mapping(itemCaring->name);
    if (!m) return itemCaring;
    isActive = true;
    SetDown(itemCaring, transform());
    engine::GameObject* display = m->itemDisplay.Get();
    if (display) display->SetActive(true);
    // A display without StatueOwnedMapping still occupies the statue but shifts no heights.
    if (auto* owned = display ? display->GetComponent<StatueOwnedMapping>() : nullptr) {
        owned->ItemMapping.Reset(itemCaring);
        // Must be set before the broadcast, because this statue listens to the same event and
        // would otherwise add the half weight to itself. With Weight 0.4, its target drops by 0.4
        // and the others rise by 0.2.
        isMine = true;
        targetHeight -= owned->Weight;
        DoorCellBarNew::OnChangedHeight(owned->Weight * 0.5f);
    }
    // IsCorrect has to be settled before CheckConditions below, which reads it from each statue.
    if (itemCaring->name == itemNameCorrect) IsCorrect = true;
    itemNameActive = itemCaring->name;
    if (doorCellBarNew) doorCellBarNew->CheckConditions();
    if (boxCollider) boxCollider->SetEnabled(false);
    return itemCaring;
}

void BodyStatue::OnChangedHeightHandler(float delta) {
    if (!isMine) targetHeight += delta;
    // The mark covers one broadcast; the next one, from another statue, must count again.
    isMine = false;
}

// Exact reverse of the placement when given the same weight: removing 0.4 raises this target by
// 0.4 and lowers the others by 0.2, cancelling the earlier shifts. The collider comes back on so
// that the statue can be used again.
void BodyStatue::EmptySlot(float weightRemove) {
    isActive = false;
    if (boxCollider) boxCollider->SetEnabled(true);
    isMine = true;
    targetHeight += weightRemove;
    DoorCellBarNew::OnChangedHeight(weightRemove * -0.5f);
    IsCorrect = false;
    itemNameActive.clear();
}

SaveRecord BodyStatue::OnSave() {
    SaveRecord r;
    r.Set("IsActive", isActive);
    r.SetStringOrNull("ItemNameActive", itemNameActive);
    r.Set("IsCorrect", IsCorrect);
    r.Set("targetHeight", targetHeight);
    return r;
}

void BodyStatue::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isActive = r->Get("IsActive", isActive);
    itemNameActive = r->Get<std::string>("ItemNameActive", "");
    IsCorrect = r->Get("IsCorrect", IsCorrect);
    // The saved target already includes past shifts, so loading sends no broadcast; Update eases
    // the statue there.
    targetHeight = r->Get("targetHeight", targetHeight);
    if (itemNameActive.empty()) return;
    ItemRequiredMapping* m = Mapping(itemNameActive);
    if (!m) return;
    engine::GameObject* display = m->itemDisplay.Get();
    // Links the shown model to its item object again, as Use does with the carried item.
    if (auto* owned = display ? display->GetComponent<StatueOwnedMapping>() : nullptr)
        owned->ItemMapping.Reset(m->Statue ? m->Statue->gameObject() : nullptr);
    if (boxCollider) boxCollider->SetEnabled(false);
    if (display && isActive) display->SetActive(true);
}

void BodyStatue::Describe(engine::Fields& f) {
    f.Field("listDataRequiredMapping", listDataRequiredMapping);
    f.Field("boxCollider", boxCollider);
    f.Field("doorCellBarNew", doorCellBarNew);
    f.Field("itemNameCorrect", itemNameCorrect);
    f.Field("baseHeight", baseHeight);
    f.Field("IsCorrect", IsCorrect);
    f.Field("isActive", isActive);
    f.Field("isMine", isMine);
    f.Field("itemNameActive", itemNameActive);
    f.Field("targetHeight", targetHeight);
    f.Field("speed", speed);
    f.Operation("EmptySlot", [this](float w) { EmptySlot(w); });
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::BodyStatue, "BodyStatue");
