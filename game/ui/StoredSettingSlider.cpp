/*
 * Ties the slider on the same object to one float preference: enabling loads the stored value into
 * the slider, and a change the slider reports is written back unless the key is empty.
 */
#include "game/ui/StoredSettingSlider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::StoredSettingSlider, "StoredSettingSlider");

namespace Assets::Scripts {

float StoredSettingSlider::Read(const std::string& key, float defaultValue) {
    return Prefs::Exist(key) ? Prefs::GetFloat(key) : defaultValue;
}

void StoredSettingSlider::Awake() {
    if (auto* s = GetComponent<engine::Slider>())
        sub_ = s->onValueChanged.AddListener([this](float v) {
            if (!key.empty()) Prefs::SetFloat(key, v);
        });
}

void StoredSettingSlider::OnEnable() {
    // Set without notifying, so that merely showing the default does not store it as if the player
    // had chosen it.
    if (auto* s = GetComponent<engine::Slider>()) s->SetValueWithoutNotify(Read(key, defaultValue));
}

void StoredSettingSlider::Describe(engine::Fields& f) {
    f.Field("key", key);
    f.Field("defaultValue", defaultValue);
}

}  // namespace Assets::Scripts
