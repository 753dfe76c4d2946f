/*
 * Checks Quaternion against references that do not depend on it, such as axis matrices worked out
 * in double, known turns of the unit axes and angles done by hand, and then against itself through
 * round trips. The Euler tests fix the order Z, then X, then Y, and the reading back of angles,
 * including at the poles where yaw and roll merge. The rest cover building from directions,
 * interpolation, stepping and equality. Rotations are mostly compared through SameRotation or by
 * their effect on vectors, because q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "MathTestUtil.h"
#include "engine/math/Quaternion.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameAngle;
using mathtest::SameRotation;

namespace {

// Sine and cosine of 45 degrees.
constexpr float kHalfSqrt2 = 0.70710678f;

// Independent reference: R = Ry(y) * Rx(x) * Rz(z) from the textbook axis matrices, in double.
Vector3 RotateByMatrix(Vector3 euler, Vector3 v) {
    const double d2r = 3.14159265358979323846 / 180.0;
    const double ca = std::cos(euler.x * d2r), sa = std::sin(euler.x * d2r);
    const double cb = std::cos(euler.y * d2r), sb = std::sin(euler.y * d2r);
    const double cc = std::cos(euler.z * d2r), sc = std::sin(euler.z * d2r);
    // Rz
    double x = cc * v.x - sc * v.y, y = sc * v.x + cc * v.y, z = v.z;
    // Rx
    double y2 = ca * y - sa * z, z2 = sa * y + ca * z;
    // Both y2 and z2 need the old y and z, so neither may be overwritten until both are computed.
    y = y2;
    z = z2;
    // Ry
    double x2 = cb * x + sb * z;
    // x is still the value from before the yaw, as x2 holds the new one. With euler (0, 90, 0) and
    // v = (0, 0, 1), x2 becomes 1 and z2 becomes 0: forward turns to right.
    z2 = -sb * x + cb * z;
    return {static_cast<float>(x2), static_cast<float>(y), static_cast<float>(z2)};
}

TEST(Quaternion, EulerAxesAndOrder) {
    struct Case {
        Vector3 euler, in, out;
    };
    // In the case {90, 90, 0} the pitch leaves right alone and the yaw then turns it to back. Yaw
    // first would turn it to back and the pitch would lift that to up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        // These three tell the Z, X, Y order apart from the others.
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out, 1e-6f)) << c.euler;
}

TEST(Quaternion, EulerMatchesTheAxisMatricesAndAngleAxisProduct) {
    // Pitches beyond 90 and angles beyond 180 are included, so the match is not limited to the
    // range eulerAngles returns.
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {89, -120, 260}, {300, 45, -75}, {135, 10, 200}};
    const Vector3 probes[] = {Vector3::forward(), Vector3::right(), Vector3(0.3f, -2, 1.5f)};
    for (const Vector3& e : angles) {
        const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        for (const Vector3& v : probes)
            EXPECT_TRUE(Near(q * v, RotateByMatrix(e, v), 1e-5f)) << e << " " << v;
        // Products apply from the right, so this rolls about z, then pitches about x, then yaws
        // about y.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_TRUE(SameRotation(q, composed, 1e-3f)) << e;
    }
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
    // Pitch turns about the right axis and leaves it alone, so only the yaw acts: right goes to
    // back. In the swapped product below, yaw gives back first and pitch then raises it to up.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::right(), Vector3::back(), 1e-6f));
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::right(), Vector3::up(), 1e-6f));
    // AngleAxis normalises its axis.
    EXPECT_TRUE(
        Near(Quaternion::AngleAxis(90, Vector3(0, 5, 0)) * Vector3::forward(), Vector3::right(), 1e-6f));
    // A zero axis has no direction to normalise, so the result falls back to no rotation.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, EulerAnglesReadBackInRange) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back in 0 to 360, so -10 reads as 350 and 720.5 as 0.5. At the poles only one
    // combination of yaw and roll can be told: at +90, yaw 30 with roll 10 gives 30 - 10 = 20; at
    // -90 it gives 30 + 10 = 40. Yaw 0 with roll 45 gives -45, read as 315.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 135, 300}, {45, 135, 300}},
        {{0, 0, 720.5f}, {0, 0, 0.5f}},
        {{89, 10, 20}, {89, 10, 20}},
        {{0, 180, 0}, {0, 180, 0}},
        // Pitch past vertical comes back as the equivalent upright triple.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Gimbal lock: roll folds into yaw (minus at +90, plus at -90).
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 10}, {90, 20, 0}},
        {{-90, 30, 10}, {270, 40, 0}},
        {{270, 100, 0}, {270, 100, 0}},
        {{90, 0, 45}, {90, 315, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(SameAngle(e.x, c.out.x, 2e-3f) && SameAngle(e.y, c.out.y, 2e-3f) &&
                    SameAngle(e.z, c.out.z, 2e-3f))
            << c.in << " gave " << e << ", expected " << c.out;
    }
}

TEST(Quaternion, PoleReachedInFloatStepsReadsBackWithoutRoll) {
    for (float yaw : {30.0f, 77.0f, -40.0f}) {
        Quaternion pitched = Quaternion::AngleAxis(yaw, Vector3::up());
        // Multiplying on the right pitches about the camera's own, already yawed axis. Ninety
        // small steps collect rounding error, so the pole is reached only approximately and must
        // still be recognised as one.
        for (int i = 0; i < 90; ++i) pitched = pitched * Quaternion::AngleAxis(1, Vector3::right());
        // The same pose by another route: after pitching straight down, the camera's up points
        // along the yawed forward, so that is the up hint given here.
        const Quaternion lookingDown = Quaternion::LookRotation(
            Vector3::down(), Quaternion::AngleAxis(yaw, Vector3::up()) * Vector3::forward());
        for (const Quaternion& q : {pitched, lookingDown}) {
            const Vector3 e = q.eulerAngles();
            // A yaw of -40 reads back as 320, so the angles have to be compared modulo 360.
            EXPECT_TRUE(SameAngle(e.x, 90, 1e-3f) && SameAngle(e.y, yaw, 1e-3f) && SameAngle(e.z, 0, 1e-3f))
                << "yaw " << yaw << " gave " << e;
        }
    }
}

TEST(Quaternion, EulerAnglesRoundTripAcrossTheSphere) {
    // Pitches near and at the poles included; every result must rebuild the same rotation.
    const float pitches[] = {-90, -89.999f, -89.9f, -45, 0, 30, 89.9f, 89.999f, 90, 90.0001f, 135, 180, 270};
    for (float x : pitches) {
        // The 37 and 53 degree steps mostly miss the multiples of 90. With 13 pitches, 15 yaws and
        // 9 rolls this tries 1755 rotations.
        for (float y = -180; y <= 360; y += 37) {
            for (float z = -90; z <= 360; z += 53) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.eulerAngles();
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    // The upper bound is strict. A tiny negative angle plus 360 can round to
                    // exactly 360 in float, which would fail here.
                    EXPECT_LT(a, 360.0f);
                }
                // Compares rotations, not angles, because a different triple may come back: (135,
                // 0, 0) reads as (45, 180, 180).
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-4f)) << Vector3(x, y, z) << " -> " << e;
            }
        }
    }
}

TEST(Quaternion, LookRotationFacesTheDirectionAndKeepsUpUp) {
    // Lengths vary on purpose, as the direction need not be a unit vector. The last three are
    // vertical or nearly so, where world up says little or nothing about roll.
    const Vector3 dirs[] = {Vector3::forward(),   Vector3::right(), Vector3(1, 1, 1), Vector3::back(),
                            Vector3(-3, 0.5f, 2), Vector3::down(),  Vector3(0, 4, 0), Vector3(0.001f, -1, 0)};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        const Vector3 unit = d.normalized();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::forward(), unit, 1e-5f)) << d;
        EXPECT_TRUE(Near(Quaternion::Inverse(q) * unit, Vector3::forward(), 1e-5f)) << d;
        // Near the vertical the roll is not pinned down, so the level-horizon checks are skipped
        // there.
        if (std::fabs(unit.y) < 0.99f) {
            EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f) << d;  // no roll
            EXPECT_GT((q * Vector3::up()).y, 0.0f) << d;
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0), 1e-3f));
    // Looking forward with right as up means rolling up onto right, a roll of -90, or 270.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, 270), 1e-3f));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // Forward to back is the hard case: many axes give a half turn, and whichever is picked must
    // still land on the target. Right to right must give no turn at all.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3::up(), Vector3(1, 1, 0)},
        {Vector3(0, 0, 3), Vector3(0, -2, 0)},  {Vector3::forward(), Vector3::back()},
        {Vector3::right(), Vector3::right()},   {Vector3(1, 2, 3), Vector3(-3, 1, 0.5f)},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 1e-5f)) << c.from << " -> " << c.to;
        // The turn must be no larger than the angle between the vectors. Any extra twist about the
        // target would pass the check above but fail this one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
}

TEST(Quaternion, InverseUndoes) {
    const Quaternion q = Quaternion::Euler(30, -70, 110);
    const Vector3 v(1, -2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity(), 1e-3f));
    // A quaternion of length 2. Its conjugate alone would give a product with w = 4, so Inverse
    // has to divide by the squared length to bring w back to 1.
    const Quaternion doubled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    const Quaternion product = doubled * Quaternion::Inverse(doubled);
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);
    EXPECT_TRUE(Near(Vector3(product.x, product.y, product.z), Vector3::zero(), 1e-5f));
}

TEST(Quaternion, AngleBetweenRotations) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    // For 0.01 degrees the dot product differs from 1 by about 4e-9, less than a float can show,
    // so an angle taken from acos of the dot would read 0 and miss the tolerance.
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
        {Quaternion::identity(), Quaternion::Euler(0, 270, 0), 90},  // the short way
        {q, Quaternion(-q.x, -q.y, -q.z, -q.w), 0},                  // same rotation
        {Quaternion::identity(), Quaternion::Euler(0.01f, 0, 0), 0.01f},
        {q, q * Quaternion::AngleAxis(33, Vector3(1, 1, 0)), 33},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 2e-4f) << c.a << " " << c.b;
}

TEST(Quaternion, SlerpAndLerpTakeTheShortWay) {
    const Quaternion id = Quaternion::identity();
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 0.25f), Quaternion::Euler(0, 22.5f, 0), 1e-3f));
    // A yaw of 270 is 90 the other way, so halfway is -45 and not 135.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, Quaternion::Euler(0, 270, 0), 0.5f),
                             Quaternion::Euler(0, -45, 0), 1e-3f));
    // Same rotation as yaw90 but with a negative dot product against id. Unless the sign is
    // allowed for, blending would take the long way round.
    const Quaternion negated(-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, negated, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(id, yaw90, 1.5f), yaw90, 1e-3f));
    // Unclamped, t = 1.5 carries on past the end: 1.5 * 90 = 135.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(id, yaw90, 1.5f), Quaternion::Euler(0, 135, 0), 1e-3f));
    // Tiny steps still move, at the right rate.
    EXPECT_NEAR(Quaternion::Angle(id, Quaternion::Slerp(id, Quaternion::Euler(0, 0.01f, 0), 0.5f)), 0.005f,
                1e-4f);

    const Quaternion lerped = Quaternion::Lerp(id, yaw90, 0.5f);
    // The plain average of the two has a length of only cos(22.5), about 0.92, so Lerp must
    // normalise its result.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(lerped, Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(id, negated, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(id, yaw90, 7.0f), yaw90, 1e-3f));
}

TEST(Quaternion, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion id = Quaternion::identity();
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(id, yaw90, 30), Quaternion::Euler(0, 30, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(id, yaw90, 200), yaw90, 1e-4f));
    // A negative step turns away from the target: from yaw 10, away from 0, by 30 gives 40.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Euler(0, 10, 0), id, -30),
                             Quaternion::Euler(0, 40, 0), 1e-3f));
    // Turning away stops at the opposite rotation, 180 degrees from the target, however large the
    // step.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(id, yaw90, -500), yaw90), 180.0f, 1e-2f);

    // A camera turning at a fixed rate reaches the target in ceil(angle / step) frames.
    Quaternion q = Quaternion::Euler(10, -60, 0);
    const Quaternion target = Quaternion::LookRotation(Vector3(1, -0.5f, 2));
    const float start = Quaternion::Angle(q, target);
    const int frames = static_cast<int>(std::ceil(start / 2.5f));
    // All but the last frame must close a full 2.5 degrees. The last covers whatever remains, so
    // it is taken after the loop and has to land on the target.
    for (int i = 0; i < frames - 1; ++i) {
        const float before = Quaternion::Angle(q, target);
        q = Quaternion::RotateTowards(q, target, 2.5f);
        EXPECT_NEAR(before - Quaternion::Angle(q, target), 2.5f, 1e-2f) << i;
    }
    q = Quaternion::RotateTowards(q, target, 2.5f);
    EXPECT_TRUE(SameRotation(q, target, 1e-3f));
}

TEST(Quaternion, ToAngleAxisRecoversAngleAxis) {
    struct Case {
        float angle;
        Vector3 axis;
    };
    // 270 about up must come back as it went in, not as 90 about down.
    const Case cases[] = {
        {30, Vector3(1, 2, 3)}, {90, Vector3::up()}, {270, Vector3::up()}, {179, Vector3(-1, 0, 1)}};
    for (const Case& c : cases) {
        // Starts at a value no case expects, so an output that was never written is caught.
        float angle = -1;
        Vector3 axis;
        Quaternion::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.normalized(), 1e-5f));
    }
    float angle = -1;
    Vector3 axis;
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No rotation has no axis of its own, so right is reported by convention.
    EXPECT_EQ(axis, Vector3::right());
}

TEST(Quaternion, EqualityToleratesSignAndNoise) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // The tolerance lies between 0.01 and 0.5 degrees. EXPECT_EQ on quaternions uses this same
    // operator, so those checks in the other tests are approximate too.
    EXPECT_TRUE(Quaternion::Euler(0, 0.01f, 0) == Quaternion::identity());
    EXPECT_TRUE(Quaternion::Euler(0, 0.5f, 0) != Quaternion::identity());
    EXPECT_TRUE(Near(Quaternion::identity() * Vector3(1, 2, 3), Vector3(1, 2, 3), 0));
    // Length 5, so normalising gives 3 / 5 and 4 / 5.
    Quaternion n(0, 0, 3, 4);
    n.Normalize();
    EXPECT_NEAR(n.z, 0.6f, 1e-6f);
    EXPECT_NEAR(n.w, 0.8f, 1e-6f);
    // Nothing to scale to unit length, so identity is returned instead of a division by zero.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    EXPECT_TRUE(
        Near(Quaternion::Euler(0, 45, 0) * Vector3::forward(), Vector3(kHalfSqrt2, 0, kHalfSqrt2), 1e-6f));
}

}  // namespace
