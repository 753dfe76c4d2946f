#pragma once
#include <optional>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Screen effects a volume can hold. An override that is present but not active
// contributes nothing.
struct FilmGrain {
    bool active = true;
    float intensity = 0.3f;  // 0..1
    float size = 1.0f;       // grain size
    void Describe(Fields& f);
};
struct ChromaticAberration {
    bool active = true;
    float intensity = 0.3f;  // 0..1
    void Describe(Fields& f);
};
struct Vignette {
    bool active = true;
    float intensity = 0.35f;  // 0..1
    float smoothness = 0.4f;  // 0..1
    Color color = Color::black();
    void Describe(Fields& f);
};

// The overrides a volume carries; each one is there only when the scene gave it.
struct PostProcessProfile {
    std::optional<FilmGrain> filmGrain;
    std::optional<ChromaticAberration> chromaticAberration;
    std::optional<Vignette> vignette;
    FilmGrain* TryGetFilmGrain() { return filmGrain ? &*filmGrain : nullptr; }
    ChromaticAberration* TryGetChromaticAberration() { return chromaticAberration ? &*chromaticAberration : nullptr; }
    Vignette* TryGetVignette() { return vignette ? &*vignette : nullptr; }
    // The override of that kind, or null when the profile holds none.
    template <class T>
    T* TryGetSettings() {
        if constexpr (std::is_same_v<T, FilmGrain>) return TryGetFilmGrain();
        else if constexpr (std::is_same_v<T, ChromaticAberration>) return TryGetChromaticAberration();
        else if constexpr (std::is_same_v<T, Vignette>) return TryGetVignette();
        else return nullptr;
    }
    void Describe(Fields& f);
};

// The effect values the camera ends up with after every volume is blended in.
struct PostEffects {
    float grain = 0;
    float chromatic = 0;
    float vignette = 0;
    float vignetteSmoothness = 0.4f;
    Color vignetteColor = Color::black();
    bool any() const { return grain > 0 || chromatic > 0 || vignette > 0; }
};

// Blends its profile into the picture with `weight`: everywhere when global, else
// inside a box of `size` around the object, fading over `blendDistance` outside it.
class PostProcessVolume : public Component {
public:
    bool isGlobal = true;
    float weight = 1.0f;
    float priority = 0;
    float blendDistance = 0;
    Vector3 size{1, 1, 1};
    PostProcessProfile profile;

    // 0..1: how much of this volume applies at a camera position.
    float InfluenceAt(const Vector3& cameraPosition) const;
    // Every enabled volume of the loaded scenes, by priority.
    static PostEffects Evaluate(const Vector3& cameraPosition);

    void Describe(Fields& f) override;
};

}  // namespace engine
