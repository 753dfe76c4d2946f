/*
 * Connects a settings slider to the stored look sensitivity: changes are adjusted, stored and
 * passed to the player through the facade.
 */
#include "game/core/SliderSensitivity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "game/core/FacadeHooks.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SliderSensitivity, "SliderSensitivity");

namespace Assets::Scripts {

void SliderSensitivity::Awake() {
    if (!slider) slider.Reset(GetComponent<engine::Slider>());
    if (!slider) return;
    // Listening starts before the restore below, so a change event raised by it also goes through
    // SetSensitivity.
    sub_ = slider->onValueChanged.AddListener([this](float v) { SetSensitivity(v); });
    if (Prefs::Exist(PlayerPrefsKey::Sensitivity)) slider->SetValue(Prefs::GetFloat(PlayerPrefsKey::Sensitivity));
}

void SliderSensitivity::SetSensitivity(float value) {
    // A dead look (0) is never stored.
    if (value == 0) value = 0.1f;
    // Only an exact 0 is replaced: 0 is stored as 0.1, but 0.05 stays 0.05. The slider itself is
    // not moved.
    Prefs::SetFloat(PlayerPrefsKey::Sensitivity, value);
    FacadeHooks::SetPlayerSensitivity(value);
}

void SliderSensitivity::Describe(engine::Fields& f) {
    f.Field("slider", slider);
    f.Operation("SetSensitivity", [this](float v) { SetSensitivity(v); });
}

}  // namespace Assets::Scripts
