/*
 * Shows one carried-item slot and turns a tap on it into a change of the item in hand. InitData
 * stores the name that a later tap will use and fits the picture into the slot. ItemDisplayManager
 * fills the slots and sets quiet_ while it changes the toggle, so that its own updates are not
 * taken for taps.
 */
#include "game/quests/ItemDisplayIconItem.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/player/PlayerController.h"
#include "game/quests/ItemDisplayManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

void ItemDisplayIconItem::Awake() {
    if (!toggle) toggle.Reset(GetComponent<engine::Toggle>());
    if (toggle)
        changed_ = toggle->onValueChanged.AddListener([this](bool on) {
            // A tap on the slot in hand flips its toggle off; it still means "this one".
            (void)on;
            if (!quiet_) ChangeItemCaring(true);
        });
}

void ItemDisplayIconItem::InitData(const std::string& name, const std::string& sprite) {
    // Stored before the image check, so a slot without an image still responds to taps.
    itemName = name;
    engine::Image* img = imagesDisplay.Get();
    if (!img) return;
    img->sprite = sprite;
    if (sprite.empty()) return;
    // The picture's own size, kept inside the slot.
    img->SetNativeSize();
    auto* rt = img->GetComponent<engine::RectTransform>();
    auto* slot = GetComponent<engine::RectTransform>();
    // A positive maxIconSize wins; otherwise the shorter side of the slot is the limit. If neither
    // gives a positive number, the picture keeps its native size.
    const float limit = maxIconSize > 0 ? maxIconSize : (slot ? std::min(slot->sizeDelta.x, slot->sizeDelta.y) : 0.0f);
    if (rt && limit > 0 && (rt->sizeDelta.x > limit || rt->sizeDelta.y > limit)) {
        // One factor for both sides keeps the proportions. With a limit of 80, a 200 by 100
        // picture gets k = 0.4 and becomes 80 by 40; one of 60 by 40 never gets here.
        const float k = limit / std::max(rt->sizeDelta.x, rt->sizeDelta.y);
        rt->sizeDelta = {rt->sizeDelta.x * k, rt->sizeDelta.y * k};
    }
}

void ItemDisplayIconItem::ChangeItemCaring(bool value) {
    // Slots without a name, such as empty or locked ones, do nothing.
    if (!value || itemName.empty()) return;
    // This name is a marker and not an item, so it must be tested before the name is handed to the
    // player.
    if (itemName == ItemDisplayManager::kWhatAds) {
        AdsManager::Instance().GetSlotInventoryByAds();
    } else if (PlayerController* p = PlayerController::Instance()) {
        p->SetAcitveItemCaring(itemName);
    }
    // The bar shows which slot is in hand now.
    if (UIManager* ui = UIManager::Instance()) ui->RefreshListItemCaring();
}

void ItemDisplayIconItem::Describe(engine::Fields& f) {
    f.Field("imagesDisplay", imagesDisplay);
    f.Field("toggle", toggle);
    f.Field("itemName", itemName);
    f.Field("maxIconSize", maxIconSize);
    f.Operation("ChangeItemCaring", [this](bool v) { ChangeItemCaring(v); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ItemDisplayIconItem, "ItemDisplayIconItem");
