// The boss's decision and perception per frame with the player in view, against the
// path and physics queries it makes, run bare in the same scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/PlayerController.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Value.h"

namespace {

using engine::Vector3;

// Sets what the boss's Decide costs beside the bare navigation and physics queries, all in one
// small scene described here as JSON. Scene builds it, runs a few frames and then fixes the boss's
// mask, ranges and facing, so the benchmarks start from the same state. The timed loops call
// Decide or the queries directly and never step the runtime, so nothing moves between iterations.
const char* kScene = R"({"objects": [
  {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.2, "cellHeight": 0.1}}]},
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Pillar", "layer": "Wall", "transform": {"position": [3, 1.5, 4]}, "components": [{"type": "BoxCollider", "fields": {"size": [1, 3, 1]}}]},
  {"name": "WP1", "transform": {"position": [-10, 0, -10]}},
  {"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [0, 1.02, 5]},
   "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}},
                  {"type": "PlayerController", "fields": {"cameraMain": "PLAYER/Cam"}}],
   "children": [{"name": "Cam", "transform": {"position": [0, 0.9, 0]}}]},
  {"name": "Boss", "tag": "Boss", "layer": "Enemy", "transform": {"position": [0, 0, -6]},
   "components": [
     {"type": "NavMeshAgent", "fields": {"speed": 2, "updateRotation": false}},
     {"type": "EnemyMoverment"},
     {"type": "Attack"}, {"type": "Idle"}, {"type": "Howl"}, {"type": "ChasePlayer"}, {"type": "ChaseSound"},
     {"type": "LookAround"}, {"type": "BossDying"}, {"type": "Pantrol", "fields": {"waypoints": ["WP1"]}},
     {"type": "EnemyBase", "fields": {"viewAngle": 90, "viewRadius": 20, "detectRange": 12}}]}
]})";

// The frames run before the boss is adjusted, so start-up work done in them cannot overwrite the
// values set afterwards.
struct Scene {
    std::unique_ptr<engine::Runtime> rt;
    Assets::Scripts::EnemyBase* boss = nullptr;
    Scene() {
        engine::Runtime::Options o;
        o.home = (std::filesystem::temp_directory_path() / "wm-bench-boss").string();
        rt = std::make_unique<engine::Runtime>(o);
        engine::Value v = engine::Value::Parse(kScene);
        engine::SceneBuilder b("bench:Boss", v["objects"]);
        // TakeRoots follows with no loop around this call, so the budget has to be large enough to
        // build the whole scene at once.
        b.BuildSome(1 << 30);
        // Fields such as cameraMain and waypoints name other objects, so they are resolved once
        // those objects have been built.
        b.ResolveReferences(false);
        rt->scenes().CreateSceneWith("Boss", b.TakeRoots());
        rt->StepFrames(3, 0.02f);
        boss = Assets::Scripts::EnemyBase::Instance();
        boss->targetMask = engine::LayerMask::GetMask({"Player"});
        boss->detectRange = 12;  // the mode's tuning replaced the scene's values at creation
        boss->viewRadius = 20;
        // Faces the boss along +z. It is placed at z -6 and the player at z 5, so the player is
        // about 11 units straight ahead, inside the range of 12. The pillar covers x 2.5 to 3.5
        // and leaves the line between them clear.
        boss->transform()->SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
        // No frame runs after this, so the physics side must take up the new rotation here.
        engine::Physics::SyncTransforms();
    }
};

void BM_BossDecideAndAct_PlayerInView(benchmark::State& state) {
    Scene s;
    s.boss->Decide();
    // Without a chase decision the loop would time some other behaviour; after SkipWithError the
    // loop body does not run.
    if (s.boss->currentState != Assets::Scripts::TypeBehavior::ChasePlayer) {
        state.SkipWithError("the boss does not see the player");
    }
    for (auto _ : state) {
        s.boss->Decide();
        // Puts the state back so that each Decide starts from a chase, whatever the previous one
        // chose.
        s.boss->currentState = Assets::Scripts::TypeBehavior::ChasePlayer;  // stays in view, not moving in
    }
    benchmark::DoNotOptimize(s.boss->currentState);
}
BENCHMARK(BM_BossDecideAndAct_PlayerInView);

// The queries one decision makes with the player in view: the paths to the player
// (reach tests), one sight sweep (overlap + ray), raw through the engine's wrappers.
void BM_BossQueries_Raw(benchmark::State& state) {
    Scene s;
    Vector3 from = s.boss->transform()->position(), to = Assets::Scripts::PlayerController::Instance()->transform()->position();
    const int mask = s.boss->targetMask;
    int n = 0;
    for (auto _ : state) {
        engine::NavMeshPath path;
        // The results of the three queries are summed into n, which is handed to DoNotOptimize
        // after the loop, so the calls count as used.
        n += engine::NavMesh::CalculatePath(from, to, path);
        auto hits = engine::Physics::OverlapSphere(from, s.boss->viewRadius, mask);
        n += static_cast<int>(hits.size());
        // The ray starts one unit above the boss's position and is cut off at detectRange, while
        // the overlap above uses the wider viewRadius.
        n += engine::Physics::Raycast(from + Vector3::up(), (to - from).normalized(), s.boss->detectRange, mask);
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_BossQueries_Raw);

void BM_BossPathReplan(benchmark::State& state) {
    Scene s;
    Vector3 from = s.boss->transform()->position();
    int k = 0;
    for (auto _ : state) {
        engine::NavMeshPath path;
        // The goal moves each time, so one path is not simply asked for again: x runs from -12 (k
        // = 0) to 11 (k = 23), then wraps to -12 at k = 24. With z at 12 these goals stay within
        // the floor, which reaches 15 units each way.
        engine::NavMesh::CalculatePath(from, Vector3(-12.0f + (k % 24), 0, 12), path);
        ++k;
    }
}
BENCHMARK(BM_BossPathReplan);

}  // namespace
