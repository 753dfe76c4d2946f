#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// Simple CPU particles: emitted from a sphere around the object, moving along its
// forward cone, fading from startColor to endColor over their life. Drawn as soft
// camera-facing quads. Its own random generator keeps the game's stream untouched.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5.0f;        // emission time of a non-looping system
    float emissionRate = 10.0f;   // per second
    int maxParticles = 200;
    float startLifetime = 2.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    float endSize = 0.1f;
    float shapeRadius = 0.1f;
    float spreadAngle = 25.0f;    // cone half angle around forward, degrees
    Vector3 gravity{0, 0, 0};
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    bool additive = false;

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(Fields& f) override;

private:
    void Simulate(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    RandomGenerator rng_{0x9a27};
};

}  // namespace engine
