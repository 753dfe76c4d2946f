#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Light;
}
namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// Lightning through the windows: two lights flash twice in a fixed pattern at random
// intervals; the thunder follows each strike a moment later.
class RandomOnOffLinght : public engine::Component {
public:
    engine::Ref<engine::Light> lighting1;
    engine::Ref<engine::Light> lighting2;
    engine::Vector2 timeDelay{1, 1};
    float delayBetweenEachLighting = 0.1f;
    float lightingDuration = 0.1f;
    float delayBetweenEachLighting2nd = 0.1f;
    float lightingDuration2nd = 0.1f;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> thunder;
    engine::Vector2 thunderDelay{0.6f, 2.2f};  // sound is slower than light

    engine::Vector2 TimeDelay() const { return timeDelay; }
    float DelayBetweenEachLighting() const { return delayBetweenEachLighting; }
    float LightingDuration() const { return lightingDuration; }
    float DelayBetweenEachLighting2nd() const { return delayBetweenEachLighting2nd; }
    float LightingDuration2nd() const { return lightingDuration2nd; }

    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine Lightning();
    engine::Routine Thunder();
    void SetIntensities(float one, float two);
};

}  // namespace Assets::Scripts
