/*
 * Picks the camera that draws and builds its matrices from the transform and the lens fields on
 * demand, so nothing is cached and a changed field counts at the next call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::Camera, "Camera");

// With equal depths the first one found stays, as the comparison is strict.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix(float aspect) const {
    // The fields may hold unusable planes: near 0 and far 0 become 0.001 and 0.011, which keeps
    // far beyond near.
    float n = Mathf::Max(0.001f, nearClipPlane);
    float f = Mathf::Max(n + 0.01f, farClipPlane);
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1.0f, 179.0f), aspect, n, f);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, int w, int h) const {
    // z is taken from the local point, as the perspective divide leaves no plain distance.
    Vector3 local = transform()->InverseTransformPoint(world);
    float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    Vector3 ndc = (projectionMatrix(aspect) * worldToCameraMatrix()).MultiplyPoint(world);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(w), (ndc.y * 0.5f + 0.5f) * static_cast<float>(h), local.z};
}

void Camera::Describe(Fields& f) {
    f.Field("fieldOfView", fieldOfView);
    f.Field("nearClipPlane", nearClipPlane);
    f.Field("farClipPlane", farClipPlane);
    f.Field("depth", depth);
    f.Field("backgroundColor", backgroundColor);
}

}  // namespace engine
