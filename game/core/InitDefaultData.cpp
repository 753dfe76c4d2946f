/*
 * Ties the first-run settings to the field names they have in the authored data. Each string has
 * to match that data, so renaming a member must leave its string alone.
 */
#include "game/core/InitDefaultData.h"

namespace Assets::Scripts {

void InitDefaultData::Describe(engine::Fields& f) {
    f.Field("GraphicMode", GraphicMode);
    f.Field("FilmGrainEffect", FilmGrainEffect);
    f.Field("ChromaticAberration", ChromaticAberration);
    f.Field("IsOnSkipIntro", IsOnSkipIntro);
    f.Field("Language", Language);
    f.Field("MusicVolume", MusicVolume);
    f.Field("SoundVolume", SoundVolume);
    f.Field("Sensitivity", Sensitivity);
    f.Field("Joystick", Joystick);
    f.Field("LifePoint", LifePoint);
    f.Field("PepperSpray", PepperSpray);
}

}  // namespace Assets::Scripts
