#include "game/i18n/UILanguage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Toggle.h"
#include "game/i18n/SetLanguage.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UILanguage, "UILanguage");

namespace Assets::Scripts {

void UILanguage::Awake() {
    PopupManager::Awake();
    id = Prefs::GetInt(PlayerPrefsKey::ID_LANGUAGE, 0);
}

void UILanguage::Start() {
    // With no button stored yet (the language came from the system or an older store),
    // the tick goes to the language in use rather than the first button.
    if (!Prefs::Exist(PlayerPrefsKey::ID_LANGUAGE)) {
        const std::string current = engine::Localization::CurrentLanguage();
        for (size_t i = 0; i < toggles.size(); ++i) {
            engine::Toggle* t = toggles[i].Get();
            engine::Transform* button = t ? t->transform()->parent() : nullptr;
            auto* set = button ? button->gameObject()->GetComponent<SetLanguage>() : nullptr;
            if (set && set->_Language == current) id = static_cast<int>(i);
        }
    }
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
