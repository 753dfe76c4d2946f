// Starting a cutscene: the play operation (cutscene mode through the game manager,
// the slot's object on) and the timeline's bind and first evaluation, in the
// cutscene lab with the shell's HUD and managers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/CutSceneSlot.h"

namespace {

struct Lab {
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    Assets::Scripts::CutSceneManager* m = nullptr;
    Lab() {
        engine::Runtime::Options opt;
        opt.home = (std::filesystem::temp_directory_path() / "wraithmoor-bench-cutscenes").string();
        rt = std::make_unique<engine::Runtime>(opt);
        rt->scenes().LoadNow("CutsceneLab");
        m = Assets::Scripts::CutSceneManager::Instance();
        rt->StepFrames(3, 1.f / 90);
    }
    engine::GameObject* Find(const char* path) {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->FindPath(path) : nullptr;
    }
};

// The meet-the-boss cutscene (a boss figure, camera, sounds, subtitles): start, bind
// and first evaluation; the cutscene is switched off again between iterations.
void BM_CutsceneStart(benchmark::State& state) {
    Lab lab;
    if (!lab.m) return state.SkipWithError("CutsceneLab did not load");
    engine::GameObject* root = lab.Find("Cutscenes/MeetMom");
    auto* director = root->GetComponent<engine::PlayableDirector>();
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        lab.m->PlayCutSceneMeetMom();
        director->Evaluate();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        root->SetActive(false);
        lab.m->EndCutSceneNormal();
        lab.rt->Step(1.f / 90);
        state.ResumeTiming();
    }
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    state.counters["median_us"] = us[us.size() / 2];
}
BENCHMARK(BM_CutsceneStart)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The frame log around a start: the frame in which a cutscene starts (play operation,
// bind, first evaluation, first subtitle and sounds) against the frames before it.
void BM_CutsceneStartFrame(benchmark::State& state) {
    Lab lab;
    if (!lab.m) return state.SkipWithError("CutsceneLab did not load");
    engine::GameObject* root = lab.Find("Cutscenes/MeetTheBoy");
    std::vector<double> steady, start;
    auto frame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        lab.rt->Step(1.f / 90);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    };
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) steady.push_back(frame());
        lab.m->PlayCutSceneMeetTheBoy();
        start.push_back(frame());
        state.PauseTiming();
        root->SetActive(false);
        lab.m->EndCutSceneNormal();
        lab.rt->Step(1.f / 90);
        state.ResumeTiming();
    }
    std::sort(steady.begin(), steady.end());
    std::sort(start.begin(), start.end());
    state.counters["steady_frame_us_median"] = steady[steady.size() / 2];
    state.counters["start_frame_us_median"] = start[start.size() / 2];
    state.counters["start_frame_us_max"] = start.back();
}
BENCHMARK(BM_CutsceneStartFrame)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Frame cost while a cutscene plays against the same lab with none, in one run.
void BM_CutsceneFrame(benchmark::State& state) {
    Lab lab;
    if (!lab.m) return state.SkipWithError("CutsceneLab did not load");
    const bool playing = state.range(0) != 0;
    engine::GameObject* root = lab.Find("Cutscenes/MeetMom");
    for (auto _ : state) {
        state.PauseTiming();
        if (playing && !root->activeSelf()) lab.m->PlayCutSceneMeetMom();
        state.ResumeTiming();
        lab.rt->Step(1.f / 90);
    }
}
BENCHMARK(BM_CutsceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
