// Costs of the physics layer against raw Bullet doing the same query in the same run.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Vector3;

// Times ray casts and character moves through the engine's physics layer and through Bullet
// directly, plus a fixed step of the engine alone. EngineScene and RawScene place the same boxes
// and floor from BoxPos, and each pair of benchmarks draws its rays or motion from the same
// formulas over a counter k that starts at 0. A change to the layout, ray length or walking speed
// must therefore be made on both sides, or the pair stops measuring the same query.
constexpr int kGrid = 45;  // 45 x 45 = 2025 boxes, first 2000 used
constexpr int kBoxes = 2000;
constexpr float kSpacing = 3.0f;

// Box 100 is in column 10, row 2, so it sits at (30, 1.2, 6). Because 45 is a multiple of 3, the
// three heights 0.5, 1.2 and 1.9 change from column to column and stay the same along z.
Vector3 BoxPos(int i) { return {(i % kGrid) * kSpacing, 0.5f + (i % 3) * 0.7f, (i / kGrid) * kSpacing}; }

struct EngineScene {
    std::unique_ptr<engine::Runtime> rt;
    engine::CharacterController* cc = nullptr;
    EngineScene() {
        engine::Runtime::Options o;
        o.home = (std::filesystem::temp_directory_path() / "wm-bench-physics").string();
        rt = std::make_unique<engine::Runtime>(o);
        rt->scenes().CreateSceneWith("Bench", {});
    }
    void AddBoxes() {
        auto* root = engine::GameObject::Create("Boxes");
        for (int i = 0; i < kBoxes; ++i) {
            auto* g = engine::GameObject::Create("Box", root);
            g->transform()->SetPosition(BoxPos(i));
            g->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        }
        auto* floor = engine::GameObject::Create("Floor");
        // The floor's top is at y = 0 and it reaches from -40 to 160 in x and z, beyond the box
        // field, which ends near 132.
        floor->transform()->SetPosition({60, -0.5f, 60});
        floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    }
};

struct RawScene {
    // Declaration order matters here: the dispatcher takes the configuration's address, and the
    // world takes the addresses of all three, so they have to be constructed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Bullet takes half extents, so 0.5 matches the engine's size of 1, and the floor's 100, 0.5,
    // 100 matches 200, 1, 200.
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floorShape{btVector3(100, 0.5f, 100)};
    // The second number is only the straight part between the caps, so the capsule is 1.2 + 2 *
    // 0.4 = 2.0 tall.
    btCapsuleShape capsule{0.4f, 1.2f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    RawScene() {
        // The extra last index, kBoxes, is the floor.
        for (int i = 0; i < kBoxes + 1; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            Vector3 p = i < kBoxes ? BoxPos(i) : Vector3(60, -0.5f, 60);
            o->setCollisionShape(i < kBoxes ? static_cast<btCollisionShape*>(&box) : &floorShape);
            // Set before the object joins the world, because the broadphase entry is made from the
            // bounds at that moment.
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
    }
};

// Rays across the box field at varied heights and headings.
Vector3 RayOrigin(int k) { return {-2.0f, 0.3f + (k % 5) * 0.4f, 1.0f + (k % 40) * kSpacing}; }
// The heading drifts sideways by -0.15 to 0.15 per unit of x, in seven steps. At k = 3 the ray
// runs straight along z = 10, between the box rows at 9 and 12, and misses; slanted rays can drift
// into a row. With 40 origins and 7 headings the pattern repeats after 280 rays.
Vector3 RayDir(int k) { return Vector3(1.0f, 0.0f, 0.05f * ((k % 7) - 3)).normalized(); }

void BM_Raycast_Engine(benchmark::State& state) {
    EngineScene s;
    s.AddBoxes();
    // One step before timing keeps any first-step work on the new colliders out of the ray times.
    s.rt->Step(0.02f);
    int k = 0, hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        hits += engine::Physics::Raycast(RayOrigin(k), RayDir(k), hit, 200.0f) ? 1 : 0;
        ++k;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast_Engine);

void BM_Raycast_RawBullet(benchmark::State& state) {
    RawScene s;
    int k = 0, hits = 0;
    for (auto _ : state) {
        // rayTest wants two end points, not a direction and a length, so the unit direction is
        // scaled to the 200 the engine benchmark passes.
        Vector3 o = RayOrigin(k), d = RayDir(k) * 200.0f;
        btVector3 from(o.x, o.y, o.z), to(o.x + d.x, o.y + d.y, o.z + d.z);
        // The callback remembers the closest hit so far, so each ray needs a fresh one; a reused
        // one would ignore hits farther off than an earlier ray's.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        s.world.rayTest(from, to, cb);
        hits += cb.hasHit() ? 1 : 0;
        ++k;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast_RawBullet);

// One walking frame of the player among the boxes (slides along them, steps, gravity).
Vector3 WalkStart() { return {kSpacing * 0.5f + 20 * kSpacing, 1.02f, kSpacing * 0.5f + 20 * kSpacing}; }

void BM_CharacterMove_Engine(benchmark::State& state) {
    EngineScene s;
    s.AddBoxes();
    auto* player = engine::GameObject::Create("Player");
    player->transform()->SetPosition(WalkStart());
    auto* cc = player->AddComponent<engine::CharacterController>();
    // Matches the radius of the raw scene's capsule.
    cc->radius = 0.4f;
    s.rt->Step(0.02f);
    int k = 0;
    for (auto _ : state) {
        // Starts over every 200 frames at (61.5, 1.02, 61.5), midway between four boxes. An
        // unblocked walk covers 200 * 0.06 = 12 units, so the player stays inside the field
        // however long the benchmark runs.
        if (k % 200 == 0) player->transform()->SetPosition(WalkStart());
        // Integer division holds one heading for a whole walk: frames 400 to 599 all use 0.6
        // radians.
        const float a = 0.3f * (k / 200);
        cc->Move(Vector3(std::sin(a) * 0.06f, -0.1f, std::cos(a) * 0.06f));
        ++k;
    }
}
BENCHMARK(BM_CharacterMove_Engine);

// The raw call doing the same query: one capsule sweep along the same frame's motion.
void BM_CharacterMove_RawBulletSweep(benchmark::State& state) {
    RawScene s;
    int k = 0;
    btVector3 pos(WalkStart().x, WalkStart().y, WalkStart().z);
    for (auto _ : state) {
        if (k % 200 == 0) pos = btVector3(WalkStart().x, WalkStart().y, WalkStart().z);
        const float a = 0.3f * (k / 200);
        btVector3 to = pos + btVector3(std::sin(a) * 0.06f, -0.1f, std::cos(a) * 0.06f);
        // The closest fraction starts at 1, which also stands for no hit, so the line that
        // advances pos needs no separate case.
        btCollisionWorld::ClosestConvexResultCallback cb(pos, to);
        s.world.convexSweepTest(&s.capsule, btTransform(btQuaternion::getIdentity(), pos),
                                btTransform(btQuaternion::getIdentity(), to), cb);
        // Moves up to the first contact and drops the rest, with no slide. On the first frame the
        // capsule's bottom is 0.02 above the floor and the motion goes down 0.1, so it stops after
        // about a fifth of the way.
        pos = pos.lerp(to, cb.m_closestHitFraction);
        ++k;
    }
}
BENCHMARK(BM_CharacterMove_RawBulletSweep);

// A fixed step with 200 resting rigid bodies and 50 trigger volumes around them.
void BM_FixedStep_200Bodies_50Triggers(benchmark::State& state) {
    EngineScene s;
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    for (int i = 0; i < 200; ++i) {
        auto* g = engine::GameObject::Create("Crate");
        // Crates stand 2 apart in 10 rows of 20, from x -20 to 18 and z -10 to 8.
        g->transform()->SetPosition({(i % 20) * 2.0f - 20, 0.5f, (i / 20) * 2.0f - 10});
        g->AddComponent<engine::BoxCollider>();
        g->AddComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < 50; ++i) {
        auto* g = engine::GameObject::Create("Zone");
        // Zones are 4 apart, twice the crate spacing, so each is centred over a crate: zone 11 and
        // crate 42 share x = -16, z = -6. With height 2 at y = 1 they reach down to the floor.
        g->transform()->SetPosition({(i % 10) * 4.0f - 20, 1, (i / 10) * 4.0f - 10});
        auto* b = g->AddComponent<engine::BoxCollider>();
        b->isTrigger = true;
        b->size = {3, 2, 3};
    }
    // Settling has to come before the loop, or the first iterations would time falling crates and
    // new contacts.
    s.rt->RunFor(5.0f, 0.02f);  // let everything come to rest
    for (auto _ : state) s.rt->Step(0.02f);
}
BENCHMARK(BM_FixedStep_200Bodies_50Triggers);

}  // namespace
