#include "game/ui/Auththentic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/i18n/I18nExtension.h"
#include "game/services/GameServicesManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::Auththentic, "Auththentic");

namespace Assets::Scripts {

void Auththentic::Refresh() {
    const bool signedIn = GameServicesManager::Instance().IsInitialised();
    shown_ = signedIn ? 1 : 0;
    if (txtConnect) txtConnect->gameObject()->SetActive(!signedIn);
    if (txtSave) txtSave->gameObject()->SetActive(!signedIn);
    // The first text below the label's own object is the button's caption.
    for (engine::Text* t : GetComponentsInChildren<engine::Text>(true)) {
        if (t == txtConnect.Get() || t == txtSave.Get()) continue;
        t->SetText(I18nExtension::GetTextI18n(signedIn ? "SignOut" : "Connect"));
        break;
    }
}

void Auththentic::Start() { Refresh(); }

// Signing in and out finish later; the label follows as soon as they do.
void Auththentic::Update() {
    if (GameServicesManager::Instance().IsInitialised() != (shown_ == 1)) Refresh();
}

void Auththentic::OnApplicationFocus(bool focused) {
    if (focused) Refresh();
}

void Auththentic::Describe(engine::Fields& f) {
    f.Field("txtSave", txtSave);
    f.Field("txtConnect", txtConnect);
    f.Operation("Refresh", [this] { Refresh(); });
}

}  // namespace Assets::Scripts
