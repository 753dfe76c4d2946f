#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

// A view into the scene. The enabled camera with the highest depth draws.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float depth = 0;
    Color backgroundColor{0.02f, 0.02f, 0.03f, 1};

    // The camera that draws this frame, or nullptr.
    static Camera* main();

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix(float aspect) const;
    // World point to screen pixels (origin bottom left), z = distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& world, int screenWidth, int screenHeight) const;

    void Describe(Fields& f) override;
};

}  // namespace engine
