/*
 * Pins down the exact behaviour of the scalar math helpers, mostly with tables of inputs and
 * expected results. Besides the ordinary values, the cases cover ties, out-of-range numbers,
 * reversed or empty ranges, and angles that cross the 0/360 seam. The smoothing functions are run
 * over many frames, with the caller's velocity variable carrying their state from one call to the
 * next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/math/Mathf.h"

using engine::Mathf;

namespace {

TEST(Mathf, RoundingHalvesGoToEven) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. In the last row, 8388609 +
    // 0.5 can't be held in a float and would become 8388610.
    const Case cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {2.4999f, 2},
        {2.5001f, 3},
        {-1.6f, -2},
        {0.0f, 0},
        // floor(x + 0.5) gets these two wrong: the addition itself rounds.
        {0.49999997f, 0},
        {8388609.0f, 8388609},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // -0.5 may round to negative zero, which still compares equal to 0.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(Mathf, FloatToIntConversionsSaturate) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // Out of range would be undefined with a plain cast.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    // The int limits are about 2.147e9 either way, so 3e9 in size lies beyond both and must stop
    // at the nearer limit.
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    // NaN has no nearer limit, so it maps to 0.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.1f), 0.0f);

    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    // Lerp clamps its factor to the range 0 to 1; only LerpUnclamped may run past the end.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);

    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // A reversed range works too: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);  // no division by zero
}

TEST(Mathf, MoveTowardsStopsAtTarget) {
    struct Case {
        float current, target, maxDelta, out;
    };
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7},
        {5, 5, 1, 5},  {0, 10, -2, -2},  // negative step moves away
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.out)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(Mathf, AnglesWrapAroundTheCircle) {
    struct Case {
        float a, b, delta;
    };
    // The result is the shorter signed turn: 350 - 10 = 340 becomes -20. An exact half turn is
    // reported as +180 whichever way it is written.
    const Case deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},
                           {0, -180, 180}, {0, 540, 180}, {1080, 30, 30}};
    for (const Case& c : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " " << c.b;

    // The result isn't wrapped: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    // 270 is reached by turning -90 from 0, so halfway is -45.
    EXPECT_NEAR(Mathf::LerpAngle(0, 270, 0.5f), -45.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);  // t clamped

    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
    // The remaining turn of 20 is less than the step of 30, so the target itself is returned: 10,
    // not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);  // lands on the target as given
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(370, 360), 10.0f, 1e-4f);
    // Negative input wraps up into the range: -10 + 360 = 350.
    EXPECT_NEAR(Mathf::Repeat(-10, 360), 350.0f, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(3.5f, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(0.5f, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(1.5f, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(2.25f, 1), 0.25f, 1e-6f);
    // With length 2 the full cycle is 4, so 3 is one unit into the way back: 2 - 1 = 1.
    EXPECT_NEAR(Mathf::PingPong(3.0f, 2), 1.0f, 1e-6f);
}

TEST(Mathf, SmoothStepEases) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The factor becomes 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625, which is then scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, -1.0f), 0.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    const float dt = 1.0f / 60.0f;
    for (float target : {10.0f, -4.0f}) {
        float value = 0.0f, velocity = 0.0f, previous = 0.0f;
        // 300 frames at 1/60 s are 5 s, many times the 0.3 s smoothing time, so the value has
        // settled by the end.
        for (int frame = 0; frame < 300; ++frame) {
            // The velocity is updated through a reference and must be kept between calls;
            // resetting it each frame would lose the motion built up so far.
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, dt);
            // Monotonic toward the target and never past it.
            EXPECT_LE(std::fabs(target - value), std::fabs(target - previous) + 1e-6f) << frame;
            // A product of at least zero means the value never moved to the wrong side of its
            // start, for either sign of the target.
            EXPECT_GE(value * target, 0.0f);
            EXPECT_LE(std::fabs(value), std::fabs(target)) << frame;
            previous = value;
        }
        EXPECT_NEAR(value, target, 1e-3f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroDeltaTime) {
    float value = 0.0f, velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 2.0f, 1.0f / 60.0f);
    EXPECT_GT(value, 1.0f);
    EXPECT_LE(value, 2.0f + 1e-3f);  // one second at 2 units per second at most

    velocity = 3.0f;
    // With no time elapsed, both value and velocity must stay as they are. The same call at the
    // target checks that dividing by a zero time step doesn't leave an infinite velocity.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 3.0f);
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_TRUE(std::isfinite(velocity));

    // A step that would overshoot lands on the target and stops there.
    velocity = 100.0f;
    // A velocity of 100 over 0.1 s would carry far past 1. The velocity must also be cleared, or
    // the next call would leave the target again.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 1.0f, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
    float value = 350.0f, velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame)
        value = Mathf::SmoothDampAngle(value, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    // The short way from 350 to 10 is up by 20, and the result stays unwrapped at 370.
    EXPECT_NEAR(value, 370.0f, 1e-2f);
}

TEST(Mathf, ApproximatelyIsRelativeWithATinyFloor) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance grows with the size of the numbers: at 1e6 a gap of 0.5 counts as equal and 2
    // doesn't. Near zero only the tiny floor is left, which accepts 1e-40 but not 1e-30.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},    {0.0f, 1e-40f, true}, {0.0f, 1e-30f, false},
        {1e6f, 1e6f + 0.5f, true},  {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " ~ " << c.a;
    }
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    // Zero gives 1, so a product with the sign never vanishes.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
    EXPECT_EQ(Mathf::Sign(5.0f), 1.0f);
}

}  // namespace
