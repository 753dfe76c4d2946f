#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace Assets::Scripts {

// A volume slider: sets the mixer's exposed "Music" or "Sound" parameter in decibels.
class SliderSound : public engine::Component {
public:
    enum class SoundType { Music = 0, Sound = 1 };

    std::string audioMixer;  // the game's mixer; one exists, the name is informative
    SoundType Type = SoundType::Music;
    engine::Ref<engine::Slider> slider;  // the slider on this object when not set

    void Start() override;
    // Bound to the slider's value change in the scene.
    void SetLevelSound(float value);
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
