#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine {

// One effect override of a profile. `active` switches the override on or off
// without removing it (the settings screen's effect switches use it).
struct PostProcessEffectSettings {
    bool active = true;
    float intensity = 0;
    void Describe(Fields& f) {
        f.Field("active", active);
        f.Field("intensity", intensity);
    }
};

struct FilmGrain : PostProcessEffectSettings {
    float size = 1;  // grain size
    void Describe(Fields& f) {
        PostProcessEffectSettings::Describe(f);
        f.Field("size", size);
    }
};

struct ChromaticAberration : PostProcessEffectSettings {};

struct Vignette : PostProcessEffectSettings {
    Color color{0, 0, 0, 1};
    float smoothness = 0.2f;
    void Describe(Fields& f) {
        PostProcessEffectSettings::Describe(f);
        f.Field("color", color);
        f.Field("smoothness", smoothness);
    }
};

// The overrides a volume applies; an absent override leaves the effect alone.
// JSON: {"filmGrain": {"active": true, "intensity": 0.4}, "chromaticAberration": {...}, "vignette": {...}}
struct PostProcessProfile {
    std::shared_ptr<FilmGrain> filmGrain;
    std::shared_ptr<ChromaticAberration> chromaticAberration;
    std::shared_ptr<Vignette> vignette;

    // The override of that kind, or null when the profile holds none.
    template <class T>
    T* TryGetSettings() const {
        if constexpr (std::is_same_v<T, FilmGrain>) return filmGrain.get();
        else if constexpr (std::is_same_v<T, ChromaticAberration>) return chromaticAberration.get();
        else if constexpr (std::is_same_v<T, Vignette>) return vignette.get();
        else return nullptr;
    }
    template <class T>
    bool HasSettings() const { return TryGetSettings<T>() != nullptr; }

    void Describe(Fields& f) {
        f.Field("filmGrain", filmGrain);
        f.Field("chromaticAberration", chromaticAberration);
        f.Field("vignette", vignette);
    }
};

// A post-processing volume: its profile blended in by weight (global volumes
// everywhere, local ones inside their collider; the renderer decides).
class PostProcessVolume : public Component {
public:
    bool isGlobal = true;
    float weight = 1;
    float priority = 0;
    std::shared_ptr<PostProcessProfile> profile = std::make_shared<PostProcessProfile>();

    void Describe(Fields& f) override;
};

}  // namespace engine
