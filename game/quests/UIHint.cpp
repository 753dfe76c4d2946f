/*
 * Runs the hint screen: tab toggles and keys raise static events, and the results come back as
 * rows or detail blocks to display. ViewScrollListHintItem fills the row list and closes the
 * detail panel, while ShowHintInfo records the chosen hint and opens that panel. The chosen id
 * also decides what the location key acts on. Object references are checked before use, so a
 * screen with some of them unset still works in part.
 */
#include "game/quests/UIHint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/quests/HintManager.h"
#include "game/quests/InfoItem.h"
#include "game/quests/ScrollListForShowHint.h"
#include "game/quests/ScrollListHintItem.h"

namespace Assets::Scripts {

namespace {
// Colour parts run from 0 to 1, so byte values are divided by 255: 168 becomes about 0.66.
const engine::Color kTabOff{168 / 255.0f, 159 / 255.0f, 147 / 255.0f, 1};
const engine::Color kTabOn{1, 1, 1, 1};
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    // Skips objects already in the wanted state, so SetActive is not called without need.
    if (g && g->activeSelf() != on) g->SetActive(on);
}
void Colour(const engine::Ref<engine::Text>& t, const engine::Color& c) {
    if (t) t->color = c;
}
}  // namespace

void UIHint::Awake() {
    // The subscription is kept in a member, as the callback captures this object.
    if (toggleBtnItems) itemsSub_ = toggleBtnItems->onValueChanged.AddListener([this](bool on) { ButtonShowItemsClick(on); });
    if (toggleBtnPuzzles)
        puzzlesSub_ = toggleBtnPuzzles->onValueChanged.AddListener([this](bool on) { ButtonShowPuzzesClick(on); });
}

// A toggle that was already on need not report a change when the screen opens, so the current
// state is read here and the matching event raised by hand. Both labels are dimmed first, leaving
// only the active tab lit.
void UIHint::OnEnable() {
    OnShowHintUI.Invoke();
    Colour(txtBtnItems, kTabOff);
    Colour(txtBtnPuzzles, kTabOff);
    if (toggleBtnItems && toggleBtnItems->isOn()) {
        OnShowItemsButtonClick.Invoke();
        Colour(txtBtnItems, kTabOn);
    }
    if (toggleBtnPuzzles && toggleBtnPuzzles->isOn()) {
        OnShowPuzzeButtonClick.Invoke();
        Colour(txtBtnPuzzles, kTabOn);
    }
}

void UIHint::Update() {
    // Keyboard and pad: the arrows and shoulders switch tabs like a tap on them.
    auto tab = [](const engine::Ref<engine::Toggle>& t) {
        // A tab that is already on is left alone, so pressing its key again does not ask for the
        // rows a second time.
        if (t && t->IsInteractable() && !t->isOn()) t->SetIsOn(true);
    };
    if (engine::Input::GetKeyDown("LeftArrow") || engine::Input::GetKeyDown("GamepadLeftShoulder")) tab(toggleBtnItems);
    if (engine::Input::GetKeyDown("RightArrow") || engine::Input::GetKeyDown("GamepadRightShoulder")) tab(toggleBtnPuzzles);
    // The location key belongs to the chosen hint (the first block), wherever the list is scrolled.
    if ((engine::Input::GetKeyDown("L") || engine::Input::GetKeyDown("GamepadY")) && selectingShowAdID != 0 && UIHintDetail &&
        UIHintDetail->activeInHierarchy()) {
        HintManager* m = HintManager::Instance();
        // A completed quest has no location to show, and without a manager completion cannot be
        // checked, so the key does nothing in either case.
        if (m && !m->CheckQuestComplete(selectingShowAdID)) {
            InfoItem::ShowLocationOf(selectingShowAdID);
        }
    }
}

void UIHint::SetTabColours(bool itemsOn, bool puzzlesOn) {
    Colour(txtBtnItems, itemsOn ? kTabOn : kTabOff);
    Colour(txtBtnPuzzles, puzzlesOn ? kTabOn : kTabOff);
}

void UIHint::ButtonShowItemsClick(bool isActive) {
    if (isActive) {
        OnShowItemsButtonClick.Invoke();
        SetTabColours(true, false);
    } else {
        // Dims only its own label: the tab being switched on sets both colours itself, so the
        // result is the same whichever toggle reports first.
        Colour(txtBtnItems, kTabOff);
    }
}

void UIHint::ButtonShowPuzzesClick(bool isActive) {
    if (isActive) {
        OnShowPuzzeButtonClick.Invoke();
        SetTabColours(false, true);
    } else {
        Colour(txtBtnPuzzles, kTabOff);
    }
}

// Only broadcasts the id. The row mark and the detail follow from whoever listens.
void UIHint::HintItemButtonClick(int questID) { OnHintItemButtonClick.Invoke(questID); }

void UIHint::ShowHintInfo(std::shared_ptr<HintItemDetailModel> detail,
                          std::vector<std::shared_ptr<HintItemDetailModel>> related) {
    selecting_ = detail;
    // Id 0 stands for no chosen hint and switches the location key off.
    selectingShowAdID = detail ? detail->QuestID : 0;
    Show(UIHintDetailScroll, true);
    if (hintInfoTitle) Show(engine::Ref<engine::GameObject>(hintInfoTitle->gameObject()), false);
    // Hides the text's parent, so whatever else sits under that parent goes with it.
    if (hintInfoHintContent)
        if (engine::Transform* p = hintInfoHintContent->transform()->parent())
            Show(engine::Ref<engine::GameObject>(p->gameObject()), false);
    Show(singleHintButton, false);
    // The chosen hint goes in front: detail 7 with related 3 and 5 is shown as 7, 3, 5. The vector
    // was passed by value, so the caller's list is unchanged, and a null detail is skipped later
    // when the blocks are copied.
    related.insert(related.begin(), detail);
    ViewScrollListForShowHint(related);
}

void UIHint::ViewScrollListHintItem(const std::vector<std::shared_ptr<HintItemModel>>& rows) {
    if (scrollListHintItem) scrollListHintItem->ViewScroll(rows);
    // The chosen id is not cleared here; hiding the panel is what stops the location key, since
    // Update requires UIHintDetail to be active.
    Show(UIHintDetail, false);
    // Nothing chosen yet: the prompt stands where the detail will be.
    if (hintInfoTitle) Show(engine::Ref<engine::GameObject>(hintInfoTitle->gameObject()), true);
}

void UIHint::ViewScrollListForShowHint(const std::vector<std::shared_ptr<HintItemDetailModel>>& blocks) {
    // The list is filled before the panel is switched on, so the panel does not open on the
    // previous hint's blocks.
    if (scrollListForShowHint) scrollListForShowHint->ViewScroll(blocks);
    Show(UIHintDetail, true);
}

void UIHint::Describe(engine::Fields& f) {
    f.Field("scrollListHintItem", scrollListHintItem);
    f.Field("scrollListForShowHint", scrollListForShowHint);
    f.Field("UIHintDetailScroll", UIHintDetailScroll);
    f.Field("UIHintDetail", UIHintDetail);
    f.Field("hintInfoTitle", hintInfoTitle);
    f.Field("hintInfoHintContent", hintInfoHintContent);
    f.Field("singleHintButton", singleHintButton);
    f.Field("toggleBtnItems", toggleBtnItems);
    f.Field("toggleBtnPuzzles", toggleBtnPuzzles);
    f.Field("txtBtnItems", txtBtnItems);
    f.Field("txtBtnPuzzles", txtBtnPuzzles);
    // The setter is empty: the id can be read from outside, but it changes only through
    // ShowHintInfo.
    f.Property("selectingShowAdID", [this] { return selectingShowAdID; }, [](int) {});
    f.Operation("ButtonShowItemsClick", [this](bool on) { ButtonShowItemsClick(on); });
    f.Operation("ButtonShowPuzzesClick", [this](bool on) { ButtonShowPuzzesClick(on); });
    f.Operation("HintItemButtonClick", [this](int id) { HintItemButtonClick(id); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::UIHint, "UIHint");
