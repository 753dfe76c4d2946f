#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// World space is left-handed with Y up: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Both ways implicit on purpose (z = 0 / z dropped); mixing the two types in one arithmetic
    // expression is then ambiguous and has to be spelled out.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero for a (near) zero vector.
    Vector3 normalized() const {
        const float mag = magnitude();
        return mag > 1e-5f ? Vector3(x / mag, y / mag, z / mag) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr void Scale(Vector3 s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The usual formula; in this left-handed space Cross(up, forward) == right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr > maxLength * maxLength) {
            const float k = maxLength / std::sqrt(sqr);
            return {v.x * k, v.y * k, v.z * k};
        }
        return v;
    }
    // Steps toward target by at most maxDistanceDelta, landing exactly on it instead of overshooting.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
        const float sqr = dx * dx + dy * dy + dz * dz;
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float k = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + dx * k, current.y + dy * k, current.z + dz * k};
    }

    // Unsigned angle between the two directions in degrees, [0, 180]; 0 when either is zero.
    // atan2 keeps small angles exact where acos of the dot product would round them to zero.
    static float Angle(Vector3 from, Vector3 to) {
        const float sinPart = Cross(from, to).magnitude();
        const float cosPart = Dot(from, to);
        if (sinPart == 0.0f && cosPart == 0.0f) return 0.0f;
        return std::atan2(sinPart, cosPart) * Mathf::Rad2Deg;
    }
    // Angle in degrees, negative when turning from `from` to `to` is a negative turn about axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        const float angle = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
    }

    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqr = Dot(onNormal, onNormal);
        if (sqr < Mathf::Epsilon) return zero();
        const float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Mirror of inDirection off a surface with unit normal inNormal.
    static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        const float k = -2.0f * Dot(inNormal, inDirection);
        return {inNormal.x * k + inDirection.x, inNormal.y * k + inDirection.y,
                inNormal.z * k + inDirection.z};
    }

    // Spherical interpolation: the direction turns at a constant rate from a to b while the length
    // goes linearly from |a| to |b|. Opposite vectors turn about an arbitrary perpendicular axis.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t) {
        const float magA = a.magnitude(), magB = b.magnitude();
        if (magA < 1e-6f || magB < 1e-6f) return LerpUnclamped(a, b, t);
        const Vector3 ua = a / magA, ub = b / magB;
        const float angle = std::atan2(Cross(ua, ub).magnitude(), Dot(ua, ub));
        const Vector3 dir = TurnToward(ua, ub, angle * t);
        return dir * (magA + (magB - magA) * t);
    }
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

    // Turns current toward target by at most maxRadiansDelta (never past it; a negative value turns
    // away, at most until opposite) and moves its length toward the target's by maxMagnitudeDelta.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta) {
        const float magC = current.magnitude(), magT = target.magnitude();
        if (magC < 1e-6f || magT < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
        const Vector3 uc = current / magC, ut = target / magT;
        const float angle = std::atan2(Cross(uc, ut).magnitude(), Dot(uc, ut));
        const float step = Mathf::Max(Mathf::Min(maxRadiansDelta, angle), angle - Mathf::PI);
        const float mag = Mathf::MoveTowards(magC, magT, maxMagnitudeDelta);
        return TurnToward(uc, ut, step) * mag;
    }

    // Same spring as Mathf::SmoothDamp, on the vector; maxSpeed limits the length of the change.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        if (!(deltaTime > 0.0f)) return current;
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float xs = omega * deltaTime;
        const float decay = 1.0f / (1.0f + xs + 0.48f * xs * xs + 0.235f * xs * xs * xs);
        const Vector3 originalTarget = target;
        const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        target = current - change;
        const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
        currentVelocity = (currentVelocity - temp * omega) * decay;
        Vector3 output = target + (change + temp) * decay;
        if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
            output = originalTarget;
            currentVelocity = zero();
        }
        return output;
    }

    // Some unit vector perpendicular to the unit vector n.
    static Vector3 AnyPerpendicular(Vector3 n) {
        const Vector3 other = std::fabs(n.x) < 0.9f ? right() : up();
        return Cross(n, other).normalized();
    }

  private:
    // Unit `from` turned by `radians` in the plane that holds unit `to`.
    static Vector3 TurnToward(Vector3 from, Vector3 to, float radians);

    // Declared here so the member bodies above can use them.
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b);
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b);
    friend constexpr Vector3 operator*(Vector3 a, float s);
    friend constexpr Vector3 operator/(Vector3 a, float s);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// Approximate: equal when closer than 1e-5.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

inline Vector3 Vector3::TurnToward(Vector3 from, Vector3 to, float radians) {
    if (radians == 0.0f) return from;
    const float dot = Dot(from, to);
    Vector3 perp = to - from * dot;
    const float perpLen = perp.magnitude();
    if (perpLen > 1e-6f) {
        perp = perp / perpLen;
    } else if (dot > 0.0f) {
        return from;  // same direction: nothing to turn through
    } else {
        perp = AnyPerpendicular(from);
    }
    return from * std::cos(radians) + perp * std::sin(radians);
}

}  // namespace engine
