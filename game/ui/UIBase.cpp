/*
 * Gives popup screens a shared close path: the close button calls the virtual OnClose, which here
 * deactivates the screen's object.
 */
#include "game/ui/UIBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UIBase, "UIBase");

namespace Assets::Scripts {

// A derived screen that overrides Awake has to call this one, or its close button stays unwired.
void UIBase::Awake() {
    // Dispatched virtually, so a screen's own close runs.
    if (btnClose) closeSub_ = btnClose->onClick.AddListener([this] { OnClose(); });
}

void UIBase::OnClose() { gameObject()->SetActive(false); }

void UIBase::Describe(engine::Fields& f) {
    f.Field("btnClose", btnClose);
    f.Operation("OnClose", [this] { OnClose(); });
}

}  // namespace Assets::Scripts
