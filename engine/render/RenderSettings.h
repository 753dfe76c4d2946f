#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's ambient light and fog; one per scene (the first enabled one counts).
class RenderSettings : public Component {
public:
    Color ambientLight{0.05f, 0.05f, 0.06f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.02f, 0.02f, 0.03f, 1};
    float fogDensity = 0.05f;
    float fogStartDistance = 0;
    float fogEndDistance = 30;

    static RenderSettings* Active();
    void Describe(Fields& f) override;
};

}  // namespace engine
