// The player's look ray and its dispatch to the game manager and HUD, in the item lab
// filled to 300 items, against one raw Bullet ray over the same boxes in the same run.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerController.h"

namespace {

using engine::Vector3;

// Times the player's look ray in a crowded scene and a bare Bullet ray as its yardstick. Lab adds
// copies of one item to the parsed scene before building it, then steps a few frames and syncs the
// transforms so that rays meet the boxes where they stand. Raw copies the live box colliders, so a
// Lab must exist before it is made. The first two benchmarks turn the camera through the same
// angles, which keeps their times comparable; the third leaves it still and calls UpdateRaycast.
struct Lab {
    std::unique_ptr<engine::Runtime> rt;
    Lab() {
        engine::Runtime::Options o;
        o.home = (std::filesystem::temp_directory_path() / "wm-bench-interaction").string();
        rt = std::make_unique<engine::Runtime>(o);
        std::ifstream in(engine::Content::Path("scenes/ItemLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        engine::Value doc = engine::Value::Parse(text.str());
        // Takes the document's first member by position, not by name, so the object list must stay
        // first in the scene file. It is a reference, so the copies are added to the document
        // itself.
        engine::Value& objects = doc.AsObject()[0].second;
        // Copies of the first item spread over the floor up to 300 items.
        std::string first;
        // Kept as text, so that each copy is parsed into a value of its own and growing the array
        // cannot disturb the source.
        for (auto& o : objects.AsArray())
            if (o["name"].AsString() == "KeyItem_00") first = o.Dump();
        for (int i = 0; i < 265; ++i) {
            engine::Value copy = engine::Value::Parse(first);
            copy.Set("name", engine::Value("Extra_" + std::to_string(i)));
            engine::Value pos = engine::Value::MakeArray();
            // Lays the copies out in rows of 23, 0.6 apart in x and 1.2 in z. The last, i = 264,
            // is column 11 of row 11, at x = -0.4 and z = 6.2.
            pos.AsArray() = {engine::Value(-7.0f + (i % 23) * 0.6f), engine::Value(0.2f), engine::Value(-7.0f + (i / 23) * 1.2f)};
            engine::Value t = engine::Value::MakeObject();
            t.Set("position", pos);
            copy.Set("transform", t);
            objects.AsArray().push_back(copy);
        }
        engine::SceneBuilder b("bench:ItemLab", objects);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        rt->scenes().CreateSceneWith("ItemLab", b.TakeRoots());
        rt->StepFrames(3, 0.02f);
        engine::Physics::SyncTransforms();
    }
};

// The same boxes (world-aligned, as the lab's are) in a bare Bullet world.
struct Raw {
    // The world is built from pointers to the three members above it, so they must stay declared
    // before it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    Raw() {
        for (auto* c : engine::FindObjectsOfType<engine::BoxCollider>()) {
            // Disabled colliders are left out so that the bare ray does not meet boxes the game
            // has switched off.
            if (!c->enabled()) continue;
            Vector3 p = c->transform()->TransformPoint(c->center);
            Vector3 s = c->transform()->lossyScale() * 0.5f;
            // Bullet wants half extents, and s is already half the scale: a size of 2 at scale 0.5
            // gives 2 × 0.25 = 0.5. The absolute value keeps a mirrored scale from making them
            // negative.
            Vector3 half{std::abs(c->size.x * s.x), std::abs(c->size.y * s.y), std::abs(c->size.z * s.z)};
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
    }
};

void BM_LookRayAndDispatch_ItemLab300(benchmark::State& state) {
    Lab lab;
    auto* p = Assets::Scripts::PlayerController::Instance();
    engine::Transform* cam = p->cameraMain.Get();
    int k = 0;
    for (auto _ : state) {
        // Turn a little each frame so the ray meets tables, items and walls in turn.
        cam->SetLocalEulerAngles({20.0f + (k % 9) * 3.0f, -40.0f + (k % 80), 0});
        p->RaycastItem();
        ++k;
    }
    benchmark::DoNotOptimize(p->interactingObject.Get());
}
BENCHMARK(BM_LookRayAndDispatch_ItemLab300);

void BM_LookRay_RawBullet_ItemLab300(benchmark::State& state) {
    Lab lab;
    Raw raw;
    auto* p = Assets::Scripts::PlayerController::Instance();
    engine::Transform* cam = p->cameraMain.Get();
    int k = 0, hits = 0;
    for (auto _ : state) {
        // Pitch runs from 20 to 44 degrees and yaw from -40 to 39; k = 10 gives 23 and -30. The
        // pairs repeat after 720 iterations.
        cam->SetLocalEulerAngles({20.0f + (k % 9) * 3.0f, -40.0f + (k % 80), 0});
        Vector3 from = cam->position(), to = from + cam->forward() * p->interactRange;
        btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
        // Made afresh for each ray, because the callback keeps the closest hit so far and an old
        // one would cut the next ray short.
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        raw.world.rayTest(a, b, cb);
        hits += cb.hasHit();
        ++k;
    }
    // Using the sum keeps the compiler from dropping the ray results as unused.
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_LookRay_RawBullet_ItemLab300);

void BM_LookRayAndDropPoint_ItemLab300(benchmark::State& state) {
    Lab lab;
    auto* p = Assets::Scripts::PlayerController::Instance();
    for (auto _ : state) p->UpdateRaycast();
    benchmark::DoNotOptimize(p->DropItemPoint()->position());
}
BENCHMARK(BM_LookRayAndDropPoint_ItemLab300);

}  // namespace
