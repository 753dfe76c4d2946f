/*
 * Turns the hint screen's static events into calls on the model and passes the answers back to the
 * screen. The subscriptions made in Start lead either to a list view or to one chosen hint. Each
 * path looks up the model first and does nothing while the model or the screen is missing.
 */
#include "game/quests/HintDataController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Lookup.h"
#include "game/quests/HintDataModel.h"
#include "game/quests/HintManager.h"
#include "game/quests/UIHint.h"

namespace Assets::Scripts {

// The model reloads itself when a scene has loaded and adds rows as hints unlock
// (it subscribes on its own), so the controller only answers the screen.
HintDataModel* HintDataController::Model() {
    // Searched again on each call while the reference is empty; the first result is then kept.
    if (!hintDataModel) {
        auto all = engine::FindObjectsOfType<HintDataModel>(true);
        if (!all.empty()) hintDataModel.Reset(all.front());
    }
    return hintDataModel.Get();
}

void HintDataController::Start() {
    shown_ = UIHint::OnShowHintUI.Subscribe([this] { ShowListOfLastKind(); });
    items_ = UIHint::OnShowItemsButtonClick.Subscribe([this] {
        if (HintDataModel* m = Model(); m && uiHint) uiHint->ViewScrollListHintItem(m->GetListHintItemModelForShow());
    });
    puzzles_ = UIHint::OnShowPuzzeButtonClick.Subscribe([this] {
        if (HintDataModel* m = Model(); m && uiHint) uiHint->ViewScrollListHintItem(m->GetListHintPuzzeModelForShow());
    });
    chosen_ = UIHint::OnHintItemButtonClick.Subscribe([this](int id) { ChooseHint(id); });
}

void HintDataController::OnDestroy() {
    shown_.Cancel();
    items_.Cancel();
    puzzles_.Cancel();
    chosen_.Cancel();
}

void HintDataController::ShowListOfLastKind() {
    HintDataModel* m = Model();
    if (!m || !uiHint) return;
    auto e = m->dictHintItem.find(m->LastInteractedQuestID());
    // Id 0, the value before any unlock, has no entry because the manager drops such entries, so
    // the items list is shown.
    const bool items = e == m->dictHintItem.end() || e->second.isItem;
    uiHint->ViewScrollListHintItem(items ? m->GetListHintItemModelForShow() : m->GetListHintPuzzeModelForShow());
}

void HintDataController::ChooseHint(int questID) {
    HintDataModel* m = Model();
    // An id without a detail block is neither shown nor marked read.
    if (!m || !uiHint || !m->dictHintItemDetailModel.count(questID)) return;
    uiHint->ShowHintInfo(m->GetHintItemDetailModel(questID), m->GetListHintItemDetailModelForShow(questID));
    // Comes after ShowHintInfo, so the model's changed handlers run once the view call has
    // returned.
    m->SetReadedHintItem(questID);
}

void HintDataController::Describe(engine::Fields& f) {
    f.Field("hintDataModel", hintDataModel);
    f.Field("uiHint", uiHint);
    f.Operation("ChooseHint", [this](int id) { ChooseHint(id); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::HintDataController, "HintDataController");
