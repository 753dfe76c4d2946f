#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"

namespace engine {

class Light;
class MeshRenderer;

// Makes the light on its object waver like a failing bulb: a restless glow between
// minIntensity and maxIntensity with short drop-outs now and then. The bulb's
// emission follows the light when a renderer is given.
class LightFlicker : public Component {
public:
    float minIntensity = 0.6f;
    float maxIntensity = 1.4f;
    float speed = 8.0f;          // changes of the glow per second
    float dropoutChance = 0.15f; // per second
    float dropoutLength = 0.08f; // seconds
    Ref<MeshRenderer> bulb;
    Color bulbEmission{1.0f, 0.8f, 0.5f, 1};

    void Awake() override;
    void Update() override;
    void Describe(Fields& f) override;

private:
    Ref<Light> light_;
    RandomGenerator rng_{0xf11c};
    float from_ = 1, to_ = 1, t_ = 1, dropout_ = 0;
};

}  // namespace engine
