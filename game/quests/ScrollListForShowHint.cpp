/*
 * Fills the detail panel's recycling list with hint blocks. ViewScroll copies the blocks into
 * listHintItemDetailModel and hands the count to the list, whose bindRow callback then fetches
 * each block by index. The copy must therefore be complete before the list is refreshed.
 */
#include "game/quests/ScrollListForShowHint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "game/quests/InfoItem.h"
#include "game/quests/UIHint.h"

namespace Assets::Scripts {

void ScrollListForShowHint::Init() {
    // The flag is set only once the callback is in place, so a call made without a list leaves the
    // next one free to try again.
    if (isListViewInited || !scrollForShowHintItems) return;
    scrollForShowHintItems->bindRow = [this](engine::GameObject* row, int index) {
        if (auto* block = row->GetComponent<InfoItem>()) {
            block->uiHint = uiHint;
            // An index out of range reaches InfoItem::Init as a null pointer.
            block->Init(GetItemDataByIndex(index));
        }
    };
    isListViewInited = true;
}

void ScrollListForShowHint::ViewScroll(const std::vector<std::shared_ptr<HintItemDetailModel>>& blocks) {
    // Null blocks are skipped, so the count comes from the copied list and not from the argument:
    // three blocks with one null give 2.
    listHintItemDetailModel.clear();
    for (auto& b : blocks)
        if (b) listHintItemDetailModel.push_back(*b);
    RefreshScrollView(static_cast<int>(listHintItemDetailModel.size()));
}

void ScrollListForShowHint::RefreshScrollView(int count) {
    Init();
    engine::RecyclingList* list = scrollForShowHintItems.Get();
    if (!list) return;
    if (engine::ScrollRect* s = list->GetComponent<engine::ScrollRect>()) {
        // Stops leftover scrolling before going back to the top, or its motion could carry the new
        // content away from there.
        s->StopMovement();
        s->SetScrollOffset({0, 0});
    }
    list->SetCount(count);
    list->Refresh();
}

const HintItemDetailModel* ScrollListForShowHint::GetItemDataByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(listHintItemDetailModel.size())) return nullptr;
    return &listHintItemDetailModel[index];
}

void ScrollListForShowHint::Describe(engine::Fields& f) {
    f.Field("scrollForShowHintItems", scrollForShowHintItems);
    f.Field("uiHint", uiHint);
    f.Property(
        "blocks",
        [this] {
            std::vector<int> ids;
            for (auto& b : listHintItemDetailModel) ids.push_back(b.QuestID);
            return ids;
        },
        [](const std::vector<int>&) {});
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ScrollListForShowHint, "ScrollListForShowHint");
