#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Assets::Scripts::World {

// One storey of a built house: its shell and lamps are drawn only while the camera is
// on that storey or near a way between storeys (a stair, the well, a ladder). The
// floors and walls of the other storeys are behind ceilings anyway; drawing them
// costs the software renderer most of a frame. Colliders stay: only renderers and
// lights are switched.
class StoreyView : public engine::Component {
public:
    float floorY = 0;
    float top = 3;
    std::vector<engine::Vector3> openings;  // pairs of corners (min, max) of the ways to the next storeys

    void Describe(engine::Fields& f) override;
    void Start() override;
    void LateUpdate() override;

    bool Shown() const { return shown_; }
    // Where the drawing camera is this frame (false when there is none). Shared by the
    // storey and room views: finding the camera walks the whole scene, so it is kept.
    static bool Eye(engine::Vector3& out);
    // Whether the storey is seen from this point.
    bool SeenFrom(const engine::Vector3& eye) const;

private:
    void Show(bool on);
    bool shown_ = true;
};

}  // namespace Assets::Scripts::World
