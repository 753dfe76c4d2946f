/*
 * Scales the colours of the renderers below an object, first as a steady pulse and then as one
 * flare and fade. Awake records the starting colours, and later frames compute from those, so the
 * scaling never builds up. isFading passes control from Update to the Fade coroutine, which
 * switches the object off at its end.
 */
#include "game/world/puzzles/seals/SealFade.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

namespace Assets::Scripts::Seals {

namespace {
engine::Color Scaled(const engine::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

void SealFade::Awake() {
    looks_.clear();
    // The argument true asks for inactive children too, so parts shown later still have recorded
    // colours.
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true)) {
        engine::Material& m = r->material();
        looks_.push_back(
            {engine::Ref<engine::Renderer>(r), m.mainColor(), m.GetColor(engine::Material::kEmissionColor)});
    }
}

void SealFade::Apply(float mainScale, float emissionScale) {
    for (auto& l : looks_) {
        engine::Renderer* r = l.renderer.Get();
        if (!r) continue;
        engine::Material& m = r->material();
        m.SetColor(engine::Material::kMainColor, Scaled(l.main, mainScale));
        if (m.emission) m.SetColor(engine::Material::kEmissionColor, Scaled(l.emission, emissionScale));
    }
}

void SealFade::Update() {
    if (isFading || glowAmount <= 0) return;
    // The sine runs from -1 to 1, so a glowAmount of 0.35 moves the emission between 0.65 and 1.35
    // of its recorded colour.
    Apply(1, 1 + glowAmount * std::sin(engine::Time::time * glowSpeed));
}

void SealFade::FadeOut() {
    // A second call would start a second coroutine writing the same colours.
    if (isFading) return;
    isFading = true;
    StartCoroutine(Fade());
}

engine::Routine SealFade::Fade() {
    // A zero or negative fadeTime becomes a very short one, which keeps the divisions by flare and
    // by total - flare away from zero.
    const float total = fadeTime > 0 ? fadeTime : 0.01f;
    const float flare = total * 0.25f;
    float t = 0;
    while (t < total) {
        if (t < flare) {
            Apply(1, 1 + 2.5f * (t / flare));
        } else {
            const float k = 1 - engine::Mathf::Clamp01((t - flare) / (total - flare));
            // Starts at 3.5 because the flare ends at 1 + 2.5, so there is no jump. With fadeTime
            // 1.5 the flare ends at 0.375 s; at 0.9375 s k is 0.5 and the emission scale 1.75.
            Apply(k, 3.5f * k);
        }
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime;
    }
    Apply(0, 0);
    gameObject()->SetActive(false);
}

void SealFade::Describe(engine::Fields& f) {
    f.Field("glowSpeed", glowSpeed);
    f.Field("glowAmount", glowAmount);
    f.Field("fadeTime", fadeTime);
    f.Field("isFading", isFading);
    f.Operation("FadeOut", [this] { FadeOut(); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::SealFade, "SealFade");
