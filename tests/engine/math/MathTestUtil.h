/*
 * Gives the math tests readable failure output and tolerant comparisons. The stream operators sit
 * in the engine namespace so that argument-dependent lookup finds them when a test prints a value.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Math.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine

namespace mathtest {

inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tol) {
    // The tolerance applies to each axis and not to the distance. A NaN makes its comparison false
    // and so counts as a failure.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " (tol " << tol << ")";
}

// Same rotation (q or -q) within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(engine::Quaternion a, engine::Quaternion b, float tolDeg) {
    const float angle = engine::Quaternion::Angle(a, b);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b << " differ by " << angle << " deg";
}

// Angles equal modulo 360 within tol degrees.
inline bool SameAngle(float a, float b, float tol) {
    // Comparing the wrapped difference makes 359 and -1 equal.
    return std::fabs(engine::Mathf::DeltaAngle(a, b)) <= tol;
}

}  // namespace mathtest
