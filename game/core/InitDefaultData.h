#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace Assets::Scripts {

// First-run values of the settings (content/config/InitDefaultData.json).
class InitDefaultData {
public:
    static constexpr const char* kAssetType = "InitDefaultData";

    int GraphicMode = 0;
    int FilmGrainEffect = 0;
    int ChromaticAberration = 0;
    int IsOnSkipIntro = 0;
    std::string Language;  // not used: the language comes from the device
    float MusicVolume = 0.5f;
    float SoundVolume = 0.5f;
    float Sensitivity = 1.0f;
    float Joystick = 1.0f;
    int LifePoint = 0;
    int PepperSpray = 0;

    void Describe(engine::Fields& f);
};

}  // namespace Assets::Scripts
