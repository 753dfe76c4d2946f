// What a door costs the boss's navigation in the door lab: cutting the hole of an open
// leaf (one swing's re-carve), lifting it again, and the per-frame check of every door's
// obstacle when nothing moves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/world/DoorController.h"

namespace {

using Assets::Scripts::DoorController;

struct Lab {
    std::unique_ptr<engine::Runtime> rt;
    DoorController* door = nullptr;
    engine::NavMeshObstacle* obstacle = nullptr;
    engine::NavSystem* nav = nullptr;

    Lab() {
        engine::Runtime::Options o;
        o.home = (std::filesystem::temp_directory_path() / "wm-bench-doors").string();
        rt = std::make_unique<engine::Runtime>(o);
        std::ifstream in(engine::Content::Path("scenes/DoorLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        engine::Value doc = engine::Value::Parse(text.str());
        engine::SceneBuilder b("bench:DoorLab", doc["objects"]);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        rt->scenes().CreateSceneWith("DoorLab", b.TakeRoots());
        rt->StepFrames(3, 0.02f);
        nav = engine::NavSystem::Current();
        for (engine::Scene* s : engine::SceneManager::LoadedScenes())
            if (auto* g = s->FindPath("door_boss")) door = g->GetComponent<DoorController>();
        obstacle = door->navMeshModel.Get();
        // Open the boss's door and let the leaf come to rest, the hole not yet cut.
        door->Use(nullptr, nullptr, nullptr);
        for (int i = 0; i < 600 && !door->isTargetAngleReached; ++i) {
            rt->StepFrames(1, 0.02f);
            Hold();
        }
        Hold();
        nav->UpdateObstacles(0.02f);
    }
    // Keeps the carve for the benchmark itself to make.
    void Hold() {
        door->CancelInvoke("EnableNavMesh");
        obstacle->carving = false;
    }
};

void BM_DoorSwingRecarve_DoorLab(benchmark::State& state) {
    Lab lab;
    lab.obstacle->carveOnlyStationary = false;
    for (auto _ : state) {
        lab.obstacle->carving = true;
        lab.nav->UpdateObstacles(0.02f);  // the hole of the open leaf, its tiles rebuilt
        state.PauseTiming();
        if (!lab.obstacle->isCarved()) state.SkipWithError("the leaf was not carved");
        lab.obstacle->carving = false;
        lab.nav->UpdateObstacles(0.02f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DoorSwingRecarve_DoorLab)->Unit(benchmark::kMicrosecond);

void BM_DoorCloseUncarve_DoorLab(benchmark::State& state) {
    Lab lab;
    lab.obstacle->carveOnlyStationary = false;
    for (auto _ : state) {
        state.PauseTiming();
        lab.obstacle->carving = true;
        lab.nav->UpdateObstacles(0.02f);
        lab.obstacle->carving = false;
        state.ResumeTiming();
        lab.nav->UpdateObstacles(0.02f);  // the hole lifted as the door shuts
    }
}
BENCHMARK(BM_DoorCloseUncarve_DoorLab)->Unit(benchmark::kMicrosecond);

// Every frame each door's obstacle is checked for movement, even when none moves.
void BM_DoorObstaclesIdleFrame_DoorLab(benchmark::State& state) {
    Lab lab;
    for (auto _ : state) lab.nav->UpdateObstacles(0.02f);
}
BENCHMARK(BM_DoorObstaclesIdleFrame_DoorLab);

// A frame of the whole lab while one door swings (animation of the leaf, its collider, the rest).
void BM_DoorLabFrameWhileSwinging(benchmark::State& state) {
    Lab lab;
    int k = 0;
    for (auto _ : state) {
        if (lab.door->isTargetAngleReached) lab.door->Use(nullptr, nullptr, nullptr);
        lab.rt->StepFrames(1, 0.011f);
        ++k;
    }
    benchmark::DoNotOptimize(k);
}
BENCHMARK(BM_DoorLabFrameWhileSwinging)->Unit(benchmark::kMicrosecond);

}  // namespace
