#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class Renderer;
}

namespace Assets::Scripts::Seals {

// The look of a seal's blood: it glows with a slow pulse while the seal holds, and
// when the seal opens it flares once, darkens and goes off.
class SealFade : public engine::Component {
  public:
    float glowSpeed = 1.6f;    // pulses per second × 2π
    float glowAmount = 0.35f;  // share of the emission the pulse adds and takes
    float fadeTime = 1.5f;
    bool isFading = false;

    void Awake() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
    // Starts the flare and fade; the object goes off at its end.
    void FadeOut();

  private:
    struct Look {
        engine::Ref<engine::Renderer> renderer;
        engine::Color main, emission;
    };
    void Apply(float mainScale, float emissionScale);
    engine::Routine Fade();
    std::vector<Look> looks_;
};

}  // namespace Assets::Scripts::Seals
