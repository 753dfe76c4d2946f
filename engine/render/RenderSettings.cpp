/*
 * Exposes a scene's ambient light and fog as named fields, and finds the component whose values
 * RenderSystem::BuildFrame copies into the frame.
 */
#include "engine/render/RenderSettings.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Lookup.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::RenderSettings, "RenderSettings");

RenderSettings* RenderSettings::Active() {
    for (auto* s : FindObjectsOfType<RenderSettings>())
        if (s->isActiveAndEnabled()) return s;
    // Callers must handle null: BuildFrame then uses its own dim ambient colour and leaves fog
    // off.
    return nullptr;
}

void RenderSettings::Describe(Fields& f) {
    f.Field("ambientLight", ambientLight);
    f.Field("fog", fog);
    f.Property(
        "fogMode",
        [this] {
            return std::string(fogMode == FogMode::Linear ? "Linear"
                               : fogMode == FogMode::Exponential ? "Exponential" : "ExponentialSquared");
        },
        [this](const std::string& s) {
            // The match is exact, so "linear" throws; nothing is assigned on that path and the
            // previous mode stays. These names must equal the getter's, or a saved mode could not
            // be read back.
            if (s == "Linear") fogMode = FogMode::Linear;
            else if (s == "Exponential") fogMode = FogMode::Exponential;
            else if (s == "ExponentialSquared") fogMode = FogMode::ExponentialSquared;
            else throw std::runtime_error("unknown fog mode '" + s + "' (Linear, Exponential, ExponentialSquared)");
        });
    f.Field("fogColor", fogColor);
    f.Field("fogDensity", fogDensity);
    f.Field("fogStartDistance", fogStartDistance);
    f.Field("fogEndDistance", fogEndDistance);
}

}  // namespace engine
