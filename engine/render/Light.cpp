/*
 * Enabled lights sit in EnabledList<Light>, entered and left through the enable and disable hooks.
 * Describe hands the settings to Fields, with the type going out and coming back as a word.
 */
#include "engine/render/Light.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/EnabledList.h"

namespace engine {

void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }

WM_REGISTER_COMPONENT(engine::Light, "Light");

const char* Light::TypeName(LightType t) {
    switch (t) {
        case LightType::Spot: return "Spot";
        case LightType::Directional: return "Directional";
        case LightType::Point: return "Point";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Point";
}

void Light::Describe(Fields& f) {
    f.Property(
        "type", [this] { return std::string(TypeName(type)); },
        [this](const std::string& s) {
            // These spellings must match TypeName; case counts, so "spot" throws and leaves type
            // unchanged.
            if (s == "Spot") type = LightType::Spot;
            else if (s == "Directional") type = LightType::Directional;
            else if (s == "Point") type = LightType::Point;
            else throw std::runtime_error("unknown light type '" + s + "' (Point, Spot, Directional)");
        });
    f.Field("color", color);
    f.Field("intensity", intensity);
    f.Field("shadows", shadows);
    f.Field("range", range);
    f.Field("spotAngle", spotAngle);
}

}  // namespace engine
