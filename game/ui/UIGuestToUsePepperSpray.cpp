/*
 * Runs the short countdown in which the player can use the pepper spray. Enabling starts the
 * CountDown coroutine; either it runs out and raises OnContinuesSlapCutScene, or UsePepperSpray
 * stops it and asks for the spray cutscene. Both ends hide the prompt and put countDown back to
 * its full time for the next opening.
 */
#include "game/ui/UIGuestToUsePepperSpray.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/SceneLookup.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace Assets::Scripts {

void UIGuestToUsePepperSpray::Awake() {
    countDown = timeToCountDown;
    ShowCount();
}

void UIGuestToUsePepperSpray::ShowCount() {
    // The cast drops the fraction, so 3.5 is shown as 3.
    if (txtCountDown) txtCountDown->text = std::to_string(static_cast<int>(countDown));
}

void UIGuestToUsePepperSpray::RefreshSpray() {
    if (!PlayerController::Instance() || !sprayTxt) return;
    sprayTxt->text = std::to_string(
        static_cast<int>(SceneLookup::Number(SceneLookup::FindByTypeName("GameOptionsManager"), "pepperSprayCount", 0)));
}

void UIGuestToUsePepperSpray::OnEnable() {
    RefreshSpray();
    isCountDown = true;
    routine_ = StartCoroutine(CountDown());
}

void UIGuestToUsePepperSpray::OnDisable() { isCountDown = false; }

engine::Routine UIGuestToUsePepperSpray::CountDown() {
    for (;;) {
        // Counts down before the first wait: from 4 the text shows 3, 2, 1 and 0, so three
        // one-second waits pass before the prompt ends.
        countDown -= 1;
        ShowCount();
        if (countDown <= 0) {
            gameObject()->SetActive(false);
            OnContinuesSlapCutScene.Invoke();
            countDown = timeToCountDown;
            co_return;
        }
        co_await engine::WaitForSeconds(1.0f);
    }
}

void UIGuestToUsePepperSpray::UsePepperSpray() {
    countDown = timeToCountDown;
    // Stopped first, so the countdown cannot still raise the continue event after the spray was
    // used.
    if (routine_) StopCoroutine(routine_);
    gameObject()->SetActive(false);
    engine::Component* cuts = SceneLookup::FindByTypeName("CutSceneManager");
    SceneLookup::Call(cuts, "EndingCutScenePreAttack");
    SceneLookup::Call(cuts, "PlayCutSceneUsePepperSpray");
    SceneLookup::Call(SceneLookup::FindByTypeName("GameOptionsManager"), "UsePepperSprayInventory", {engine::Value(1)});
    // Both displays are refreshed after the inventory call, so they read the count it leaves.
    if (UIManager* ui = UIManager::Instance()) ui->RefreshSprayInventory();
    RefreshSpray();
}

void UIGuestToUsePepperSpray::Describe(engine::Fields& f) {
    f.Field("countDown", countDown);
    f.Field("timeToCountDown", timeToCountDown);
    f.Field("isCountDown", isCountDown);
    f.Field("txtCountDown", txtCountDown);
    f.Field("sprayTxt", sprayTxt);
    f.Operation("UsePepperSpray", [this] { UsePepperSpray(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::UIGuestToUsePepperSpray, "UIGuestToUsePepperSpray");
