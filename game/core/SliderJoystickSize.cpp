/*
 * Connects a settings slider to the stored joystick size. Awake restores the stored value, Start
 * begins listening, and from then on each change is stored and passed to the HUD through the
 * facade.
 */
#include "game/core/SliderJoystickSize.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "game/core/FacadeHooks.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SliderJoystickSize, "SliderJoystickSize");

namespace Assets::Scripts {

void SliderJoystickSize::Awake() {
    if (!slider) slider.Reset(GetComponent<engine::Slider>());
    // Restored before Start adds the listener, so this does not write the value back. With nothing
    // stored the slider keeps its authored value.
    if (slider && Prefs::Exist(PlayerPrefsKey::JoystickSize)) slider->SetValue(Prefs::GetFloat(PlayerPrefsKey::JoystickSize));
}

void SliderJoystickSize::Start() {
    if (slider) sub_ = slider->onValueChanged.AddListener([this](float v) { SetJoystickSize(v); });
}

void SliderJoystickSize::SetJoystickSize(float value) {
    Prefs::SetFloat(PlayerPrefsKey::JoystickSize, value);
    FacadeHooks::SetJoystickSize(value);  // play scenes only: scales the HUD joysticks
}

void SliderJoystickSize::Describe(engine::Fields& f) {
    f.Field("slider", slider);
    f.Operation("SetJoystickSize", [this](float v) { SetJoystickSize(v); });
}

}  // namespace Assets::Scripts
