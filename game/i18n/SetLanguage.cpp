/*
 * Switches to the button's language if it exists, saves it and tells listeners, then stores the
 * button's index.
 */
#include "game/i18n/SetLanguage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/i18n/Localization.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SetLanguage, "SetLanguage");

namespace Assets::Scripts {

engine::Event<SetLanguage*>& SetLanguage::OnSetCurrentLanguage() {
    // Built on the first call, so subscribers can use it whatever the order of static
    // initialisation.
    static engine::Event<SetLanguage*> e;
    return e;
}

void SetLanguage::ApplyLanguage(int id) {
    if (engine::Localization::HasLanguage(_Language)) {
        engine::Localization::SetCurrentLanguage(_Language);
        // Must follow the switch, so that labels are refreshed in the new language.
        engine::Localization::LocalizeAll();
        Prefs::SetCurrentLanguage(_Language);
        OnSetCurrentLanguage().Invoke(this);
    }
    // Stored even when the language is unknown, so the screen shows the choice.
    Prefs::SetInt(PlayerPrefsKey::ID_LANGUAGE, id);
}

void SetLanguage::Describe(engine::Fields& f) {
    f.Field("_Language", _Language);
    f.Operation("ApplyLanguage", [this](int id) { ApplyLanguage(id); });
}

}  // namespace Assets::Scripts
