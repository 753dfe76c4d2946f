// What the game options cost a frame while the score clock and the dark-floor
// countdown both run: the same dark-floor scene with and without them, and one
// tick of each clock on its own.
#include <benchmark/benchmark.h>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameOptionsManager.h"
#include "game/core/PlayerPrefsKey.h"

namespace {

using Assets::Scripts::GameOptionsManager;

struct DarkFloors {
    engine::LogCapture quiet;
    engine::Runtime runtime{[] {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        return o;
    }()};
    explicit DarkFloors(bool withOptions) {
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::IsOnPlayWithScore, 1);
        std::string objects = R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "HUD", "prefab": "HUD"})";
        if (withOptions) objects += R"(, {"name": "Options", "components": [{"type": "GameOptionsManager"}]})";
        objects += "]}";
        engine::SceneBuilder b("bench:DARKFLOORS", engine::Value::Parse(objects)["objects"]);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        runtime.scenes().CreateSceneWith("DARKFLOORS", b.TakeRoots());
        runtime.StepFrames(3, 1.0f / 90);
        // Millions of frames are hours of play: keep the countdown from ever running out.
        if (GameOptionsManager* o = GameOptionsManager::Instance()) o->countDownTime = 1e6f;
    }
};

// The frames of a dark-floor scene at 90 frames a second; the clocks tick every 90th.
void FrameAt90(benchmark::State& state, bool withOptions) {
    DarkFloors d(withOptions);
    for (auto _ : state) d.runtime.Step(1.0f / 90);
    if (GameOptionsManager* o = GameOptionsManager::Instance())
        state.counters["ticks"] = 1e6f - o->countDownTime;  // shows the clock really ran
}
void BM_DarkFloorFrameWithGameOptions(benchmark::State& state) { FrameAt90(state, true); }
void BM_DarkFloorFrameWithoutGameOptions(benchmark::State& state) { FrameAt90(state, false); }
BENCHMARK(BM_DarkFloorFrameWithGameOptions)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DarkFloorFrameWithoutGameOptions)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Both clocks' ticks, text included; a frame pays 1/90 of this.
void BM_GameOptionsBothTicks(benchmark::State& state) {
    DarkFloors d(true);
    GameOptionsManager* o = GameOptionsManager::Instance();
    for (auto _ : state) {
        o->TickScoreTime();
        o->TickCountDown();
        if (o->countDownTime < 10) o->countDownTime = 1e6f;  // never reach the end of the clock here
    }
    state.counters["per_frame_ns_at_90fps"] =
        benchmark::Counter(90, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameOptionsBothTicks)->Unit(benchmark::kNanosecond);

}  // namespace
