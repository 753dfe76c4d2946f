#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Highlights the mesh renderers of its object and children with a coloured rim
// while enabled (items that can be picked up).
class Outline : public Component {
public:
    Color outlineColor{1.0f, 0.85f, 0.3f, 1};
    float outlineWidth = 0.02f;  // world units the rim stands off the surface
    // Drawn only while something (the player's look) highlights it.
    bool onlyWhenHighlighted = false;
    bool highlighted = false;
    bool Shows() const { return !onlyWhenHighlighted || highlighted; }
    void Describe(Fields& f) override;
};

}  // namespace engine
