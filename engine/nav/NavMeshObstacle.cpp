/*
 * Leaves the carving to NavSystem: enabling and disabling the component only registers and
 * unregisters it there, and WorldBox supplies the world pose that the system compares from frame
 * to frame to decide when a hole is cut, moved or lifted.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::NavMeshObstacle, "NavMeshObstacle");

void NavMeshObstacle::Describe(Fields& f) {
    f.Field("center", center);
    f.Field("size", size);
    f.Field("carving", carving);
    f.Field("carveOnlyStationary", carveOnlyStationary);
    f.Field("carvingMoveThreshold", carvingMoveThreshold);
    f.Field("carvingTimeToStationary", carvingTimeToStationary);
    f.Operation("IsCarved", [this] { return isCarved(); });
}

void NavMeshObstacle::OnEnable() {
    if (auto* nav = NavSystem::Current()) nav->AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (auto* nav = NavSystem::Current()) nav->RemoveObstacle(this);
}

void NavMeshObstacle::WorldBox(Vector3& worldCenter, Vector3& halfExtents, float& yaw) const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    worldCenter = t->TransformPoint(center);
    halfExtents = {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f, std::abs(size.z * s.z) * 0.5f};
    // Only the turn about the vertical axis is honoured: carved holes are upright boxes.
    const Vector3 fwd = t->forward();
    // atan2(x, z) gives 0 for a box facing +z and 90 for one facing +x; the half extents above
    // stay unturned and are meant to be used with this yaw.
    yaw = std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg;
}

}  // namespace engine
