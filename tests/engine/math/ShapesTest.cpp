/*
 * Checks the box, rectangle and colour types with small hand-computed values. The main difference
 * to keep in mind is at the edges: Bounds counts its surface as inside and touching boxes as
 * intersecting, while Rect leaves out its maximum edges and does not count a shared edge as
 * overlap. Each test builds its own values; only the Encapsulate test depends on the order of its
 * steps.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

using engine::Bounds;
using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

TEST(Bounds, ConstructedFromCentreAndSize) {
    const Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    // Extents are half the size, so centre (1, 2, 3) minus (1, 2, 3) puts the minimum at the
    // origin.
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    const Bounds m = Bounds::FromMinMax(Vector3(-1, 0, 2), Vector3(3, 2, 4));
    EXPECT_EQ(m.center, Vector3(1, 1, 3));
    EXPECT_EQ(m.extents, Vector3(2, 1, 1));
}

TEST(Bounds, ContainsIncludesTheSurface) {
    const Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {{{0, 0, 0}, true},
                          {{1, 1, 1}, true},
                          {{-1, 0.5f, 0}, true},
                          {{1.001f, 0, 0}, false},
                          {{0, 0, -2}, false}};
    for (const Case& c : cases) EXPECT_EQ(b.Contains(c.p), c.inside) << c.p;
}

TEST(Bounds, EncapsulateGrowsToFit) {
    // A zero-size box still holds its centre, so the origin stays inside as the box grows.
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Vector3(-1, 3, 1));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 3, 1));
    // This box spans 9 to 11 in z and -1 to 1 in x and y, so only the maximum z moves.
    b.Encapsulate(Bounds(Vector3(0, 0, 10), Vector3(2, 2, 2)));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 3, 11));
    b.Encapsulate(Vector3(0, 0, 5));  // already inside: unchanged
    EXPECT_EQ(b.max(), Vector3(2, 3, 11));
    // Expand adds to the full size, so each face moves out by 1.
    b.Expand(2);
    EXPECT_EQ(b.min(), Vector3(-2, -2, -1));
}

TEST(Bounds, IntersectsCountsTouching) {
    const Bounds a(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3(1, 1, 1))));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // faces touch
    // This box starts at x = 1.01, just past the face at 1.
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.01f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 0, 5), Vector3(2, 2, 2))));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3::zero(), Vector3(10, 10, 10))));  // contains it
}

TEST(Bounds, ClosestPointAndSqrDistance) {
    const Bounds b(Vector3::zero(), Vector3(2, 2, 2));
    EXPECT_EQ(b.ClosestPoint(Vector3(0.5f, 0, -0.5f)), Vector3(0.5f, 0, -0.5f));
    EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, -0.5f)), 0.0f);
    EXPECT_EQ(b.ClosestPoint(Vector3(3, 0.5f, 0)), Vector3(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(3, 0.5f, 0)), 4.0f);
    // Each axis is clamped on its own: 4 and 5 both go to 1, and -1 stays. The squared distance is
    // then 3 * 3 + 4 * 4 = 25.
    EXPECT_EQ(b.ClosestPoint(Vector3(4, 5, -1)), Vector3(1, 1, -1));
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(4, 5, -1)), 9.0f + 16.0f);
}

TEST(Rect, EdgesAndHalfOpenContains) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.xMax(), 110);
    EXPECT_EQ(r.yMin(), 20);
    EXPECT_EQ(r.yMax(), 70);
    EXPECT_EQ(r.center(), Vector2(60, 45));
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Minimum edges are inside and maximum edges outside, so a point on the border of two
    // adjoining rectangles belongs to just one.
    const Case cases[] = {
        {{10, 20}, true}, {{60, 45}, true}, {{110, 45}, false}, {{60, 70}, false}, {{9.99f, 45}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // A negative width is not turned round, so even a point between -5 and 0 is outside.
    EXPECT_FALSE(Rect(0, 0, -5, 5).Contains(Vector2(-1, 1)));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
    // They share the square from (100, 60) to (110, 70).
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 50, 50)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));  // shares only an edge
}

TEST(Color, ArithmeticAndLerp) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 0.5f), Color(0.5f, 0, 0, 0.5f));  // alpha too
    // t is clamped, so 3 gives the end colour.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.25f, 0.5f));
    // Sums are not clamped: the two opaque alphas add up to 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_NE(Color::red(), Color::blue());
}

}  // namespace
