/*
 * Builds the carried-item bar from the player's state and handles its keys. RefreshListItemCaring
 * copies the slot flags and the carried objects from PlayerController, then has the list bind its
 * rows again. SlotContent is the one place that decides what a slot holds; BindSlot, the pad
 * search and the "slots" property all rely on it. Choosing by key goes through the slot's own
 * ChangeItemCaring, so it follows the same path as a tap. The copies here are snapshots, so a
 * change on the player shows up after the next refresh.
 */
#include "game/quests/ItemDisplayManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/PlayerController.h"
#include "game/quests/ItemDisplayIconItem.h"
#include "game/ui/ItemName.h"
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

void ItemDisplayManager::Awake() {
    if (!scrollView) scrollView.Reset(GetComponent<engine::RecyclingList>());
    ReadCarried();
    if (scrollView) {
        // Set before SetCount, so that rows created by that call already have their binder.
        scrollView->bindRow = [this](engine::GameObject* slot, int index) { BindSlot(slot, index); };
        scrollView->SetCount(maxItemInventory);
    }
}

// Awake reads the carried objects but not the slot flags; this first full refresh brings in both.
void ItemDisplayManager::Start() { RefreshListItemCaring(); }

void ItemDisplayManager::CopyFlags() {
    // With no player the flags keep their present values, whereas ReadCarried leaves an empty
    // list.
    if (PlayerController* p = PlayerController::Instance()) {
        isOpenSlotInventoryAds = p->IsOpenSlotInventoryAds();
        isOpenSlotInventoryBlock = p->IsOpenSlotInventoryBlock();
    }
}

// Slot numbers follow the iteration order of the player's container; its keys are dropped.
void ItemDisplayManager::ReadCarried() {
    lstItemCaring.clear();
    if (PlayerController* p = PlayerController::Instance())
        for (auto& [key, obj] : p->listItemCaring) lstItemCaring.push_back(obj);
}

void ItemDisplayManager::RefreshListItemCaring() {
    CopyFlags();
    ReadCarried();
    if (scrollView) {
        if (scrollView->count() != maxItemInventory) scrollView->SetCount(maxItemInventory);
        scrollView->Refresh();
    }
}

// Items whose scene names no picture get their kind's, else the plain bundle.
std::string ItemDisplayManager::KindIcon(const ItemBase& item) const {
    static const std::pair<const char*, const char*> kKinds[] = {
        {"KeyItem", "ui/key"},      {"WoodKey", "ui/key"},         {"RubyKey", "ui/key"},
        {"StoneKey", "ui/key"},     {"HammerItem", "ui/hammer"},   {"BookOfShelf", "ui/book"},
        {"BookOfDemon", "ui/book"}, {"PasswordPaper", "ui/note"},  {"MandyDoll", "ui/doll"},
        {"RabitDollItem", "ui/doll"},
    };
    // The type name must match an entry exactly, so a new kind of item gets the default picture
    // until it is added to the table.
    const std::string type = item.TypeName();
    for (const auto& [kind, picture] : kKinds)
        if (type == kind) return picture;
    return defaultIcon;
}

bool ItemDisplayManager::SlotContent(int index, std::string& name, std::string& sprite) const {
    // Cleared first, so callers never see leftovers from an earlier slot, whichever way this
    // returns.
    name.clear();
    sprite.clear();
    if (index < 0 || index >= maxItemInventory) return false;
    // A missing or empty entry is still a shown slot, with the background picture and no name. An
    // object without ItemBase makes the slot not shown. For an item, the name comes from
    // ItemNameObj if set, else from an ItemName on the object, and may stay empty.
    auto carried = [&](int i) {
        if (i >= static_cast<int>(lstItemCaring.size()) || !lstItemCaring[i]) {
            sprite = backgroundImg;
            return true;
        }
        auto* item = lstItemCaring[i]->GetComponent<ItemBase>();
        if (!item) return false;
        sprite = item->IconDisplay.empty() ? KindIcon(*item) : item->IconDisplay;
        if (ItemName* n = item->ItemNameObj.Get()) name = n->ItemNameKey();
        else if (auto* n2 = lstItemCaring[i]->GetComponent<ItemName>()) name = n2->ItemNameKey();
        return true;
    };
    auto offer = [&] {
        sprite = watchAdsImg;
        name = kWhatAds;
        return true;
    };
    if (index == 0) return carried(0);
    // The two flags together decide slots 1 and 2. With neither set, slot 1 is the offer and slot
    // 2 is locked. With just isOpenSlotInventoryBlock, slot 1 carries and slot 2 is the offer.
    // With just isOpenSlotInventoryAds, slot 1 carries and slot 2 stays locked. With both, both
    // carry.
    if (index == 1) return isOpenSlotInventoryAds || isOpenSlotInventoryBlock ? carried(1) : offer();
    if (index == 2) {
        if (!isOpenSlotInventoryBlock) {
            sprite = lockImg;
            return true;
        }
        return isOpenSlotInventoryAds ? carried(2) : offer();
    }
    // Bars longer than three slots show further carried items.
    return carried(index);
}

void ItemDisplayManager::BindSlot(engine::GameObject* slot, int index) {
    auto* s = slot->GetComponent<ItemDisplayIconItem>();
    if (!s) return;
    std::string name, sprite;
    const bool shown = SlotContent(index, name, sprite);
    s->InitData(name, shown ? sprite : "");
    if (s->imagesDisplay) s->imagesDisplay->SetEnabled(shown && !sprite.empty());
    // The slot of the item in hand stays pressed.
    bool inHand = false;
    // The list can be shorter than the bar, hence the index check. An entry must also be non-null,
    // or it would equal a null ItemCaring(). The name check keeps an offer slot from looking
    // pressed when the object at the same index is in hand.
    if (PlayerController* p = PlayerController::Instance(); p && shown && index < static_cast<int>(lstItemCaring.size()))
        inHand = lstItemCaring[index] && lstItemCaring[index].Get() == p->ItemCaring() && name != kWhatAds;
    if (engine::GameObject* held = slot->FindChild("Held")) held->SetActive(inHand);
    // Labels are limited to the first three slots because slotKeys has three entries; empty,
    // locked and offer slots get a blank one.
    if (engine::GameObject* key = slot->FindChild("Key"))
        if (auto* t = key->GetComponent<engine::Text>())
            t->text = index < 3 && shown && !name.empty() && name != kWhatAds ? slotKeys[index] : "";
    if (engine::Toggle* t = s->toggle.Get()) {
        s->quiet_ = true;
        t->SetIsOnWithoutNotify(inHand);
        // The offer has a name and can be pressed; empty and locked slots have none and cannot.
        t->interactable = shown && !name.empty();
        s->quiet_ = false;
    }
}

void ItemDisplayManager::ChooseSlot(int index) {
    if (!scrollView) return;
    // There may be no row object for this index, in which case the choice is dropped.
    engine::GameObject* g = scrollView->RowAt(index);
    if (auto* s = g ? g->GetComponent<ItemDisplayIconItem>() : nullptr) s->ChangeItemCaring(true);
}

void ItemDisplayManager::Update() {
    // Only while the bar is on screen (the play controls), as a finger could reach it.
    for (int i = 0; i < 3 && i < maxItemInventory; ++i)
        if (!slotKeys[i].empty() && engine::Input::GetKeyDown(slotKeys[i])) ChooseSlot(i);
    if (!nextItemPad.empty() && engine::Input::GetKeyDown(nextItemPad) && lstItemCaring.size() > 1) {
        PlayerController* p = PlayerController::Instance();
        // If nothing in the list is in hand, the search starts from slot 0, so slot 1 is tried
        // first.
        int at = 0;
        for (size_t i = 0; i < lstItemCaring.size(); ++i)
            if (p && lstItemCaring[i].Get() == p->ItemCaring()) at = static_cast<int>(i);
        // Walks once round the bar and ends on the starting slot. With three slots and slot 2 in
        // hand it tries 0, then 1, then 2, and takes the first that holds a named item. A bar of
        // size zero never reaches the modulo.
        for (int k = 1; k <= maxItemInventory; ++k) {
            const int next = (at + k) % maxItemInventory;
            std::string name, sprite;
            if (SlotContent(next, name, sprite) && !name.empty() && name != kWhatAds) {
                ChooseSlot(next);
                break;
            }
        }
    }
}

void ItemDisplayManager::Describe(engine::Fields& f) {
    f.Field("scrollView", scrollView);
    f.Field("watchAdsImg", watchAdsImg);
    f.Field("lockImg", lockImg);
    f.Field("backgroundImg", backgroundImg);
    f.Field("defaultIcon", defaultIcon);
    f.Field("maxItemInventory", maxItemInventory);
    f.Field("isOpenSlotInventoryBlock", isOpenSlotInventoryBlock);
    f.Field("isOpenSlotInventoryAds", isOpenSlotInventoryAds);
    f.Field("nextItemPad", nextItemPad);
    f.Operation("RefreshListItemCaring", [this] { RefreshListItemCaring(); });
    f.Operation("ChooseSlot", [this](int i) { ChooseSlot(i); });
    // Read-only text for each slot: its name, else its picture, or an empty string for a slot that
    // is not shown.
    f.Property(
        "slots",
        [this] {
            std::vector<std::string> out;
            for (int i = 0; i < maxItemInventory; ++i) {
                std::string name, sprite;
                out.push_back(SlotContent(i, name, sprite) ? (name.empty() ? sprite : name) : "");
            }
            return out;
        },
        [](const std::vector<std::string>&) {});
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ItemDisplayManager, "ItemDisplayManager");
