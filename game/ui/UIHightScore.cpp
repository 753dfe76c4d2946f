#include "game/ui/UIHightScore.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UIHightScore, "UIHightScore");

namespace Assets::Scripts {

// Every opening starts on the Easy board, so the tab shown is the board loaded.
void UIHightScore::OnEnable() {
    if (btnEasyMode && !btnEasyMode->isOn()) btnEasyMode->SetIsOn(true);
}

void UIHightScore::OnClose() {
    gameObject()->SetActive(false);
    OnHidePopup.Invoke(this);
}

void UIHightScore::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("btnEasyMode", btnEasyMode);
}

}  // namespace Assets::Scripts
