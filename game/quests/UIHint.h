/*
 * Declares the hint screen, which joins the tab toggles, the row list and the detail list.
 * Requests leave through static events, and data comes back through the ViewScroll methods and
 * ShowHintInfo.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/quests/HintDataModel.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Assets::Scripts {

class ScrollListHintItem;
class ScrollListForShowHint;

// The hint canvas: the items and puzzles tabs over the hint list, and the detail panel.
class UIHint : public engine::Component {
public:
    engine::Ref<ScrollListHintItem> scrollListHintItem;
    engine::Ref<ScrollListForShowHint> scrollListForShowHint;
    engine::Ref<engine::GameObject> UIHintDetailScroll, UIHintDetail;
    engine::Ref<engine::Text> hintInfoTitle, hintInfoHintContent;
    engine::Ref<engine::GameObject> singleHintButton;
    engine::Ref<engine::Toggle> toggleBtnItems, toggleBtnPuzzles;
    engine::Ref<engine::Text> txtBtnItems, txtBtnPuzzles;

    // Static, so listeners need no UIHint object to subscribe, and every UIHint raises the same
    // events.
    static inline engine::Event<> OnShowHintUI;
    static inline engine::Event<> OnShowItemsButtonClick;
    static inline engine::Event<> OnShowPuzzeButtonClick;
    static inline engine::Event<int> OnHintItemButtonClick;

    // Null until a hint has been shown, and again after ShowHintInfo is given a null detail.
    const std::shared_ptr<HintItemDetailModel>& SelectingHintItemDetailModel() const { return selecting_; }
    int SelectingShowAdID() const { return selectingShowAdID; }

    void ButtonShowItemsClick(bool isActive);
    void ButtonShowPuzzesClick(bool isActive);
    void HintItemButtonClick(int questID);
    // The related list should leave out the chosen hint, which is put in front of it; otherwise
    // that hint appears twice.
    void ShowHintInfo(std::shared_ptr<HintItemDetailModel> detail, std::vector<std::shared_ptr<HintItemDetailModel>> related);
    void ViewScrollListHintItem(const std::vector<std::shared_ptr<HintItemModel>>& rows);
    void ViewScrollListForShowHint(const std::vector<std::shared_ptr<HintItemDetailModel>>& blocks);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    void SetTabColours(bool itemsOn, bool puzzlesOn);
    std::shared_ptr<HintItemDetailModel> selecting_;
    // Follows selecting_: its QuestID, or 0 when it is null. Both are set together in
    // ShowHintInfo.
    int selectingShowAdID = 0;
    engine::Subscription itemsSub_, puzzlesSub_;
};

}  // namespace Assets::Scripts
