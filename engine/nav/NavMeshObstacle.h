#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

// A box that cuts a hole in the navigation mesh while carving is on. With
// carveOnlyStationary the hole exists only once the box has stood still for
// carvingTimeToStationary seconds; moving further than carvingMoveThreshold
// lifts it until the box rests again.
class NavMeshObstacle : public Component {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};
    bool carving = false;
    bool carveOnlyStationary = true;
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether a hole is cut now (after the last navigation update).
    bool isCarved() const { return handle_ != 0; }

    // World pose of the box: centre, half size, yaw in degrees.
    void WorldBox(Vector3& worldCenter, Vector3& halfExtents, float& yaw) const;

private:
    friend class NavSystem;
    uint32_t handle_ = 0;   // the carved hole, 0 when none
    Vector3 carvedCenter_;  // pose the hole was cut at
    float carvedYaw_ = 0;
    Vector3 restCenter_;    // pose it has stood at since stillTime_ began
    float restYaw_ = 0;
    float stillTime_ = 0;
    bool seen_ = false;
};

}  // namespace engine
