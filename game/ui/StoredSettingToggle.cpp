/*
 * Ties the toggle on the same object to one integer preference: enabling loads it into the toggle,
 * and a reported change is written back unless the key is empty.
 */
#include "game/ui/StoredSettingToggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::StoredSettingToggle, "StoredSettingToggle");

namespace Assets::Scripts {

bool StoredSettingToggle::Read(const std::string& key, bool defaultValue) {
    // The default goes in as an integer too, so it takes the same way back to bool as a stored
    // value.
    return Prefs::IntToBool(Prefs::GetInt(key, Prefs::BoolToInt(defaultValue)));
}

void StoredSettingToggle::Awake() {
    if (auto* t = GetComponent<engine::Toggle>())
        sub_ = t->onValueChanged.AddListener([this](bool on) {
            if (!key.empty()) Prefs::SetInt(key, Prefs::BoolToInt(on));
        });
}

void StoredSettingToggle::OnEnable() {
    if (auto* t = GetComponent<engine::Toggle>()) t->SetIsOnWithoutNotify(Read(key, defaultValue));
}

void StoredSettingToggle::Describe(engine::Fields& f) {
    f.Field("key", key);
    f.Field("defaultValue", defaultValue);
}

}  // namespace Assets::Scripts
