#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
}  // namespace engine

namespace Assets::Scripts {

// What the boss makes heard: her steps, her laugh, a door she opens. Raised with where it
// happened, for the sound-cue indicator of players who cannot hear.
enum class NoiseCue { Footsteps = 0, Laugh = 1, Door = 2 };
struct BossNoise {
    static inline engine::Event<const engine::Vector3&, NoiseCue> OnCue;
};

// The boss's footfalls: a 3D step sound paced by how fast her agent walks.
class BossFootsteps : public engine::Component {
public:
    engine::Ref<engine::AudioSource> stepSource;  // a 3D source on the boss with the step clip
    engine::Ref<engine::NavMeshAgent> agent;
    float strideLength = 0.9f;  // metres a step covers
    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    float walked_ = 0;
};

}  // namespace Assets::Scripts
