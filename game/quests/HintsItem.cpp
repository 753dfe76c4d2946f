/*
 * Fills one row of the hint list from its model and turns a tap on it into a call to UIHint. Init
 * sets the look from two facts, whether the quest is complete and whether the hint was read. A tap
 * comes in through the toggle's listener, which shows the arrow and then passes questID on. Code
 * that changes the toggle itself does so without notifying, and quiet_ marks most of those moments
 * so that the listener ignores them.
 */
#include "game/quests/HintsItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/i18n/LanguageManager.h"
#include "game/quests/HintManager.h"
#include "game/quests/UIHint.h"

namespace Assets::Scripts {

namespace {
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.45f, 0.44f, 0.42f, 1};
const engine::Color kRed{0.86f, 0.16f, 0.12f, 1};
// Accepts a null component and skips SetActive when the state already matches.
void Show(engine::Component* c, bool on) {
    if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}
}  // namespace

void HintsItem::Awake() {
    if (!mHintButton) mHintButton.Reset(GetComponent<engine::Toggle>());
    if (mHintButton)
        toggled_ = mHintButton->onValueChanged.AddListener([this](bool on) {
            if (quiet_) return;
            if (!on) {
                // A second tap on the chosen row keeps it chosen.
                quiet_ = true;
                mHintButton->SetIsOnWithoutNotify(true);
                quiet_ = false;
                return;
            }
            OnToggleButtonChange();
            OnClickHintItemButton();
        });
}

// Both outcomes below set the same parts again, so a row that last showed a completed quest
// carries no grey or disabled state into its next hint.
void HintsItem::Init(const HintItemModel& row) {
    hasReaded = row.IsHadRead;
    questID = row.QuestID;
    if (hintItemTitle) hintItemTitle->text = LanguageManager::Instance().GetResourceByKey(row.ItemName);
    // A filled row starts unchosen; whoever wants it chosen calls ShowSelected or the bool
    // overload afterwards.
    if (mHintButton) mHintButton->SetIsOnWithoutNotify(false);
    Show(selectArrowImage.Get(), false);
    HintManager* m = HintManager::Instance();
    isComplete_ = m && m->CheckQuestComplete(questID);
    if (itemAvatar) {
        // The picture's parent is hidden with it for hints without an item, unless that parent is
        // the row itself, since hiding that would take the whole row away.
        if (engine::Transform* frame = itemAvatar->transform()->parent())
            if (frame->gameObject() != gameObject()) frame->gameObject()->SetActive(row.IsItem);
        Show(itemAvatar.Get(), row.IsItem);
        if (row.IsItem) itemAvatar->sprite = row.ItemIcon;
    }
    if (isComplete_) {
        if (backGroundSprite) backGroundSprite->SetEnabled(false);
        if (hintItemIcon) {
            Show(hintItemIcon.Get(), true);
            hintItemIcon->color = kGrey;
            hintItemIcon->sprite = hintItemCompleteSprite;
        }
        if (mHintButton) mHintButton->interactable = false;
        if (hintItemTitle) hintItemTitle->color = kGrey;
        if (bgItemImage) bgItemImage->color = kGrey;
    } else {
        if (backGroundSprite) backGroundSprite->SetEnabled(true);
        if (hintItemTitle) hintItemTitle->color = kWhite;
        if (bgItemImage) bgItemImage->color = kWhite;
        if (hintItemIcon) {
            // Colour and sprite are set even while the mark is hidden, because the bool overload
            // of OnClickHintItemButton later brings it back by visibility alone.
            Show(hintItemIcon.Get(), !hasReaded);
            hintItemIcon->color = kRed;
            hintItemIcon->sprite = hintItemSprite;
        }
        if (mHintButton) mHintButton->interactable = true;
    }
}

void HintsItem::OnClickHintItemButton() {
    if (uiHint) uiHint->HintItemButtonClick(questID);
    Show(hintItemIcon.Get(), false);
}

// Asks the toggle for its state instead of taking it as an argument; a row without a toggle counts
// as not chosen.
void HintsItem::OnToggleButtonChange() {
    const bool on = mHintButton && mHintButton->isOn();
    Show(selectArrowImage.Get(), on);
    if (!on) Show(hintItemIcon.Get(), false);
}

void HintsItem::OnClickHintItemButton(bool isFirst) {
    (void)isFirst;
    // This call hides the mark, so the line that restores it has to come last.
    OnClickHintItemButton();
    ShowSelected(true);
    // Chosen for the player rather than by them: the new mark stays until this list is filled again.
    if (!hasReaded && !isComplete_) Show(hintItemIcon.Get(), true);
}

void HintsItem::ShowSelected(bool on) {
    if (mHintButton) {
        quiet_ = true;
        mHintButton->SetIsOnWithoutNotify(on);
        quiet_ = false;
    }
    Show(selectArrowImage.Get(), on);
}

void HintsItem::OnDisable() {
    // A notifying change would reach the listener, which answers "off" by switching the toggle on
    // again.
    if (mHintButton) mHintButton->SetIsOnWithoutNotify(false);
}

void HintsItem::Describe(engine::Fields& f) {
    f.Field("uiHint", uiHint);
    f.Field("questID", questID);
    // The empty setter makes this read-only: the value comes from the quest state that Init looked
    // up.
    f.Property("isComplete", [this] { return isComplete_; }, [](bool) {});
    f.Field("hasReaded", hasReaded);
    f.Field("hintItemTitle", hintItemTitle);
    f.Field("hintItemIcon", hintItemIcon);
    f.Field("backGroundSprite", backGroundSprite);
    f.Field("itemAvatar", itemAvatar);
    f.Field("selectArrowImage", selectArrowImage);
    f.Field("bgItemImage", bgItemImage);
    f.Field("hintItemCompleteSprite", hintItemCompleteSprite);
    f.Field("hintItemSprite", hintItemSprite);
    f.Field("mHintButton", mHintButton);
    f.Operation("OnClickHintItemButton", [this] { OnClickHintItemButton(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::HintsItem, "HintsItem");
