/*
 * Fills one detail block from its model and wires its two buttons. Init looks up the texts by key
 * and decides from the quest's state which parts are visible. One button leads to UIHint, which
 * opens the block's quest, the other to LocationView, followed by a return to play. Both act on
 * the questID stored by the last Init, so a block must be filled before its buttons mean anything.
 */
#include "game/quests/InfoItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/i18n/LanguageManager.h"
#include "game/quests/HintManager.h"
#include "game/quests/LocationView.h"
#include "game/quests/UIHint.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

namespace {
// Ignores an empty reference and leaves an object alone when it is already in the wanted state.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
void ShowText(const engine::Ref<engine::Text>& t, bool on) {
    if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}
}  // namespace

void InfoItem::Awake() {
    // The reference is to a GameObject, so the Button is looked up on it; if either is absent,
    // nothing is subscribed and the rest still works.
    if (showLocationBtn)
        if (auto* b = showLocationBtn->GetComponent<engine::Button>())
            location_ = b->onClick.AddListener([this] { ShowLocationHint(); });
    if (listBtn)
        if (auto* b = listBtn->GetComponent<engine::Button>()) open_ = b->onClick.AddListener([this] { OpenHint(); });
}

void InfoItem::Init(const HintItemDetailModel* block) {
    // With no model the block keeps its former content and questID.
    if (!block) return;
    const LanguageManager& lm = LanguageManager::Instance();
    questID = block->QuestID;
    if (itemTitle) itemTitle->text = lm.GetResourceByKey(block->DescriptionItem);
    ShowText(itemTitle, true);
    Show(itemBox, true);
    Show(listBtn, true);
    if (checkImage) checkImage->SetEnabled(false);
    HintManager* m = HintManager::Instance();
    // A completed quest hides the title, the box and the open button, then stops before any hint
    // text is looked up. Without a HintManager the quest counts as not complete and the full block
    // is shown.
    if (m && m->CheckQuestComplete(questID)) {
        Show(itemBox, false);
        Show(listBtn, false);
        ShowText(itemTitle, false);
        return;
    }
    ShowText(itemTitle, true);
    Show(itemBox, true);
    Show(listBtn, true);
    Show(showLocationBtn, true);
    if (checkImage) checkImage->SetEnabled(true);
    if (itemHintContent) itemHintContent->text = lm.GetResourceByKey(block->HintContentItem);
    // The chosen hint is already open: only its related hints offer to open.
    if (uiHint && uiHint->SelectingShowAdID() == questID) Show(listBtn, false);
}

void InfoItem::ShowLocationHint() { ShowLocationOf(questID); }

// Static, so it works without a block; questID here is the argument, not the member. The game
// resumes even if there is no LocationView or the quest has no object to point at.
void InfoItem::ShowLocationOf(int questID) {
    if (LocationView* v = LocationView::Instance()) v->ShowHint(questID);
    if (UIManager* ui = UIManager::Instance()) ui->ResumeGame();
}

void InfoItem::OpenHint() {
    if (uiHint) uiHint->HintItemButtonClick(questID);
}

void InfoItem::Describe(engine::Fields& f) {
    f.Field("uiHint", uiHint);
    f.Field("questID", questID);
    f.Field("itemTitle", itemTitle);
    f.Field("itemHintContent", itemHintContent);
    f.Field("itemBox", itemBox);
    f.Field("listBtn", listBtn);
    f.Field("showLocationBtn", showLocationBtn);
    f.Field("checkImage", checkImage);
    f.Operation("ShowLocationHint", [this] { ShowLocationHint(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::InfoItem, "InfoItem");
