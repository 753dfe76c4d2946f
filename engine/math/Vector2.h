/*
 * Small 2D float vector value type with arithmetic, interpolation, clamping and angle helpers. The
 * instance operators change the vector in place, while the static helpers and the free operators
 * after the struct take copies and return a new value. Lengths and distances are compared squared
 * where possible, so a square root is taken only when the real length is needed. Results are plain
 * floats with no error state, so divisors must be non-zero, and comparison with == is approximate.
 */
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr float& operator[](int i) {
        // The assert is gone in NDEBUG builds, where an index other than 0 selects y.
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction, or zero for a (near) zero vector.
    Vector2 normalized() const {
        // Dividing by a tiny length would magnify rounding noise, so lengths up to 1e-5 give zero
        // and callers must not count on a unit result.
        const float mag = magnitude();
        return mag > 1e-5f ? Vector2(x / mag, y / mag) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        // The free operator- is declared only after the struct, so this body subtracts by
        // component.
        const float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Values of t outside 0 to 1 extrapolate: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr > maxLength * maxLength) {
            // For v = (3, 4) and maxLength 2.5, 25 > 6.25, so k = 2.5 / 5 = 0.5 and the result is
            // (1.5, 2).
            const float k = maxLength / std::sqrt(sqr);
            return {v.x * k, v.y * k};
        }
        return v;
    }
    // Steps toward target by at most maxDistanceDelta, landing exactly on it instead of overshooting.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const float dx = target.x - current.x, dy = target.y - current.y;
        const float sqr = dx * dx + dy * dy;
        // The zero test also keeps the division below from seeing a zero length. A negative delta
        // skips the snap and steps away from target.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float k = maxDistanceDelta / std::sqrt(sqr);
        return {current.x + dx * k, current.y + dy * k};
    }
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float cross = from.x * to.y - from.y * to.x;
        const float dot = Dot(from, to);
        // Needed because atan2(0, -0) is pi: a zero vector against (-1, -1) would otherwise report
        // 180.
        if (cross == 0.0f && dot == 0.0f) return 0.0f;
        return std::fabs(std::atan2(cross, dot)) * Mathf::Rad2Deg;
    }
    // Signed angle in degrees, positive counter-clockwise (from +x toward +y).
    static float SignedAngle(Vector2 from, Vector2 to) {
        const float cross = from.x * to.y - from.y * to.x;
        const float dot = Dot(from, to);
        if (cross == 0.0f && dot == 0.0f) return 0.0f;
        // Cross and dot carry the same length factor, so unnormalized input works. From (0, 1) to
        // (1, 0) cross is -1 and dot is 0, giving -90.
        return std::atan2(cross, dot) * Mathf::Rad2Deg;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Approximate: equal when closer than 1e-5.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Closeness doesn't chain: a == b and b == c can hold while a != c. A NaN component makes vectors
// unequal, even to themselves.
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

}  // namespace engine
