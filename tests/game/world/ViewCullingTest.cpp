// Storeys and rooms of a built house switch their renderers and lamps by where the
// camera is; colliders always stay.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/RoomView.h"
#include "game/world/StoreyView.h"
#include "support/Harness.h"

using wmtest::Harness;

namespace {

// Two storeys; the lower has rooms A and B (A sees B), and C, which neither sees;
// a stair opening joins the storeys over x 8..10.
const char* kHouse = R"({"objects": [
  {"name": "Cam", "transform": {"position": [1, 1.5, -1]}, "components": [{"type": "Camera"}]},
  {"name": "Ground", "components": [{"type": "StoreyView", "fields": {"floorY": 0, "top": 3,
      "openings": [[8, 0, -2], [10, 7, 0]]}}], "children": [
    {"name": "Wall", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]},
    {"name": "A", "components": [{"type": "RoomView", "fields": {"area": [[0, 0, -2], [4, 3, 0]], "seen": ["A", "B"]}}],
     "children": [{"name": "Floor", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]},
                  {"name": "Lamp", "components": [{"type": "Light"}]}]},
    {"name": "B", "components": [{"type": "RoomView", "fields": {"area": [[4, 0, -2], [8, 3, 0]], "seen": ["A", "B", "C"]}}],
     "children": [{"name": "Floor", "components": [{"type": "MeshRenderer"}]}]},
    {"name": "C", "components": [{"type": "RoomView", "fields": {"area": [[8, 0, -2], [12, 3, 0]], "seen": ["B", "C"]}}],
     "children": [{"name": "Floor", "components": [{"type": "MeshRenderer"}]}]}]},
  {"name": "Upper", "components": [{"type": "StoreyView", "fields": {"floorY": 3.5, "top": 6.5,
      "openings": [[8, 0, -2], [10, 7, 0]]}}], "children": [
    {"name": "Landing", "components": [{"type": "RoomView", "fields": {"area": [[8, 3.5, -2], [12, 6.5, 0]], "seen": ["Landing"]}}],
     "children": [{"name": "Floor", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"}]}]},
    {"name": "Far", "components": [{"type": "RoomView", "fields": {"area": [[20, 3.5, -2], [24, 6.5, 0]], "seen": ["Far"]}}],
     "children": [{"name": "Floor", "components": [{"type": "MeshRenderer"}]}]}]}
]})";

bool Drawn(const char* path) { return Harness::Find(path)->GetComponent<engine::MeshRenderer>()->enabled(); }

}  // namespace

TEST(ViewCulling, RoomsAndStoreysFollowTheCamera) {
    Harness h;
    h.LoadSceneText("House", kHouse);
    engine::Transform* cam = Harness::Find("Cam")->transform();
    struct Case {
        engine::Vector3 at;
        bool a, b, c, wall, landing, far;
    };
    const Case cases[] = {
        {{1, 1.5f, -1}, true, true, false, true, false, false},  // in A: C is out of sight, the upper storey too
        {{5, 1.5f, -1}, true, true, true, true, false, false},   // in B: all three
        {{9, 1.5f, -1}, false, true, true, true, true, false},   // in C by the stair: the landing above, not the far room
        {{9, 5, -1}, false, true, true, true, true, false},      // at the stair head: the rooms the stair opens into
        {{21, 5, -1}, false, false, false, false, false, true},  // far along the upper storey: nothing below
    };
    for (const Case& k : cases) {
        cam->SetPosition(k.at);
        h.Step(1);
        const std::string at = std::to_string(k.at.x) + ", " + std::to_string(k.at.y);
        EXPECT_EQ(Drawn("Ground/A/Floor"), k.a) << at;
        EXPECT_EQ(Drawn("Ground/B/Floor"), k.b) << at;
        EXPECT_EQ(Drawn("Ground/C/Floor"), k.c) << at;
        EXPECT_EQ(Drawn("Ground/Wall"), k.wall) << at;
        EXPECT_EQ(Drawn("Upper/Landing/Floor"), k.landing) << at;
        EXPECT_EQ(Drawn("Upper/Far/Floor"), k.far) << at;
        EXPECT_EQ(Harness::Find("Ground/A/Lamp")->GetComponent<engine::Light>()->enabled(), k.a) << "lamps go with their room";
    }
    // Colliders are never switched: hidden floors still carry the player.
    EXPECT_TRUE(Harness::Find("Upper/Landing/Floor")->GetComponent<engine::BoxCollider>()->enabled());
}
