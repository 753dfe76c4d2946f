/*
 * Blends the enabled volumes into one PostEffects for a camera position. Evaluate asks InfluenceAt
 * for each volume's weight and mixes in the overrides that are present and active, lowest priority
 * first. The Describe methods expose the settings as named fields, where an absent override reads
 * as null.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::PostProcessVolume, "PostProcessVolume");

void FilmGrain::Describe(Fields& f) {
    f.Field("active", active);
    f.Field("intensity", intensity);
    f.Field("size", size);
}
void ChromaticAberration::Describe(Fields& f) {
    f.Field("active", active);
    f.Field("intensity", intensity);
}
void Vignette::Describe(Fields& f) {
    f.Field("active", active);
    f.Field("intensity", intensity);
    f.Field("smoothness", smoothness);
    f.Field("color", color);
}

namespace {
// An optional override as a field: null when absent; giving it a value adds it.
template <class T>
void OptionalField(Fields& f, const char* name, std::optional<T>& slot) {
    // Both lambdas hold slot by reference, so the profile must outlive any use of the property.
    f.Property(
        name,
        [&slot] {
            if (!slot) return Value();
            EncodeContext ctx;
            return EncodeDescribed(*slot, ctx);
        },
        [&slot](const Value& v) {
            if (v.IsNull()) {
                slot.reset();
                return;
            }
            // Decoding starts from the current override, or from T's defaults when there is none,
            // and slot is assigned only after it returns.
            T t = slot.value_or(T{});
            DecodeContext ctx;
            DecodeDescribed(v, t, ctx);
            slot = t;
        });
}
}  // namespace

void PostProcessProfile::Describe(Fields& f) {
    OptionalField(f, "filmGrain", filmGrain);
    OptionalField(f, "chromaticAberration", chromaticAberration);
    OptionalField(f, "vignette", vignette);
}

float PostProcessVolume::InfluenceAt(const Vector3& cam) const {
    float w = Mathf::Clamp01(weight);
    if (isGlobal) return w;
    Vector3 local = transform()->InverseTransformPoint(cam);
    Vector3 half = size * 0.5f;
    // Distance beyond the box face on each axis, zero within it. With size 1, a local position of
    // (2.5, 0, 0) gives (2, 0, 0); with blendDistance 4 and weight 1 the influence is 1 - 2/4 =
    // 0.5.
    Vector3 out{Mathf::Max(0.0f, Mathf::Abs(local.x) - half.x), Mathf::Max(0.0f, Mathf::Abs(local.y) - half.y),
                Mathf::Max(0.0f, Mathf::Abs(local.z) - half.z)};
    float d = out.magnitude();
    // Tested before blendDistance, so a camera inside the box gets the full weight even when there
    // is no fade.
    if (d <= 0) return w;
    if (blendDistance <= 0 || d >= blendDistance) return 0;
    return w * (1.0f - d / blendDistance);
}

PostEffects PostProcessVolume::Evaluate(const Vector3& cam) {
    auto volumes = FindObjectsOfType<PostProcessVolume>();
    // Later volumes are blended over earlier ones, so the highest priority has the last word; ties
    // keep the order they were found in. Grain 0.5 at full weight, then 0.1 at weight 0.5, ends at
    // 0.3.
    std::stable_sort(volumes.begin(), volumes.end(), [](auto* a, auto* b) { return a->priority < b->priority; });
    PostEffects fx;
    for (PostProcessVolume* v : volumes) {
        if (!v->isActiveAndEnabled()) continue;
        float w = v->InfluenceAt(cam);
        if (w <= 0) continue;
        auto& p = v->profile;
        if (p.filmGrain && p.filmGrain->active) fx.grain = Mathf::Lerp(fx.grain, Mathf::Clamp01(p.filmGrain->intensity), w);
        if (p.chromaticAberration && p.chromaticAberration->active)
            fx.chromatic = Mathf::Lerp(fx.chromatic, Mathf::Clamp01(p.chromaticAberration->intensity), w);
        if (p.vignette && p.vignette->active) {
            fx.vignette = Mathf::Lerp(fx.vignette, Mathf::Clamp01(p.vignette->intensity), w);
            fx.vignetteSmoothness = Mathf::Lerp(fx.vignetteSmoothness, Mathf::Clamp01(p.vignette->smoothness), w);
            fx.vignetteColor = Color::Lerp(fx.vignetteColor, p.vignette->color, w);
        }
    }
    return fx;
}

void PostProcessVolume::Describe(Fields& f) {
    f.Field("isGlobal", isGlobal);
    f.Field("weight", weight);
    f.Field("priority", priority);
    f.Field("blendDistance", blendDistance);
    f.Field("size", size);
    f.Field("profile", profile);
}

}  // namespace engine
