/*
 * Lights and clears the new-hint icon by listening to two static events, one raised by HintManager
 * and one by UIHint. Both handlers write isHasNotify before they touch the icon, so the state is
 * kept even when there is no icon to show.
 */
#include "game/quests/HintShowButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/quests/HintManager.h"
#include "game/quests/UIHint.h"

namespace Assets::Scripts {

void HintShowButton::Awake() {
    SingletonSingle<HintShowButton>::Awake();
    // A duplicate leaves before subscribing, so the events reach just the registered instance.
    if (Instance() != this) return;
    if (!notifyIcon && gameObject()->childCount() > 0) notifyIcon.Reset(gameObject()->GetChild(0));
    newHint_ = HintManager::OnHasNewHint.Subscribe([this](HintManager*) { ShowNewHintIcon(); });
    shown_ = UIHint::OnShowHintUI.Subscribe([this] { DisableNewHintIcon(); });
    if (notifyIcon) notifyIcon->SetActive(isHasNotify);
}

void HintShowButton::OnDestroy() {
    // The events are static and the handlers capture this, so they must be cancelled before the
    // component goes.
    newHint_.Cancel();
    shown_.Cancel();
}

void HintShowButton::ShowNewHintIcon() {
    isHasNotify = true;
    if (notifyIcon) notifyIcon->SetActive(true);
}

void HintShowButton::DisableNewHintIcon() {
    isHasNotify = false;
    if (notifyIcon) notifyIcon->SetActive(false);
}

void HintShowButton::Describe(engine::Fields& f) {
    f.Field("notifyIcon", notifyIcon);
    f.Field("isHasNotify", isHasNotify);
    f.Operation("DisableNewHintIcon", [this] { DisableNewHintIcon(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::HintShowButton, "HintShowButton");
