#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// 4x4 matrix stored column-major (m[col * 4 + row]), the layout glUniformMatrix4fv takes without
// transposing. Points are columns: M * p, and A * B applies B first.
//
// Rendering: the world is left-handed with cameras looking along their +z. OpenGL's eye space looks
// down -z, so WorldToCamera() ends with a z flip (diag(1, 1, -1)) and Perspective() / Ortho() are
// the ordinary GL projections (clip depth in [-1, 1]). The flip only touches depth, so what the
// camera sees is not mirrored; it does reverse the handedness of eye space relative to the world,
// which is why the renderer treats clockwise triangles (as seen by the camera) as front faces.
struct Matrix4x4 {
    float m[16] = {};

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m; }

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    static constexpr Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r = identity();
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        r.m[15] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }

    // Translate(pos) * Rotate(q) * Scale(s): scale, then rotate, then move. q should be unit length.
    static constexpr Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Matrix4x4 r;
        r.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
        r.m[1] = 2.0f * (xy + wz) * s.x;
        r.m[2] = 2.0f * (xz - wy) * s.x;
        r.m[4] = 2.0f * (xy - wz) * s.y;
        r.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
        r.m[6] = 2.0f * (yz + wx) * s.y;
        r.m[8] = 2.0f * (xz + wy) * s.z;
        r.m[9] = 2.0f * (yz - wx) * s.z;
        r.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
        r.m[12] = pos.x;
        r.m[13] = pos.y;
        r.m[14] = pos.z;
        r.m[15] = 1.0f;
        return r;
    }

    // Full projective transform of a point, divided by w.
    constexpr Vector3 MultiplyPoint(Vector3 p) const {
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        return {x / w, y / w, z / w};
    }
    // Affine transform of a point (bottom row ignored); the cheap one for object matrices.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) r.m[rr * 4 + c] = m[c * 4 + rr];
        return r;
    }
    float determinant() const;
    // The inverse, or the zero matrix when this one is singular.
    Matrix4x4 inverse() const;

    // GL perspective projection: vertical field of view in degrees, clip depth -1 at near, +1 at far.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Camera-to-world (object) matrix of something at `from` looking at `to`.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    // GL view matrix of a camera placed and turned like a world object: inverse(TRS(pos, rot, 1)) with
    // z flipped, so the camera's +z (forward) becomes GL's -z.
    static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
    // GL view matrix of a camera at eye looking at target.
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                               a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
        }
    }
    return r;
}

// Exact comparison; use a tolerance in tests.
constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}
constexpr bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
