#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RecyclingList;
}

namespace Assets::Scripts {

class ItemBase;

// The HUD's carried-item bar: a slot per carried item, the slot that can be had on
// request and the locked one. Keys 1-3 (and the pad's right arrow, to the next item)
// take an item into the hand as a tap on its slot does.
class ItemDisplayManager : public engine::Component {
public:
    static constexpr const char* kWhatAds = "WhatAds";

    engine::Ref<engine::RecyclingList> scrollView;
    std::string watchAdsImg = "ui/slot_get", lockImg = "ui/slot_lock", backgroundImg = "ui/slot_empty";
    std::string defaultIcon = "ui/item";  // an item without a picture of its own
    std::vector<engine::Ref<engine::GameObject>> lstItemCaring;
    int maxItemInventory = 3;
    bool isOpenSlotInventoryBlock = false, isOpenSlotInventoryAds = false;
    std::string slotKeys[3] = {"1", "2", "3"};
    std::string nextItemPad = "GamepadDpadRight";

    void RefreshListItemCaring();
    // What a slot shows: the name ("" for none, "WhatAds") and the picture. False when
    // the slot is not shown (outside the bar, or a carried object that is no item).
    bool SlotContent(int index, std::string& name, std::string& sprite) const;
    void ChooseSlot(int index);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    std::string KindIcon(const ItemBase& item) const;
    void ReadCarried();
    void CopyFlags();
    void BindSlot(engine::GameObject* slot, int index);
};

}  // namespace Assets::Scripts
