#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A light source. Point and spot lights fade to nothing at `range`; spot lights
// shine along the object's forward inside `spotAngle` (full cone, degrees).
class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    // Whether it may cast shadows (the quality level picks the few that do).
    bool shadows = true;

    static const char* TypeName(LightType t);
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;
};

}  // namespace engine
