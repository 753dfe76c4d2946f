/*
 * Checks Vector3 and Vector2: axis conventions, angles, length limits, interpolation, stepping
 * towards a target and conversion between the two. Expected values are mostly worked out by hand
 * from simple triples such as (3, 4, 0), whose length is 5. Equality on Vector3 is approximate, so
 * EXPECT_EQ allows a little noise; Near is used where the tolerance should be stated. Degenerate
 * input such as zero vectors and opposite directions is tested beside the ordinary cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

namespace {

// Sine and cosine of 45 degrees, the components of a unit vector halfway between two axes.
constexpr float kHalfSqrt2 = 0.70710678f;

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    // By components: 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6, 1 * 5 - 2 * 4 = -3.
    EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vector3, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), 90},
        {Vector3::right(), Vector3::right(), 0},
        {Vector3::right(), Vector3::left(), 180},
        {Vector3(1, 0, 0), Vector3(1, 1, 0), 45},
        {Vector3(2, 0, 0), Vector3(0, 0, -5), 90},
        {Vector3(1, 0, 0), Vector3(1, 1e-4f, 0), 0.00572958f},  // lost entirely by acos(dot) in float
        {Vector3::zero(), Vector3::up(), 0},
    };
    // The tolerance grows with the angle, about 0.018 at 180 degrees, while the fixed part keeps
    // it above zero for the 0 degree cases.
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, c.degrees * 1e-4f + 1e-4f)
            << c.from << " " << c.to;

    // Positive about +y turns forward toward right.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
    // Reversing the axis flips the sign just as reversing the turn does.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
}

TEST(Vector3, NormalizeAndClampMagnitude) {
    EXPECT_TRUE(Near(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f), 1e-6f));
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    // Too short to give a reliable direction, so it is treated as zero and not stretched to unit
    // length.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
    Vector3 v(0, 0, -2);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).magnitude(), 3.0f);

    // Length 5 is cut to 2.5, which halves each component. Below, a vector already under the limit
    // is left as it is.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0), 1e-6f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
}

TEST(Vector3, MoveTowardsLandsOnTarget) {
    // 2 of the 5 units is a fraction of 0.4, giving (1.2, 1.6, 0).
    EXPECT_TRUE(
        Near(Vector3::MoveTowards(Vector3::zero(), Vector3(3, 4, 0), 2), Vector3(1.2f, 1.6f, 0), 1e-6f));
    const Vector3 target(3, 4, 0);
    const Vector3 r = Vector3::MoveTowards(Vector3::zero(), target, 10);
    // Compared by component because == on Vector3 would also accept a near miss.
    EXPECT_TRUE(r.x == target.x && r.y == target.y && r.z == target.z);  // exactly, not approximately
    // With no distance left there is no direction to move in, and the target must still come back.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1), target);
}

TEST(Vector3, LerpClampsUnlessUnclamped) {
    const Vector3 a(0, 0, 0), b(2, 4, -6);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1, 2, -3));
    EXPECT_EQ(Vector3::Lerp(a, b, 3), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    // Unclamped, the line continues past b: 1.5 * (2, 4, -6) = (3, 6, -9).
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(3, 6, -9));
}

TEST(Vector3, SlerpTurnsAtConstantRateAndLerpsLength) {
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f),
                     Vector3(kHalfSqrt2, 0, kHalfSqrt2), 1e-6f));
    // Length and direction are blended separately: halfway from 2 to 4 is 3, along the 45 degree
    // direction. A plain Lerp would give (1, 0, 2).
    EXPECT_TRUE(
        Near(Vector3::Slerp(Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f), Vector3(3, 0, 3) * kHalfSqrt2, 1e-5f));
    // A third of the way is 30 degrees, not the chord's 26.6.
    EXPECT_NEAR(
        Vector3::Angle(Vector3::right(), Vector3::Slerp(Vector3::right(), Vector3::up(), 1.0f / 3.0f)), 30.0f,
        1e-3f);
    EXPECT_EQ(Vector3::Slerp(Vector3::right(), Vector3::up(), 2.0f), Vector3::up());

    // Opposite vectors pass through some perpendicular direction instead of through zero.
    const Vector3 mid = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    // Lerp would give zero at the midpoint, so the length check shows that the path really goes
    // round.
    EXPECT_NEAR(mid.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::right()), 0.0f, 1e-5f);
}

TEST(Vector3, RotateTowardsLimitsTurnAndLength) {
    // The turn limit is in radians, unlike the degrees returned by Angle, and the last argument
    // limits the change in length.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI / 4, 0),
                     Vector3(kHalfSqrt2, 0, kHalfSqrt2), 1e-6f));
    // Enough angle to arrive; length moves 1 of the 2 units it lacks.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, 10, 1),
                     Vector3(2, 0, 0), 1e-5f));
    const Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2, 0);
    // Any direction at a right angle to forward will do, since opposite vectors do not fix a plane
    // to turn in.
    EXPECT_NEAR(away.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(away, Vector3::forward()), 0.0f, 1e-5f);
    // Negative turn goes away, but no further than opposite.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -10, 0), Vector3::left(), 1e-5f));
    // From zero there is no direction to turn: the length just moves.
    EXPECT_TRUE(
        Near(Vector3::RotateTowards(Vector3::zero(), Vector3(0, 5, 0), 1, 2), Vector3(0, 2, 0), 1e-6f));
}

TEST(Vector3, ProjectionAndReflection) {
    // The normal need not be unit length: the dot product 4 is divided by the squared length 4.
    // Without that division the result would be (0, 8, 0).
    EXPECT_EQ(Vector3::Project(Vector3(1, 2, 3), Vector3(0, 2, 0)), Vector3(0, 2, 0));
    EXPECT_EQ(Vector3::Project(Vector3(1, 2, 3), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::up()), Vector3(1, 0, 3));
    // The part along the normal is reversed, turning y from -1 to 1, and the rest is kept.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
}

TEST(Vector3, EqualityIsApproximate) {
    // Differences of about 1e-6 count as equal and 1e-4 does not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
}

TEST(Vector3, ComponentsIndexAndConvert) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 3);
    // Indexing gives access to the component itself, so the write shows up in y.
    v[1] = 7;
    EXPECT_EQ(v.y, 7);
    v.Scale(Vector3(2, 0.5f, -1));
    EXPECT_EQ(v, Vector3(2, 3.5f, -3));
    // Taken per component, so the result can mix both inputs and equal neither.
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(3, 5, -1));

    // Converts implicitly and drops z; the way back fills z with 0.
    const Vector2 flat = Vector3(4, 5, 6);
    EXPECT_EQ(flat, Vector2(4, 5));
    const Vector3 lifted = Vector2(4, 5);
    EXPECT_EQ(lifted, Vector3(4, 5, 0));
}

TEST(Vector3, SmoothDampReachesTarget) {
    // Velocity lives outside the loop because SmoothDamp updates it and needs it again on the next
    // frame.
    Vector3 value = Vector3::zero(), velocity;
    const Vector3 target(3, -1, 2);
    float previousGap = target.magnitude();
    // 300 frames of 1/60 second make 5 seconds, twenty times the 0.25 smoothing time.
    for (int frame = 0; frame < 300; ++frame) {
        value = Vector3::SmoothDamp(value, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        const float gap = Vector3::Distance(value, target);
        // The gap may shrink or hold but not grow, which rules out swinging back after passing the
        // target. The small slack is for rounding.
        EXPECT_LE(gap, previousGap + 1e-6f) << frame;
        previousGap = gap;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
}

TEST(Vector2, BasicsAndAngles) {
    EXPECT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    EXPECT_TRUE(Vector2(3, 4).normalized() == Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 10), Vector2(3, 4));
    // One of the 5 units is a fifth of (3, 4).
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(3, 4), 1), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(3, 4), 1), Vector2(0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Vector2::Dot(Vector2(1, 2), Vector2(3, 4)), 11.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f), Vector2(1, 2));
    EXPECT_EQ((Vector2(1, 2) + Vector2(3, 4)) * 2 - Vector2(1, 1), Vector2(7, 11));
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    // Positive runs from +x towards +y.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    Vector2 v(5, 6);
    v[0] = 1;
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 6);
}

}  // namespace
