/*
 * Checks ray and overlap queries, the character controller, trigger callbacks and rigid bodies
 * against small scenes written as JSON text. Tests built on the room fixture get a loaded, stepped
 * scene, then move the body by its transform or by Move and read the result from positions,
 * queries or probe counters. The remaining tests build a harness of their own. Callbacks arrive
 * while the harness steps, so a test places an object, steps, and only then reads the counters.
 * The registration at the end lets scene text create the probe by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/Harness.h"

namespace {

using engine::Vector3;

// Counts the callbacks its object receives.
class TriggerProbe : public engine::Component {
public:
    // The counters run for the whole life of the component and are not reset, so a test compares
    // totals or copies a value before the part it measures.
    int enters = 0, stays = 0, exits = 0, collisions = 0;
    // Trigger enters and collision enters both append here in order of arrival.
    std::vector<std::string> others;
    void OnTriggerEnter(engine::Collider* c) override {
        ++enters;
        others.push_back(c->gameObject()->name);
    }
    void OnTriggerStay(engine::Collider*) override { ++stays; }
    void OnTriggerExit(engine::Collider*) override { ++exits; }
    void OnCollisionEnter(const engine::Collision& c) override {
        ++collisions;
        others.push_back(c.gameObject()->name);
    }
};

// The expected numbers below come from these sizes. The floor's top is at -0.5 + 0.5 = 0, the
// wall's near face at 5 - 0.1 = 4.9, and the zone covers x from 9 to 11 and y from 0 to 2. A
// capsule of height 2 centred at y 1.01 starts 0.01 above the floor.
constexpr const char* kRoom = R"({"objects": [
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Wall", "layer": "Wall", "transform": {"position": [0, 1.5, 5]},
   "components": [{"type": "BoxCollider", "fields": {"size": [20, 3, 0.2]}}]},
  {"name": "Zone", "transform": {"position": [10, 1, 0]},
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}, {"type": "TriggerProbe"}]},
  {"name": "Body", "transform": {"position": [0, 1.01, 0]},
   "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}}, {"type": "TriggerProbe"}]}
]})";

struct PhysicsRoom : ::testing::Test {
    wmtest::Harness h;
    engine::GameObject* body = nullptr;
    engine::CharacterController* cc = nullptr;
    void SetUp() override {
        h.LoadSceneText("Room", kRoom);
        body = wmtest::Harness::Find("Body");
        ASSERT_NE(body, nullptr);
        cc = body->GetComponent<engine::CharacterController>();
        h.Step(2);
    }
    // The found object is dereferenced at once, so the path must name an object in the loaded
    // scene.
    TriggerProbe* Probe(const char* path) { return wmtest::Harness::Find(path)->GetComponent<TriggerProbe>(); }
};

TEST_F(PhysicsRoom, RaycastReportsClosestHitAndMaskExcludesWall) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100));
    // The controller's own capsule is not in front of the ray origin (it starts inside it).
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    // The ray starts at z = 0 and meets the wall's near face, so point and distance are both 4.9,
    // and the normal points back towards the origin of the ray.
    EXPECT_NEAR(hit.point.z, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Inverting the mask keeps every layer but the wall's. Nothing else lies along z at height
    // 1.5, so the ray must find nothing.
    int noWall = ~engine::LayerMask::GetMask({"Wall"});
    EXPECT_FALSE(engine::Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100, noWall));
    EXPECT_FALSE(engine::Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, 4.0f));
}

TEST_F(PhysicsRoom, RaycastAllAndNonAllocReturnNearestFirst) {
    auto all = engine::Physics::RaycastAll({0, 10, 0.5f}, {0, -1, 0}, 100);
    ASSERT_EQ(all.size(), 1u);  // floor only (the body sits at x=0, z=0 with radius 0.4)
    // At x = 0, z = 0 the ray enters the top of the capsule near y = 2 and then reaches the floor
    // at 0, which fixes the order checked below.
    all = engine::Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "Body");
    EXPECT_EQ(all[1].collider->gameObject()->name, "Floor");

    // Two shapes lie on this ray but the buffer holds one. The call must return the number
    // written, and the hit it keeps must be the nearer one.
    engine::RaycastHit buf[1];
    ASSERT_EQ(engine::Physics::RaycastNonAlloc({0, 10, 0}, {0, -1, 0}, buf, 1, 100), 1);
    EXPECT_EQ(buf[0].collider->gameObject()->name, "Body");
    // Triggers can be left out.
    EXPECT_EQ(engine::Physics::RaycastAll({10, 10, 0}, {0, -1, 0}, 100, -1, engine::QueryTriggerInteraction::Ignore).size(), 1u);
    // The ray at x = 10 crosses the zone and then the floor, so counting triggers raises the
    // result from one to two. A mask of -1 has every layer bit set.
    EXPECT_EQ(engine::Physics::RaycastAll({10, 10, 0}, {0, -1, 0}, 100, -1, engine::QueryTriggerInteraction::Collide).size(), 2u);
}

TEST_F(PhysicsRoom, OverlapSphereFindsShapesAndHonoursMask) {
    // The sphere reaches z = 5.0, past the wall face at 4.9, and its lowest point at y = 1.0 stays
    // clear of the floor. Moved back to z = 4.0 it reaches only 4.5 and touches nothing.
    auto hits = engine::Physics::OverlapSphere({0, 1.5f, 4.5f}, 0.5f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject()->name, "Wall");
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 1.5f, 4.5f}, 0.5f, ~engine::LayerMask::GetMask({"Wall"})).empty());
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 1.5f, 4.0f}, 0.5f).empty());
}

TEST_F(PhysicsRoom, ControllerNeverPassesThroughWall) {
    // From a slow walk up to one huge step (a long frame is clamped, a teleport-sized move is not).
    for (float step : {0.05f, 0.5f, 3.0f, 50.0f}) {
        body->transform()->SetPosition({0, 1.01f, 0});
        h.Step(1);
        // Every step size asks for far more travel than the distance to the wall: 0.5 gives 20
        // moves, or 10 units, while 50 would give none and is raised to 3 moves.
        const int frames = std::max(3, static_cast<int>(10.0f / step));
        for (int i = 0; i < frames; ++i) cc->Move({0, -0.01f, step});
        // The capsule's centre can come no nearer than its radius to the wall face, 4.9 - 0.4 =
        // 4.5. The lower bound of 4.0 shows that the controller did reach the wall and was not
        // simply stuck at the start.
        EXPECT_LT(body->transform()->position().z, 4.9f - 0.4f + 1e-3f) << step;
        EXPECT_GT(body->transform()->position().z, 4.0f) << step;
    }
}

TEST_F(PhysicsRoom, ControllerSlidesAlongWallAndIsGrounded) {
    // The moves ask for 60 * 0.1 = 6 units along both x and z. The wall stops z near 4.5, and x
    // must still pass 5. The downward part keeps the capsule pressed to the floor, where its
    // centre rests near half its height.
    for (int i = 0; i < 60; ++i) cc->Move(Vector3(0.1f, 0, 0.1f) + Vector3(0, -0.1f, 0));
    Vector3 p = body->transform()->position();
    EXPECT_LT(p.z, 4.5f + 1e-3f);
    EXPECT_GT(p.x, 5.0f);  // kept moving along the wall
    EXPECT_NEAR(p.y, 1.0f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsRoom, DisabledControllerNeitherMovesNorCollides) {
    // No step runs between disabling the controller and the checks, so both Move and the ray query
    // must respect the change at once. An enabled capsule would be hit before the floor.
    cc->SetEnabled(false);
    Vector3 before = body->transform()->position();
    cc->Move({0, 0, 3});
    EXPECT_EQ(body->transform()->position().z, before.z);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
}

TEST_F(PhysicsRoom, TriggerEnterStayExitForController) {
    auto* zone = Probe("Zone");
    auto* me = Probe("Body");
    body->transform()->SetPosition({10, 1.01f, 0});
    h.Step(1);
    // One overlap is reported to both sides, to the trigger's object and to the controller's.
    EXPECT_EQ(zone->enters, 1);
    EXPECT_EQ(me->enters, 1);
    EXPECT_EQ(zone->others.front(), "Body");
    h.Step(5);
    EXPECT_EQ(zone->enters, 1);
    // Six steps have run inside the zone but only five stays are counted: the step that reports
    // the enter reports no stay.
    EXPECT_EQ(zone->stays, 5);
    EXPECT_EQ(me->stays, 5);
    body->transform()->SetPosition({0, 1.01f, 0});
    h.Step(3);
    EXPECT_EQ(zone->exits, 1);
    EXPECT_EQ(me->exits, 1);
    // The step that reports the exit adds no stay either, so the total remains at five.
    EXPECT_EQ(zone->stays, 5);
}

TEST_F(PhysicsRoom, DeactivatedColliderStopsReportingAndReentersOnActivation) {
    auto* zone = Probe("Zone");
    body->transform()->SetPosition({10, 1.01f, 0});
    h.Step(2);
    ASSERT_EQ(zone->enters, 1);
    body->SetActive(false);
    // Deactivation must freeze the count without sending an exit. Activating the body inside the
    // zone then counts as a new enter, which brings the total to two.
    int stays = zone->stays;
    h.Step(3);
    EXPECT_EQ(zone->stays, stays);
    EXPECT_EQ(zone->exits, 0);
    body->SetActive(true);
    h.Step(1);
    EXPECT_EQ(zone->enters, 2);
}

TEST(PhysicsBodies, RigidBodyFallsRestsAndReportsTriggerAndCollision) {
    wmtest::Harness h;
    h.LoadSceneText("Fall", R"({"objects": [
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}, {"type": "TriggerProbe"}]},
      {"name": "Zone", "transform": {"position": [0, 0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1, 2]}}, {"type": "TriggerProbe"}]},
      {"name": "Crate", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}, {"type": "Rigidbody"}, {"type": "TriggerProbe"}]}
    ]})");
    auto* crate = wmtest::Harness::Find("Crate");
    h.RunFor(3.0f);
    // The floor's top is at 0 and half the crate's height is 0.25, so that is where its centre
    // comes to rest.
    EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.03f);
    auto* floor = wmtest::Harness::Find("Floor")->GetComponent<TriggerProbe>();
    auto* zone = wmtest::Harness::Find("Zone")->GetComponent<TriggerProbe>();
    auto* self = crate->GetComponent<TriggerProbe>();
    // Resting contact counts as one collision enter, not one for each step. The floor has no
    // Rigidbody of its own yet is told as well, and passing into the zone adds nothing to the
    // crate's collision count.
    EXPECT_EQ(floor->collisions, 1);
    EXPECT_EQ(self->collisions, 1);
    EXPECT_EQ(zone->enters, 1);
    // The zone covers y from 0 to 1, so the crate comes to rest inside it and has not left.
    EXPECT_EQ(zone->exits, 0);
    // Still reported while the crate sleeps inside.
    int stays = zone->stays;
    h.Step(10);
    EXPECT_EQ(zone->stays, stays + 10);
    // Moving the crate away by its transform ends the overlap.
    crate->transform()->SetPosition({20, 0.25f, 0});
    // The zone covers x from -1 to 1, so x = 20 is well outside it.
    h.Step(2);
    EXPECT_EQ(zone->exits, 1);
}

TEST(PhysicsBodies, IgnoredLayerPairsDoNotCollide) {
    wmtest::Harness h;
    // "ItemHold" ignores "Item" in project.json.
    h.LoadSceneText("Layers", R"({"objects": [
      {"name": "Shelf", "layer": "ItemHold", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
      {"name": "Floor", "transform": {"position": [0, -5.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}]},
      {"name": "Key", "layer": "Item", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}}, {"type": "Rigidbody"}]}
    ]})");
    h.RunFor(3.0f);
    // The key starts right above the shelf, whose top is at 0. Falling through, it lands on the
    // floor at -5.5 + 0.5 = -5 and rests one radius higher, at -4.8. Had the shelf stopped it, y
    // would be about 0.2.
    EXPECT_NEAR(wmtest::Harness::Find("Key")->transform()->position().y, -4.8f, 0.05f);
}


// Shape fields are plain fields: a change from code reaches the world by the next
// sync, for every kind of collider, without the collider being re-enabled.
TEST(PhysicsBodies, ShapeFieldsChangedFromCodeReachQueries) {
    // Add creates a collider that stays short of x = 2, and grow changes that same collider so
    // that it reaches about x = 3.
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*)> add, grow;
    };
    const Case cases[] = {
        {"box", [](engine::GameObject* g) { g->AddComponent<engine::BoxCollider>()->size = {1, 1, 1}; },
         [](engine::GameObject* g) { g->GetComponent<engine::BoxCollider>()->size = {6, 1, 1}; }},
        {"sphere", [](engine::GameObject* g) { g->AddComponent<engine::SphereCollider>()->radius = 0.5f; },
         [](engine::GameObject* g) { g->GetComponent<engine::SphereCollider>()->radius = 3; }},
        {"capsule",
         [](engine::GameObject* g) {
             auto* c = g->AddComponent<engine::CapsuleCollider>();
             // The capsule has to lie along x here, because its height is what must reach the ray:
             // 6 / 2 = 3.
             c->direction = 0;
             c->height = 1;
         },
         [](engine::GameObject* g) { g->GetComponent<engine::CapsuleCollider>()->height = 6; }},
        {"mesh",
         [](engine::GameObject* g) {
             auto* m = g->AddComponent<engine::MeshCollider>();
             // A flat square at y = 0 made of two triangles that share the diagonal from vertex 0
             // to 2. Both are wound alike, facing up towards the ray.
             m->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
             m->triangles = {0, 1, 2, 0, 2, 3};
         },
         [](engine::GameObject* g) {
             auto* m = g->GetComponent<engine::MeshCollider>();
             for (auto& v : m->vertices) v.x *= 6;
             // The vertices are edited in place, so this case announces the change itself; the
             // other kinds only assign a field.
             m->MarkMeshChanged();
         }},
        {"controller", [](engine::GameObject* g) { g->AddComponent<engine::CharacterController>()->radius = 0.5f; },
         [](engine::GameObject* g) { g->GetComponent<engine::CharacterController>()->radius = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness for each case keeps the shape of the previous case out of this one's queries.
        wmtest::Harness h;
        h.LoadSceneText("Shapes", R"({"objects": []})");
        auto* g = engine::GameObject::Create("Shape");
        c.add(g);
        h.Step(1);
        // A ray down at x = 2 misses the small shape and hits it once it has grown.
        EXPECT_FALSE(engine::Physics::Raycast({2, 10, 0}, {0, -1, 0}, 20));
        c.grow(g);
        h.Step(1);
        EXPECT_TRUE(engine::Physics::Raycast({2, 10, 0}, {0, -1, 0}, 20));
    }
}

// Many bodies added and removed at once rebalance the broadphase: every remaining
// body must still be found where it is, and no removed one.
TEST(PhysicsBodies, QueriesStayExactAcrossBulkAddsAndRemovals) {
    wmtest::Harness h;
    h.LoadSceneText("Bulk", R"({"objects": []})");
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < 400; ++i) {
        auto* g = engine::GameObject::Create("B" + std::to_string(i));
        // The boxes form a 20 by 20 grid with a spacing of 3. Box 25, for example, goes to x = 15,
        // z = 3.
        g->transform()->SetPosition({(i % 20) * 3.0f, 0, (i / 20) * 3.0f});
        g->AddComponent<engine::BoxCollider>();
        boxes.push_back(g);
    }
    h.Step(3);
    // Every second box goes, which leaves gaps all over the grid. The checks below work from the
    // index alone, since the even pointers in the vector must not be used after this.
    for (int i = 0; i < 400; i += 2) engine::Object::Destroy(boxes[i]);
    h.Step(3);
    for (int i = 0; i < 400; ++i) {
        engine::RaycastHit hit;
        bool found = engine::Physics::Raycast({(i % 20) * 3.0f, 5, (i / 20) * 3.0f}, {0, -1, 0}, hit, 10);
        ASSERT_EQ(found, i % 2 == 1) << "box " << i;
        if (found) {
            // The name shows that the ray found the box of this grid place and not a neighbour.
            EXPECT_EQ(hit.collider->gameObject()->name, "B" + std::to_string(i));
        }
    }
}

TEST(PhysicsBodies, TheCharacterControllerHonoursIgnoredLayerPairs) {
    // "ItemHold" ignores "Player": a held item must never shove the player about; nor does an
    // item lying in a doorway stop the player (the walls and the rest do).
    struct Case {
        const char* wallLayer;
        bool passes;
    };
    for (Case c : {Case{"ItemHold", true}, Case{"Item", true}, Case{"Wall", false}, Case{"Door", false}}) {
        SCOPED_TRACE(c.wallLayer);
        wmtest::Harness h;
        // The layer name is spliced into the scene text, so the block's layer is the only thing
        // that differs between the cases.
        h.LoadSceneText("Layers", std::string(R"({"objects": [
          {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
          {"name": "Block", "layer": ")") + c.wallLayer + R"(", "transform": {"position": [0, 1.5, 3]},
           "components": [{"type": "BoxCollider", "fields": {"size": [6, 3, 0.4]}}]},
          {"name": "Body", "layer": "Player", "transform": {"position": [0, 1.01, 0]},
           "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}}]}
        ]})");
        h.Step(2);
        auto* cc = wmtest::Harness::Find("Body")->GetComponent<engine::CharacterController>();
        // The moves ask for 60 * 0.1 = 6 units, enough to clear the block, which covers z from 2.8
        // to 3.2. It is 6 wide, so a controller walking straight ahead cannot miss it.
        for (int i = 0; i < 60; ++i) {
            cc->Move({0, -0.01f, 0.1f});
            h.Step(1);
        }
        float z = cc->transform()->position().z;
        // A blocked capsule stops with its centre near 2.8 - 0.4 = 2.4. The limit subtracts 0.35
        // and so allows 0.05 of slack.
        if (c.passes)
            EXPECT_GT(z, 5.0f);
        else
            EXPECT_LT(z, 3.0f - 0.2f - 0.35f);
    }
}

}  // namespace

// The string must match the type used in the scene texts above.
WM_REGISTER_COMPONENT(TriggerProbe, "TriggerProbe");
