#include "game/i18n/UILanguage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UILanguage, "UILanguage");

namespace Assets::Scripts {

void UILanguage::Awake() {
    PopupManager::Awake();
    id = Prefs::GetInt(PlayerPrefsKey::ID_LANGUAGE, 0);
}

void UILanguage::Start() {
    // The toggle group keeps the others exclusive.
    if (id >= 0 && id < static_cast<int>(toggles.size()) && toggles[static_cast<size_t>(id)])
        toggles[static_cast<size_t>(id)]->SetIsOn(true);
}

void UILanguage::Describe(engine::Fields& f) {
    PopupManager::Describe(f);
    f.Field("toggles", toggles);
    f.Field("id", id);
}

}  // namespace Assets::Scripts
