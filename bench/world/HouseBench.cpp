// The Hollow Girl's frame in the dark floors: setting her destination to the player
// each frame, against the raw path query that makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerController.h"
#include "game/world/puzzles/house/LittleGirlControl.h"

namespace {

// Loads DARKFLOORS, runs ten frames so the scene is under way, then times the girl's whole Update
// and a bare path query between two points. Setup failures end up in the error string, and both
// benchmarks test it before they use the girl or the player, since those pointers may be null.
struct DarkFloors {
    std::unique_ptr<engine::Runtime> rt;
    Assets::Scripts::LittleGirlControl* girl = nullptr;
    engine::Transform* player = nullptr;
    std::string error;
    DarkFloors() {
        engine::Runtime::Options ro;
        ro.home = "/tmp/wraithmoor-bench-home";
        rt = std::make_unique<engine::Runtime>(ro);
        if (!rt->scenes().LoadNow("DARKFLOORS", &error)) return;
        for (int i = 0; i < 10; ++i) rt->Step(1.0f / 90);
        girl = engine::FindObjectOfType<Assets::Scripts::LittleGirlControl>();
        if (auto* pc = Assets::Scripts::PlayerController::Instance()) player = pc->transform();
        if (!girl || !player) error = "no girl or no player in DARKFLOORS";
    }
};

void BM_GirlFollowUpdate(benchmark::State& state) {
    DarkFloors d;
    if (!d.error.empty()) return state.SkipWithError(d.error.c_str());
    // Update is called directly and no frame is stepped, so the rest of the scene stands still
    // between iterations.
    for (auto _ : state) d.girl->Update();
}
BENCHMARK(BM_GirlFollowUpdate)->Unit(benchmark::kMicrosecond);

void BM_GirlRawPathQuery(benchmark::State& state) {
    DarkFloors d;
    if (!d.error.empty()) return state.SkipWithError(d.error.c_str());
    engine::NavMeshPath path;
    // Both ends are read once and the path object is reused, so each iteration asks the same
    // question and the lookups stay out of the timing.
    const engine::Vector3 from = d.girl->transform()->position(), to = d.player->position();
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::CalculatePath(from, to, path));
}
BENCHMARK(BM_GirlRawPathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
