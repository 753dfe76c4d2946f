/*
 * Lets one slider class control either the music or the sound volume. Type selects both the
 * settings key and the mixer parameter; Start restores the slider and applies its level, and
 * SetLevelSound converts a level to decibels, sets the mixer and stores the level.
 */
#include "game/core/SliderSound.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SliderSound, "SliderSound");

namespace Assets::Scripts {

namespace {
const char* KeyFor(SliderSound::SoundType t) {
    switch (t) {
        case SliderSound::SoundType::Music: return PlayerPrefsKey::Current_Music;
        case SliderSound::SoundType::Sound: return PlayerPrefsKey::Current_Sound;
    }
    // Reached for a value outside the enum; the callers then do nothing.
    return nullptr;
}
const char* ParameterFor(SliderSound::SoundType t) {
    switch (t) {
        case SliderSound::SoundType::Music: return "Music";
        case SliderSound::SoundType::Sound: return "Sound";
    }
    return nullptr;
}
}  // namespace

void SliderSound::Start() {
    if (!slider) slider.Reset(GetComponent<engine::Slider>());
    const char* key = KeyFor(Type);
    if (!slider || !key) return;
    slider->SetValue(Prefs::Exist(key) ? Prefs::GetFloat(key) : 0.5f);
    // Applied explicitly so the mixer matches the slider from the start. On a first run this also
    // stores the level.
    SetLevelSound(slider->value());
}

// Expects a linear level: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. The linear value is
// what gets stored, so Start can put it straight back on the slider.
void SliderSound::SetLevelSound(float value) {
    const char* key = KeyFor(Type);
    const char* param = ParameterFor(Type);
    if (!key || !param) return;
    // 0 gives -inf dB, which the mixer takes as silence.
    engine::AudioMixer::Main().SetFloat(param, 20.0f * std::log10(value));
    Prefs::SetFloat(key, value);
}

void SliderSound::Describe(engine::Fields& f) {
    f.Field("audioMixer", audioMixer);
    f.Field("Type", Type);
    f.Field("slider", slider);
    f.Operation("SetLevelSound", [this](float v) { SetLevelSound(v); });
}

}  // namespace Assets::Scripts
