// Frame time while a story cutscene plays in the built house at 1280x720 through the offscreen
// driver at High, against normal play frames — from the start of the house, and with the
// player's eyes where the cutscene's camera is half-way (the same view): every frame of the
// cutscene is timed (step, swap, finish); the benchmark's time is the median frame, the
// counters give the 95th percentile, the worst, the ratios and the process CPU per frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Window.h"
#include "support/OffscreenRuntime.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/cutscenes/CutSceneBase.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/player/PlayerController.h"

namespace {

using Assets::Scripts::CutSceneManager;

struct Case {
    const char* label;
    const char* stage;
    void (CutSceneManager::*play)();
    const char* timeline;
};

const Case kCases[] = {
    {"lost_daughter", "Cutscenes/cs_lost_daughter", &CutSceneManager::PlayCutSceneLostDaughter,
     "story_lost_daughter"},
    {"meet_mom", "Cutscenes/cs_meet_mom", &CutSceneManager::PlayCutSceneMeetMom, "story_meet_mom"},
    {"key_blood", "Cutscenes/cs_key_blood", &CutSceneManager::PlayCutSceneOuijaTable, "story_key_blood"},
    {"ending_beta", "Cutscenes/cs_ending_beta", &CutSceneManager::PlayCutSceneEndingBeta,
     "story_ending_beta"},
    {"kill", "PLAYER/cs_kill_gp", &CutSceneManager::PlayCutSceneGameOver, "story_kill"},
};

// CPU time of the whole process (the software rasteriser's threads too), in ms: what a
// frame costs whatever else the machine is doing.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Times {
    double median = 0, p95 = 0, worst = 0;
};

Times Summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Times t;
    if (ms.empty()) return t;
    t.median = ms[ms.size() / 2];
    t.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    t.worst = ms.back();
    return t;
}

// The cutscene camera's pose at the middle of its timeline, in the stage's frame.
bool MidCameraPose(const char* timeline, engine::Vector3& pos, engine::Vector3& euler) {
    std::ifstream in(std::string(WM_DEFAULT_CONTENT_DIR) + "/timelines/" + timeline + ".json");
    if (!in) return false;
    const nlohmann::json t = nlohmann::json::parse(in);
    const double mid = t["duration"].get<double>() / 2;
    for (const auto& track : t["tracks"]) {
        if (track.value("binding", "") != "~/Camera") continue;
        const nlohmann::json* best = nullptr;
        for (const auto& k : track["keys"])
            if (!best ||
                std::abs(k["time"].get<double>() - mid) < std::abs((*best)["time"].get<double>() - mid))
                best = &k;
        if (!best) return false;
        pos = {(*best)["position"][0], (*best)["position"][1], (*best)["position"][2]};
        euler = {(*best)["rotation"][0], (*best)["rotation"][1], (*best)["rotation"][2]};
        return true;
    }
    return false;
}

void BM_StoryCutsceneFrame(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    engine::LogCapture quiet;
    OffscreenRuntime off;
    if (!off.error.empty()) return state.SkipWithError(off.error.c_str());
    auto& window = off.window;
    auto& rt = off.rt;
    auto* rs = off.rs;
    std::string err;
    if (!rt->scenes().LoadNow("GamePlay", &err)) return state.SkipWithError(err.c_str());
    engine::QualitySettings::SetQualityLevel(2);  // High
    auto& dev = rs->device();
    auto frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        rt->Step(1.0f / 90);
        window->Swap();
        dev.Finish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    Times play, scene, view;
    double playCpu = 0, sceneCpu = 0, viewCpu = 0;
    for (auto _ : state) {
        // A normal play frame: the player at the start of the house with the HUD up.
        for (int i = 0; i < 10; ++i) frame();
        std::vector<double> ms;
        double cpu0 = ProcessCpuMs();
        for (int i = 0; i < 180; ++i) ms.push_back(frame());
        playCpu = (ProcessCpuMs() - cpu0) / 180;
        play = Summary(ms);
        // A play frame seeing what the cutscene's camera sees half-way: the player's eyes there.
        auto* pc = Assets::Scripts::PlayerController::Instance();
        engine::GameObject* stageObj = engine::SceneManager::GetActiveScene()->FindPath(c.stage);
        engine::Vector3 camPos, camEuler;
        if (pc && stageObj && pc->cameraMain && MidCameraPose(c.timeline, camPos, camEuler)) {
            engine::Transform* st = stageObj->transform();
            const engine::Vector3 worldCam = st->position() + st->rotation() * camPos;
            const engine::Vector3 start = pc->transform()->position();
            const engine::Quaternion startRot = pc->transform()->rotation();
            pc->SetEnabled(false);
            pc->transform()->SetPositionAndRotation(
                worldCam - pc->cameraMain->localPosition(),
                st->rotation() * engine::Quaternion::Euler(0, camEuler.y, 0));
            pc->cameraMain->SetLocalRotation(engine::Quaternion::Euler(camEuler.x, 0, camEuler.z));
            for (int i = 0; i < 5; ++i) frame();
            ms.clear();
            cpu0 = ProcessCpuMs();
            for (int i = 0; i < 180; ++i) ms.push_back(frame());
            viewCpu = (ProcessCpuMs() - cpu0) / 180;
            view = Summary(ms);
            pc->transform()->SetPositionAndRotation(start, startRot);
            pc->cameraMain->SetLocalRotation(engine::Quaternion::identity());
            pc->SetEnabled(true);
            for (int i = 0; i < 5; ++i) frame();
        }
        CutSceneManager* m = CutSceneManager::Instance();
        engine::GameObject* stage = engine::SceneManager::GetActiveScene()->FindPath(c.stage);
        if (!m || !stage) return state.SkipWithError("no cutscene");
        (m->*c.play)();
        frame();
        auto* cs = stage->GetComponent<Assets::Scripts::CutSceneBase>();
        const int frames = static_cast<int>(cs->cutSceneTime * 90) - 2;
        ms.clear();
        cpu0 = ProcessCpuMs();
        for (int i = 0; i < frames; ++i) ms.push_back(frame());
        sceneCpu = (ProcessCpuMs() - cpu0) / std::max(1, frames);
        scene = Summary(ms);
        state.SetIterationTime(scene.median / 1000.0);
    }
    state.counters["p95Ms"] = scene.p95;
    state.counters["worstMs"] = scene.worst;
    state.counters["playMs"] = play.median;
    state.counters["ratio"] = scene.median / std::max(1e-6, play.median);
    state.counters["cpuMs"] = sceneCpu;
    state.counters["playCpuMs"] = playCpu;
    state.counters["cpuRatio"] = sceneCpu / std::max(1e-6, playCpu);
    state.counters["sameViewMs"] = view.median;
    state.counters["sameViewRatio"] = scene.median / std::max(1e-6, view.median);
    state.counters["sameViewCpuRatio"] = sceneCpu / std::max(1e-6, viewCpu);
    state.SetLabel(c.label);
}
BENCHMARK(BM_StoryCutsceneFrame)
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
