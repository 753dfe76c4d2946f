/*
 * Takes a picture from the player, shows it as a model in the frame and tells the controller when
 * it is the right one. Use looks the item up by name, swaps it for its display object and leaves
 * the item with PictureOwnedMapping, which can return it and call EmptySlot. A record keeps only
 * names and flags, so OnLoad finds the objects again through the mapping list. isActive is the
 * lock: while it is set, Use hands any item straight back.
 */
#include "game/world/puzzles/seals/PictureFrame.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/PictureControl.h"
#include "game/world/puzzles/seals/PictureOwnedMapping.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

namespace {
// PictureOwnedMapping::Use refuses a model whose box collider is off, so this is what keeps the
// right picture on the wall.
void DisableCollider(engine::GameObject* display) {
    if (!display) return;
    if (auto* box = display->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}
}  // namespace

void PictureFrame::ItemRequiredMapping::Describe(engine::Fields& f) {
    f.Field("PictureItem", PictureItem);
    f.Field("itemName", itemName);
    f.Field("itemDisplay", itemDisplay);
}

PictureFrame::ItemRequiredMapping* PictureFrame::Mapping(const std::string& itemName) {
    // The first entry with the name wins; a picture without an entry gives null, and Use then
    // leaves it in the player's hand.
    for (auto& m : listDataRequiredMapping)
        if (m.itemName == itemName) return &m;
    return nullptr;
}

engine::GameObject* PictureFrame::Use(engine::GameObject* itemCaring, engine::Transform*,
                                      engine::Transform*) {
    if (!itemCaring || isActive) return itemCaring;
    ItemRequiredMapping* m = Mapping(itemCaring->name);
    if (!m) return itemCaring;
    isActive = true;
    // SetDown also switches the item off, so the loose picture and its display model are not both
    // seen.
    SetDown(itemCaring, transform());
    engine::GameObject* display = m->itemDisplay.Get();
    if (display) display->SetActive(true);
    // The display remembers the very object that was hung, so taking it down gives that one back.
    if (auto* owned = display ? display->GetComponent<PictureOwnedMapping>() : nullptr)
        owned->ItemMapping.Reset(itemCaring);
    if (itemCaring->name == pictureNameCorrect) {
        DisableCollider(display);
        // Must come before CheckConditions, which reads IsCorrect from the wired frames, this one
        // among them.
        IsCorrect = true;
        if (pictureControl) pictureControl->CheckConditions();
    }
    pictureNameActive = itemCaring->name;
    if (boxCollider) boxCollider->SetEnabled(false);
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    return itemCaring;
}

void PictureFrame::EmptySlot() {
    isActive = false;
    // Use switched this collider off when the picture went in; it has to be on again for the frame
    // to take another.
    if (boxCollider) boxCollider->SetEnabled(true);
    IsCorrect = false;
    pictureNameActive.clear();
}

SaveRecord PictureFrame::OnSave() {
    SaveRecord r;
    r.Set("IsActive", isActive);
    r.SetStringOrNull("pictureNameActive", pictureNameActive);
    r.Set("IsCorrect", IsCorrect);
    return r;
}

void PictureFrame::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isActive = r->Get("IsActive", isActive);
    pictureNameActive = r->Get<std::string>("pictureNameActive", "");
    IsCorrect = r->Get("IsCorrect", IsCorrect);
    // An empty name is what EmptySlot leaves behind, so there is no picture to bring back.
    if (pictureNameActive.empty()) return;
    ItemRequiredMapping* m = Mapping(pictureNameActive);
    if (!m) return;
    engine::GameObject* display = m->itemDisplay.Get();
    // The record names the picture but does not point at it, so the mapping's own PictureItem
    // supplies the object to give back.
    if (auto* owned = display ? display->GetComponent<PictureOwnedMapping>() : nullptr)
        owned->ItemMapping.Reset(m->PictureItem ? m->PictureItem->gameObject() : nullptr);
    if (boxCollider) boxCollider->SetEnabled(false);
    if (!isActive || !display) return;
    display->SetActive(true);
    // Locks the right picture again but does not call CheckConditions: the controller restores
    // isComplete from its own record, and the cutscene must not replay on a load.
    if (pictureNameActive == pictureNameCorrect) {
        DisableCollider(display);
        IsCorrect = true;
    }
}

void PictureFrame::Describe(engine::Fields& f) {
    f.Field("listDataRequiredMapping", listDataRequiredMapping);
    f.Field("boxCollider", boxCollider);
    f.Field("pictureControl", pictureControl);
    f.Field("pictureNameCorrect", pictureNameCorrect);
    f.Field("IsCorrect", IsCorrect);
    f.Field("isActive", isActive);
    f.Field("pictureNameActive", pictureNameActive);
    f.Operation("EmptySlot", [this] { EmptySlot(); });
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::PictureFrame, "PictureFrame");
