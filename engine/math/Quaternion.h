#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation. a * b applies b first, then a; q * v rotates v. Angles are degrees.
// Positive angles follow the left-handed world: about +y, +z turns toward +x (yaw right); about +x,
// +z turns toward -y (pitch down); about +z, +x turns toward +y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // Rotation of angle degrees about axis (need not be unit). A zero axis gives the identity.
    static Quaternion AngleAxis(float angle, Vector3 axis) {
        const float mag = axis.magnitude();
        if (mag < 1e-6f) return identity();
        const double half = static_cast<double>(angle) * (3.14159265358979323846 / 360.0);
        const float s = static_cast<float>(std::sin(half)) / mag;
        return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
    }

    // Rotates z degrees about z, then x about x, then y about y:
    // Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        constexpr double halfRad = 3.14159265358979323846 / 360.0;
        const double hx = xDeg * halfRad, hy = yDeg * halfRad, hz = zDeg * halfRad;
        const double sx = std::sin(hx), cx = std::cos(hx);
        const double sy = std::sin(hy), cy = std::cos(hy);
        const double sz = std::sin(hz), cz = std::cos(hz);
        return {
            static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
    }
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

    // Rotation whose forward (+z) is along forward and whose up is as close to upwards as it can be.
    // A zero forward gives the identity; an upwards parallel to forward gives the shortest turn from
    // +z to forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // Shortest rotation that turns direction from into direction to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    static Quaternion Normalize(Quaternion q) {
        const float mag = std::sqrt(Dot(q, q));
        if (mag < 1e-6f) return identity();
        return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
    }
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    static Quaternion Inverse(Quaternion q) {
        const float sqr = Dot(q, q);
        if (sqr < Mathf::Epsilon) return identity();
        return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
    }

    // Angle in degrees, [0, 180], of the rotation taking a to b.
    static float Angle(Quaternion a, Quaternion b) {
        // Relative rotation conj(a) * b; atan2 stays exact for small angles.
        const float rw = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
        const float rx = a.w * b.x - a.x * b.w - a.y * b.z + a.z * b.y;
        const float ry = a.w * b.y + a.x * b.z - a.y * b.w - a.z * b.x;
        const float rz = a.w * b.z - a.x * b.y + a.y * b.x - a.z * b.w;
        const float vec = std::sqrt(rx * rx + ry * ry + rz * rz);
        return 2.0f * std::atan2(vec, std::fabs(rw)) * Mathf::Rad2Deg;
    }

    // Normalised linear blend along the shorter way; cheaper than Slerp, uneven speed.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t) {
        const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        const float ta = 1.0f - t, tb = t * sign;
        return Normalize(
            {a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb});
    }
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    // Constant-speed interpolation along the shorter way.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    // Turns from toward to by at most maxDegreesDelta, landing on to instead of overshooting. A
    // negative delta turns away, at most until the rotation is opposite.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Euler angles (x, y, z) in degrees, each in [0, 360), such that Euler(result) is this rotation.
    // At x = +-90 (gimbal lock) the roll z is reported as 0 and the whole turn goes into y.
    Vector3 eulerAngles() const;
    // Angle in degrees [0, 360] and unit axis; the identity gives angle 0 about +x.
    void ToAngleAxis(float& angle, Vector3& axis) const;
};

constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    const float tx = 2.0f * (q.y * v.z - q.z * v.y);
    const float ty = 2.0f * (q.z * v.x - q.x * v.z);
    const float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

// Same rotation within float noise; q and -q are the same rotation.
constexpr bool operator==(Quaternion a, Quaternion b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 0.999999f;
}
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace engine
