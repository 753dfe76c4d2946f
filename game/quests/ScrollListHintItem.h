#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/quests/HintDataModel.h"

namespace engine {
class RecyclingList;
class Text;
}  // namespace engine

namespace Assets::Scripts {

class HintsItem;
class ItemBase;
class UIHint;

// The hint list: one row per unlocked hint of the shown tab, open ones first. Only
// the rows in sight exist. Up/down keys or the pad move the selection, which opens
// the hint as a tap would.
class ScrollListHintItem : public engine::Component {
public:
    engine::Ref<engine::RecyclingList> scrollHintItems;
    engine::Ref<UIHint> uiHint;
    engine::Ref<engine::Text> emptyLabel;  // shown while the tab has no hint
    std::vector<HintItemModel> listHintItemModel;
    engine::Ref<ItemBase> currentItem;
    bool isListViewInited = false;
    float selectCarriedDelay = 0.2f;

    void ViewScroll(const std::vector<std::shared_ptr<HintItemModel>>& rows);
    const HintItemModel* GetItemDataByIndex(int index) const;
    // The row objects made so far (in sight).
    std::vector<HintsItem*> CreatedRows() const;
    // The row of a quest in the list, -1 when it is not listed.
    int IndexOf(int questID) const;
    // Scrolls a row into view and chooses it; false for an index without an open hint.
    bool SelectIndex(int index, bool isFirst);
    int selectedQuestID = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine SelectCarriedItem();
    void BindRow(engine::GameObject* row, int index);
    void MoveSelection(int step);
    engine::Subscription chosen_;
    bool selectPending_ = false;
};

}  // namespace Assets::Scripts
