// Ray casts against boxes and the controller's sweeps against upright boxes are computed in
// closed form; these cases pin them to the geometry, edges and corners included, next to a
// tilted box and a start close to a corner that still go through Bullet's iterative cast.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "support/Harness.h"

namespace {

using engine::Vector3;

std::string V(Vector3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// One box (size 2 before its scale) and, far away unless placed, a controller of radius 0.5
// and height 2 that does not step.
std::string Scene(Vector3 rotation, Vector3 scale, Vector3 body) {
    return R"({"objects": [
      {"name": "Block", "transform": {"position": [0, 0, 0], "rotation": )" + V(rotation) + R"(, "scale": )" + V(scale) +
           R"(}, "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
      {"name": "Body", "transform": {"position": )" + V(body) + R"(},
       "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.5, "stepOffset": 0, "skinWidth": 0.01}}]}
    ]})";
}

constexpr float kSkin = 0.01f;

TEST(ClosedFormQueries, ControllerStopsWhereItsCapsuleFirstTouchesTheBox) {
    const float s2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vector3 rotation, scale, start, motion, end;
        bool below;
    };
    // Boxes keep a margin of 0.04 inside their size and are rounded by it, as Bullet builds
    // them: edges and corners are met by a sphere of 0.54 around the box's core of 0.96.
    const float core = 0.96f, reach = 0.54f;
    const float edgeDrop = std::sqrt(reach * reach - 0.34f * 0.34f);          // 0.34 off a core edge
    const float cornerDrop = std::sqrt(reach * reach - 2 * 0.34f * 0.34f);  // 0.34 off along both axes
    const Case cases[] = {
        {"face", {}, {1, 1, 1}, {-3, 0, 0}, {5, 0, 0}, {-1.5f - kSkin, 0, 0}, false},
        {"vertical edge of a turned box", {0, 45, 0}, {1, 1, 1}, {-3, 0, 0}, {5, 0, 0}, {-core * s2 - reach - kSkin, 0, 0}, false},
        {"down onto a turned, stretched top", {0, 30, 0}, {2, 0.5f, 3}, {0.5f, 4, 0.5f}, {0, -5, 0}, {0.5f, 0.5f + 1 + kSkin, 0.5f}, true},
        {"down onto a top edge", {}, {1, 1, 1}, {-1.3f, 4, 0}, {0, -5, 0}, {-1.3f, core + edgeDrop + 0.5f + kSkin, 0}, true},
        {"down onto a top corner", {}, {1, 1, 1}, {-1.3f, 4, -1.3f}, {0, -5, 0}, {-1.3f, core + cornerDrop + 0.5f + kSkin, -1.3f}, true},
        {"past the side", {}, {1, 1, 1}, {-1.6f, 4, 0}, {0, -5, 0}, {-1.6f, -1, 0}, false},
        // Through Bullet: a tilted box, and a start within reach of a corner it does not touch.
        {"down onto a tilted top", {20, 0, 0}, {1, 1, 1}, {0, 4, 0}, {0, -5, 0}, {0, 1.5f / std::cos(0.3490659f) + 0.5f + kSkin, 0}, true},
        {"diagonally into a vertical edge from close by", {}, {1, 1, 1}, {-1.4f, 0, -1.4f}, {1, 0, 1},
         {-core - (reach + kSkin) / s2, 0, -core - (reach + kSkin) / s2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wmtest::Harness h;
        h.LoadSceneText("Sweep", Scene(c.rotation, c.scale, c.start));
        auto* cc = wmtest::Harness::Find("Body")->GetComponent<engine::CharacterController>();
        h.Step(1);
        cc->Move(c.motion);
        const Vector3 p = cc->transform()->position();
        EXPECT_NEAR(p.x, c.end.x, 2e-3f);
        EXPECT_NEAR(p.y, c.end.y, 2e-3f);
        EXPECT_NEAR(p.z, c.end.z, 2e-3f);
        EXPECT_EQ(cc->isGrounded(), c.below);
    }
}

TEST(ClosedFormQueries, RaysHitBoxesAtTheirSurface) {
    struct Case {
        const char* name;
        Vector3 rotation, scale, origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"down onto a turned top", {0, 30, 0}, {1, 1, 1}, {0, 5, 0.3f}, {0, -1, 0}, true, 4, {0, 1, 0}},
        {"along a turned, stretched box", {0, 90, 0}, {3, 1, 1}, {0, 0, -10}, {0, 0, 1}, true, 7, {0, 0, -1}},
        {"slanting into a side", {}, {1, 1, 1}, {-5, 3, 0}, {5, -3, 0}, true, 0.8f * std::sqrt(34.0f), {-1, 0, 0}},
        {"parallel above the top", {}, {1, 1, 1}, {0, 1.5f, -10}, {0, 0, 1}, false, 0, {}},
        {"pointing away", {}, {1, 1, 1}, {0, 0, -3}, {0, 0, -1}, false, 0, {}},
        // Across a rounded top edge: in along the diagonal, it meets the rounding.
        {"into a top edge", {}, {1, 1, 1}, {-3, 3, 0}, {1, -1, 0}, true, 2 * std::sqrt(2.0f) * (3 - 0.96f) / 2 - 0.04f, {-0.70710678f, 0.70710678f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wmtest::Harness h;
        h.LoadSceneText("Ray", Scene(c.rotation, c.scale, {100, 100, 100}));
        h.Step(1);
        engine::RaycastHit hit;
        ASSERT_EQ(engine::Physics::Raycast(c.origin, c.direction, hit, 50), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, "Block");
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
        auto all = engine::Physics::RaycastAll(c.origin, c.direction, 50);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0].distance, c.distance, 1e-4f);
    }
}

}  // namespace
