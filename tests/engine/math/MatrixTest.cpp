/*
 * Checks Matrix4x4 mostly by reaching one result along two routes and comparing them: a TRS matrix
 * against scaling, rotating and translating by hand with a Quaternion, a product against two
 * transforms in turn, an inverse against the identity. The camera test chains WorldToCamera and
 * Perspective to follow points from world space into clip space. The tests share only a constant
 * pose table, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol) {
    // Stops at the first element that differs by more than tol, so a tol of 0 asks for exact
    // equality. The reported index counts down columns: element 9 is row 1, column 2.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol)
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    return ::testing::AssertionSuccess();
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};
// From identity to a pose with non-uniform scale, then one pitched almost to the pole with a scale
// of 0.1.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -45, 15}, {2, 0.5f, 3}},
    {{100, -20, 7}, {89, 200, -120}, {0.1f, 0.1f, 0.1f}},
};

TEST(Matrix4x4, TrsAgreesWithScaleRotateTranslate) {
    const Vector3 probes[] = {Vector3::zero(), Vector3::forward(), Vector3(1.5f, -2, 0.25f)};
    for (const Pose& p : kPoses) {
        const Quaternion q = Quaternion::Euler(p.euler);
        const Matrix4x4 m = Matrix4x4::TRS(p.position, q, p.scale);
        for (const Vector3& v : probes) {
            const Vector3 expected = p.position + q * Vector3::Scale(p.scale, v);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected, 1e-4f)) << p.euler << " " << v;
            EXPECT_TRUE(Near(m.MultiplyPoint(v), expected, 1e-4f));
            // A vector is a direction, so the position must not be added here.
            EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v), 1e-4f));
        }
        // Same matrix built from its parts, in the order the name says.
        EXPECT_TRUE(NearMatrix(
            m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(p.scale), 1e-5f));
        EXPECT_TRUE(Near(m.GetPosition(), p.position, 0));
    }
}

TEST(Matrix4x4, ProductComposesRightToLeft) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::identity(), {2, 2, 2});
    const Vector3 v(1, 1, 1);
    // b takes (1, 1, 1) to (2, 2, 7), then a yaws it to (7, 2, -2) and shifts it to (8, 2, -2).
    // The other order would give (4, 2, 3).
    EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(v), a.MultiplyPoint3x4(b.MultiplyPoint3x4(v)), 1e-5f));
    EXPECT_TRUE(NearMatrix(a * Matrix4x4::identity(), a, 0));
}

TEST(Matrix4x4, InverseRoundTripsAndSingularGivesZero) {
    for (const Pose& p : kPoses) {
        const Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        EXPECT_TRUE(NearMatrix(m * m.inverse(), Matrix4x4::identity(), 1e-4f)) << p.euler;
        const Vector3 v(3, -1, 2);
        // Looser than above, because undoing the 0.1 scale multiplies rounding error by ten.
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(v)), v, 1e-3f));
    }
    // A projection's bottom row is not (0, 0, 0, 1), so an inverse written only for TRS matrices
    // would fail here.
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.1f, 100);
    EXPECT_TRUE(NearMatrix(proj * proj.inverse(), Matrix4x4::identity(), 1e-4f));

    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TransposeSwapsRowsAndColumns) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i);
    const Matrix4x4 t = m.transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
    EXPECT_EQ(m(1, 2), 9.0f);  // column-major: column 2 starts at 8
}

TEST(Matrix4x4, CameraMatricesMapTheViewToGlClipSpace) {
    const Vector3 eye(2, 1.5f, -3);
    const Quaternion rot = Quaternion::Euler(20, 35, 0);
    const Matrix4x4 view = Matrix4x4::WorldToCamera(eye, rot);
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.5f, 50);
    const Matrix4x4 viewProj = proj * view;

    // In front of the camera lands at GL's -z; the flip makes eye space mirror the world.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + rot * Vector3(0, 0, 4)), Vector3(0, 0, -4), 1e-4f));
    // Rotation and translation alone have determinant +1; flipping z makes it negative.
    EXPECT_LT(view.determinant(), 0.0f);

    struct Case {
        Vector3 local;  // in the camera's own (left-handed) frame
        Vector3 ndc;
    };
    // Half of the 60 degree vertical field of view. At depth 10 the top edge is at 10 * t, about
    // 5.77, and the right edge at 1.5 times that, about 8.66.
    const float t = std::tan(30.0f * engine::Mathf::Deg2Rad);
    const Case cases[] = {
        {{0, 0, 0.5f}, {0, 0, -1}},             // centre of the near plane
        {{0, 0, 50}, {0, 0, 1}},                // centre of the far plane
        {{1.5f * t * 10, 0, 10}, {1, 0, NAN}},  // right edge stays on the right
        {{0, t * 10, 10}, {0, 1, NAN}},         // top edge stays on top
    };
    for (const Case& c : cases) {
        const Vector3 ndc = viewProj.MultiplyPoint(eye + rot * c.local);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << c.local;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << c.local;
        // NAN marks a depth that is not checked, since depth is not linear between the planes:
        // distance 10 lands near 0.92.
        if (!std::isnan(c.ndc.z)) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << c.local;
        }
    }

    // LookAtView is the same view for a camera turned toward its target.
    const Vector3 target(5, 0, 4);
    const Matrix4x4 lookView = Matrix4x4::LookAtView(eye, target);
    EXPECT_TRUE(
        Near(lookView.MultiplyPoint3x4(target), Vector3(0, 0, -Vector3::Distance(eye, target)), 1e-4f));
    EXPECT_TRUE(
        NearMatrix(lookView, Matrix4x4::WorldToCamera(eye, Quaternion::LookRotation(target - eye)), 1e-6f));
    // LookAt is the camera's pose without the z flip, so its inverse matches the view once the
    // flip is undone.
    EXPECT_TRUE(NearMatrix(Matrix4x4::LookAt(eye, target, Vector3::up()).inverse(),
                           Matrix4x4::Scale({1, 1, -1}) * lookView, 1e-4f));
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 0, 0)), Vector3(-1, -1, 0), 1e-6f));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(800, 600, 0)), Vector3(1, 1, 0), 1e-6f));
    // The middle of the box goes to the origin: 2 * 400 / 800 - 1 = 0.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(400, 300, 0)), Vector3(0, 0, 0), 1e-6f));
}

}  // namespace
