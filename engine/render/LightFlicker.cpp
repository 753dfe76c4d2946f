/*
 * Each Update eases the light's intensity from one random target to the next, dims it during a
 * drop-out, then copies the result to the bulb's emission. Awake must run first, since without the
 * light it finds Update does nothing.
 */
#include "engine/render/LightFlicker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::LightFlicker, "LightFlicker");

void LightFlicker::Awake() {
    light_ = Ref<Light>(gameObject()->GetComponent<Light>());
    from_ = to_ = maxIntensity;
}

void LightFlicker::Update() {
    if (!light_) return;
    const float dt = Time::deltaTime;
    auto u = [&] { return static_cast<float>(rng_.NextDouble()); };
    t_ += dt * speed;
    if (t_ >= 1) {
        // Progress starts at 1, so the first Update already picks a target. Restarting at 0 from
        // the old target avoids a jump.
        t_ = 0;
        from_ = to_;
        to_ = Mathf::Lerp(minIntensity, maxIntensity, u());
    }
    // Scaled by frame time: 0.15 per second over 0.02 s is a 0.003 chance.
    if (dropout_ > 0) dropout_ -= dt;
    else if (u() < dropoutChance * dt) dropout_ = dropoutLength;
    float k = dropout_ > 0 ? 0.1f : 1.0f;
    float intensity = Mathf::Lerp(from_, to_, Mathf::SmoothStep(0, 1, t_)) * k;
    light_->intensity = intensity;
    if (bulb) {
        // Intensity 0.7 of 1.4 gives glow 0.5; a maximum of zero gives 0 instead of dividing.
        float glow = maxIntensity > 0 ? intensity / maxIntensity : 0;
        Material& m = bulb->material();
        m.emission = true;
        m.SetColor(Material::kEmissionColor, Color(bulbEmission.r * glow, bulbEmission.g * glow, bulbEmission.b * glow, 1));
    }
}

void LightFlicker::Describe(Fields& f) {
    f.Field("minIntensity", minIntensity);
    f.Field("maxIntensity", maxIntensity);
    f.Field("speed", speed);
    f.Field("dropoutChance", dropoutChance);
    f.Field("dropoutLength", dropoutLength);
    f.Field("bulb", bulb);
    f.Field("bulbEmission", bulbEmission);
}

}  // namespace engine
