/*
 * Implements the matrix operations that need GLM or quaternion maths. Inversion and projections
 * convert to or from glm::mat4, while the camera functions build on TRS and LookRotation.
 * WorldToCamera output is meant to be multiplied on the left by Perspective or Ortho, which expect
 * visible points at negative z.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// Both are column-major 4x4 floats.
glm::mat4 ToGlm(const Matrix4x4& a) {
    glm::mat4 g;
    std::memcpy(&g[0][0], a.m, sizeof a.m);
    return g;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 a;
    std::memcpy(a.m, &g[0][0], sizeof a.m);
    return a;
}

}  // namespace

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    const float det = glm::determinant(g);
    // The exact zero test still lets small scales through: a uniform scale of 0.001 has a
    // determinant near 1e-9 and inverts normally.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    const Matrix4x4 r = FromGlm(glm::inverse(g));
    // A tiny nonzero determinant can still overflow its reciprocal, so the entries are checked as
    // well.
    for (float v : r.m)
        if (!std::isfinite(v)) return zero();
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    return FromGlm(glm::perspectiveRH_NO(glm::radians(fovDeg), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
    // Inverse of a rigid transform: rotate by the conjugate, then undo the translation.
    const Quaternion inv = Quaternion::Inverse(rotation.normalized());
    Matrix4x4 view = TRS(Vector3::zero(), inv, Vector3::one());
    // The offset is rotated because the view moves by -position before turning. With no rotation
    // and position (0, 0, -10), t.z is 10, and the flip below makes it -10, placing the world
    // origin in front of the camera.
    const Vector3 t = inv * -position;
    view.m[12] = t.x;
    view.m[13] = t.y;
    view.m[14] = t.z;
    // Flip the third row: camera forward (+z) becomes GL's -z.
    view.m[2] = -view.m[2];
    view.m[6] = -view.m[6];
    view.m[10] = -view.m[10];
    view.m[14] = -view.m[14];
    return view;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
    // When eye equals target, LookRotation returns the identity, so the camera looks along world
    // +z.
    return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
}

}  // namespace engine
