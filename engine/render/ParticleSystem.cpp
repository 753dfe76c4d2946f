/*
 * Spawns, moves and retires particles on the CPU. Update passes the frame time to Simulate, which
 * ages and compacts the live particles first and emits new ones last, so a particle emitted there
 * is not moved until the next step. Play and Stop switch emission alone: particles already in the
 * air live on unless they are cleared.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/EnabledList.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::ParticleSystem, "ParticleSystem");

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { EnabledList<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { EnabledList<ParticleSystem>::Remove(this); }

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rot = t->rotation();
    // The cap is tested per particle, so a request that would pass maxParticles is cut short and
    // the rest is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        auto u = [&] { return static_cast<float>(rng_.NextDouble()); };
        Vector3 offset{u() * 2 - 1, u() * 2 - 1, u() * 2 - 1};
        // Points of the cube outside the unit sphere are pulled onto its surface, so shapeRadius
        // bounds the distance from the origin.
        if (offset.sqrMagnitude() > 1) offset = offset.normalized();
        // A direction inside the cone: tilt forward by up to spreadAngle, any way round.
        float tilt = spreadAngle * u() * Mathf::Deg2Rad, spin = u() * Mathf::PI * 2;
        Vector3 local{std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin), std::cos(tilt)};
        Particle p;
        p.position = origin + offset * shapeRadius;
        p.velocity = (rot * local) * startSpeed;
        // A startLifetime of 2 gives 1.5 to 2.5 seconds. The floor keeps the divisor in Simulate
        // positive.
        p.lifetime = Mathf::Max(0.01f, startLifetime * (0.75f + 0.5f * u()));
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.size = Mathf::Lerp(startSize, endSize, p.age / p.lifetime);
        // Survivors slide down over expired entries in their old order; w never passes i, so no
        // unread particle is overwritten.
        particles_[w++] = p;
    }
    particles_.resize(w);
    if (!playing_) return;
    elapsed_ += dt;
    if (!loop && elapsed_ >= duration) {
        playing_ = false;
        return;
    }
    // Fractions carry over: at 10 per second and steps of 0.016 s the debt reaches 1.12 on the
    // seventh step, emits one particle and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Describe(Fields& f) {
    f.Field("playOnAwake", playOnAwake);
    f.Field("loop", loop);
    f.Field("duration", duration);
    f.Field("emissionRate", emissionRate);
    f.Field("maxParticles", maxParticles);
    f.Field("startLifetime", startLifetime);
    f.Field("startSpeed", startSpeed);
    f.Field("startSize", startSize);
    f.Field("endSize", endSize);
    f.Field("shapeRadius", shapeRadius);
    f.Field("spreadAngle", spreadAngle);
    f.Field("gravity", gravity);
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
    f.Field("additive", additive);
    f.Operation("Play", [this] { Play(); });
    f.Operation("Stop", [this] { Stop(false); });
    f.Operation("Clear", [this] { Clear(); });
    f.Operation("Emit", [this](int n) { Emit(n); });
    f.Property("isPlaying", [this] { return playing_; }, [this](bool on) { on ? Play() : Stop(false); });
    // The empty setter discards writes, which makes the count read-only.
    f.Property("particleCount", [this] { return particleCount(); }, [](int) {});
}

}  // namespace engine
