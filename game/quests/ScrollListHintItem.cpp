/*
 * Shows the hint rows of a tab in a recycling list and keeps track of the chosen one. ViewScroll
 * copies and sorts the rows, then schedules the choice of the hint that matches the item the
 * player carries. Row objects exist only for part of the data, so the selection is kept as a quest
 * id and BindRow reapplies the mark whenever a row is filled. Keys and the carried item both go
 * through SelectIndex, while a choice made elsewhere arrives by UIHint's static event.
 */
#include "game/quests/ScrollListHintItem.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/quests/HintManager.h"
#include "game/quests/HintsItem.h"
#include "game/quests/UIHint.h"
#include "game/world/ItemBase.h"

namespace Assets::Scripts {

void ScrollListHintItem::ViewScroll(const std::vector<std::shared_ptr<HintItemModel>>& rows) {
    listHintItemModel.clear();
    HintManager* m = HintManager::Instance();
    for (auto& r : rows) {
        if (!r) continue;
        // A copy, so the completion flag set next and the sorting leave the caller's models alone.
        listHintItemModel.push_back(*r);
        // Completion is asked for afresh on every fill; without a manager the copied flag stands.
        if (m) listHintItemModel.back().IsComplete = m->CheckQuestComplete(r->QuestID);
    }
    // Open hints first; each group keeps its unlock order.
    std::stable_sort(listHintItemModel.begin(), listHintItemModel.end(),
                     [](const HintItemModel& a, const HintItemModel& b) { return !a.IsComplete && b.IsComplete; });
    // Done before the check for a list, so the label is right even when no list is set.
    if (emptyLabel) emptyLabel->gameObject()->SetActive(listHintItemModel.empty());
    engine::RecyclingList* list = scrollHintItems.Get();
    if (!list) return;
    if (!isListViewInited) {
        list->bindRow = [this](engine::GameObject* row, int index) { BindRow(row, index); };
        isListViewInited = true;
    }
    // Cleared before Refresh, because BindRow compares against it and would otherwise mark a row
    // from the previous choice.
    selectedQuestID = 0;
    if (engine::ScrollRect* s = list->GetComponent<engine::ScrollRect>()) {
        s->StopMovement();
        s->SetScrollOffset({0, 0});
    }
    list->SetCount(static_cast<int>(listHintItemModel.size()));
    list->Refresh();
    // A selection still waiting from an earlier fill is dropped, so only the one for the present
    // rows can run.
    StopAllCoroutines();
    // The screen fills its list while it is being switched on, before this object is.
    selectPending_ = !listHintItemModel.empty() && !isActiveAndEnabled();
    // An inactive object cannot run the coroutine yet; selectPending_ then leaves the start to
    // OnEnable.
    if (!listHintItemModel.empty() && !selectPending_) StartCoroutine(SelectCarriedItem());
}

void ScrollListHintItem::OnEnable() {
    if (!selectPending_) return;
    // Cleared first, so one fill leads to one deferred selection and later enabling does not
    // repeat it.
    selectPending_ = false;
    StartCoroutine(SelectCarriedItem());
}

engine::Routine ScrollListHintItem::SelectCarriedItem() {
    co_await engine::WaitForSeconds(selectCarriedDelay);
    // Forgets the previous item before the early exits below, so currentItem stays empty when
    // nothing suitable is carried.
    currentItem.Reset();
    PlayerController* p = PlayerController::Instance();
    engine::GameObject* carried = p ? p->ItemCaring() : nullptr;
    ItemBase* item = carried ? carried->GetComponent<ItemBase>() : nullptr;
    // Id 0 means no quest, so such an item must not be matched against the rows.
    if (!item || item->questID == 0) co_return;
    currentItem.Reset(item);
    // The carried item's hint is chosen even when its row is below the fold: the list scrolls to it.
    for (size_t i = 0; i < listHintItemModel.size(); ++i)
        if (listHintItemModel[i].QuestID == item->questID && !listHintItemModel[i].IsComplete) {
            SelectIndex(static_cast<int>(i), true);
            co_return;
        }
}

const HintItemModel* ScrollListHintItem::GetItemDataByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(listHintItemModel.size())) return nullptr;
    return &listHintItemModel[index];
}

int ScrollListHintItem::IndexOf(int questID) const {
    for (size_t i = 0; i < listHintItemModel.size(); ++i)
        if (listHintItemModel[i].QuestID == questID) return static_cast<int>(i);
    return -1;
}

std::vector<HintsItem*> ScrollListHintItem::CreatedRows() const {
    std::vector<HintsItem*> out;
    engine::RecyclingList* list = scrollHintItems.Get();
    if (!list) return out;
    // Both ends are included. RowAt may still give nothing for an index, hence the check on each.
    for (int i = list->firstVisible(); i <= list->lastVisible(); ++i)
        if (engine::GameObject* g = list->RowAt(i))
            if (auto* r = g->GetComponent<HintsItem>()) out.push_back(r);
    return out;
}

void ScrollListHintItem::BindRow(engine::GameObject* row, int index) {
    auto* item = row->GetComponent<HintsItem>();
    const HintItemModel* data = GetItemDataByIndex(index);
    if (!item || !data) return;
    item->uiHint = uiHint;
    item->Init(*data);
    // The test against 0 keeps a row whose id is 0 from being marked while nothing is chosen.
    item->ShowSelected(selectedQuestID != 0 && data->QuestID == selectedQuestID);
}

// Scrolls when the row is missing or at the edge of the visible range, since the click below needs
// a real row object. Going down, the list moves only far enough to keep earlier rows in view: with
// rows 4 to 10 visible and index 10 of 20 wanted, 10 - 4 - 3 gives 3, so it scrolls to index 7.
bool ScrollListHintItem::SelectIndex(int index, bool isFirst) {
    engine::RecyclingList* list = scrollHintItems.Get();
    const HintItemModel* data = GetItemDataByIndex(index);
    if (!list || !data || data->IsComplete) return false;
    // Rows at the ends of the range are the spare ones half out of sight.
    if (index <= list->firstVisible() && index > 0) list->ScrollToIndex(index);
    else if (index >= list->lastVisible() && index < list->count() - 1)
        list->ScrollToIndex(std::max(0, index - std::max(0, list->lastVisible() - list->firstVisible() - 3)));
    else if (!list->RowAt(index)) list->ScrollToIndex(index);
    // Looked up again after scrolling, which may have created or moved rows. If there is still
    // none, the method fails with the old selection untouched.
    engine::GameObject* g = list->RowAt(index);
    auto* row = g ? g->GetComponent<HintsItem>() : nullptr;
    if (!row) return false;
    // Read before the click: data points into listHintItemModel, and a refill through ViewScroll
    // would leave it dangling.
    selectedQuestID = data->QuestID;
    for (HintsItem* other : CreatedRows())
        if (other != row) other->ShowSelected(false);
    if (isFirst) row->OnClickHintItemButton(true);
    else {
        row->ShowSelected(true);
        row->OnClickHintItemButton();
    }
    return true;
}

void ScrollListHintItem::MoveSelection(int step) {
    const int n = static_cast<int>(listHintItemModel.size());
    int i = IndexOf(selectedQuestID);
    // With nothing chosen, or a chosen quest that is not listed, the search starts just outside
    // the list: down steps from -1 to row 0, up steps from n to the last row.
    if (i < 0) i = step > 0 ? -1 : n;
    // Completed rows are passed over and there is no wrapping. With five rows of which 0 to 2 are
    // open, Down on row 2 tries 3 and 4, then ends with the selection unchanged.
    for (i += step; i >= 0 && i < n; i += step)
        if (!listHintItemModel[i].IsComplete) {
            SelectIndex(i, false);
            return;
        }
}

void ScrollListHintItem::Awake() {
    // A hint was chosen (its row, a related block, a key): only its row shows the arrow.
    chosen_ = UIHint::OnHintItemButtonClick.Subscribe([this](int id) {
        // Stored even when the quest has no row in sight; BindRow marks it once its row is filled.
        selectedQuestID = id;
        for (HintsItem* r : CreatedRows()) r->ShowSelected(r->questID == id);
    });
}

void ScrollListHintItem::Update() {
    if (engine::Input::GetKeyDown("DownArrow") || engine::Input::GetKeyDown("GamepadDpadDown")) MoveSelection(1);
    if (engine::Input::GetKeyDown("UpArrow") || engine::Input::GetKeyDown("GamepadDpadUp")) MoveSelection(-1);
}

void ScrollListHintItem::Describe(engine::Fields& f) {
    f.Field("scrollHintItems", scrollHintItems);
    f.Field("uiHint", uiHint);
    f.Field("emptyLabel", emptyLabel);
    f.Field("selectCarriedDelay", selectCarriedDelay);
    f.Field("selectedQuestID", selectedQuestID);
    f.Property(
        "rows",
        [this] {
            std::vector<int> ids;
            for (auto& r : listHintItemModel) ids.push_back(r.QuestID);
            return ids;
        },
        [](const std::vector<int>&) {});
    // Takes the same path as the keys, so a completed or out-of-range index returns false.
    f.Operation("SelectIndex", [this](int i) { return SelectIndex(i, false); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ScrollListHintItem, "ScrollListHintItem");
