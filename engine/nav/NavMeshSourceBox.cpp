/*
 * Turns a box given in its object's frame into a world-space box and adds it to the geometry that
 * the caller is collecting.
 */
#include "engine/nav/NavMeshSourceBox.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::NavMeshSourceBox, "NavMeshSourceBox");

void NavMeshSourceBox::Describe(Fields& f) {
    f.Field("center", center);
    f.Field("size", size);
}

void NavMeshSourceBox::CollectNavGeometry(NavGeometry& out) const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    // abs keeps the half extents positive when the object is mirrored by a negative scale.
    const Vector3 half(std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f, std::abs(size.z * s.z) * 0.5f);
    out.AddBox(t->TransformPoint(center), half, t->rotation());
}

}  // namespace engine
