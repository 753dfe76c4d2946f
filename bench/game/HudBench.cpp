// The HUD's side of every frame in the shell lab, headless: the look ray's report
// going through the game manager's dispatch into the context buttons, with the
// looked-at object changing every frame (the worst case: every button and label
// changes), then the HUD's input routing; and a whole frame of the lab for scale.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIInput.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/i18n/LanguageManager.h"
#include "game/ui/UIManager.h"

namespace {

struct Lab {
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
    Assets::Scripts::GameManager* gm = nullptr;
    Lab() {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        runtime = std::make_unique<engine::Runtime>(o);
        std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        engine::Value v = engine::Value::Parse(text.str());
        engine::SceneBuilder b("bench:ShellLab", v["objects"]);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        runtime->scenes().CreateSceneWith("ShellLab", b.TakeRoots());
        runtime->StepFrames(3, 1.0f / 90);
        gm = Assets::Scripts::GameManager::Instance();
        if (!Assets::Scripts::UIManager::Instance()) gm = nullptr;
    }
};

// What the ray reports as the view sweeps across the lab: a new answer every frame.
constexpr const char* kTags[] = {"Door", "Item", nullptr, "Bed", "Weapon", "Wall", "Closet", "Interact"};
constexpr const char* kNames[] = {"Door", "Schlüssel", nullptr, "Bed", "Pistole", nullptr, "Closet", "Ouija"};

void BM_LookTargetChangesEveryFrame(benchmark::State& state) {
    Lab lab;
    if (!lab.gm) {
        state.SkipWithError("no game manager in the shell lab");
        return;
    }
    size_t i = 0;
    int shown = 0;
    engine::GameObject* use = lab.gm ? Assets::Scripts::UIManager::Instance()->useBtn.Get() : nullptr;
    for (auto _ : state) {
        const size_t k = i++ % std::size(kTags);
        lab.gm->RaycastItemProcess(kTags[k]);
        lab.gm->ShowItemNameProcess(kNames[k]);
        shown += use->activeSelf();
    }
    // The use button really comes and goes: shown for five of the eight answers.
    state.counters["useShown"] = benchmark::Counter(static_cast<double>(shown) / static_cast<double>(i));
}
BENCHMARK(BM_LookTargetChangesEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_LookTargetAndHudInputEveryFrame(benchmark::State& state) {
    Lab lab;
    if (!lab.gm) {
        state.SkipWithError("no game manager in the shell lab");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % std::size(kTags);
        lab.gm->RaycastItemProcess(kTags[k]);
        lab.gm->ShowItemNameProcess(kNames[k]);
        engine::UIInput::Process();
    }
}
BENCHMARK(BM_LookTargetAndHudInputEveryFrame)->Unit(benchmark::kMicrosecond);

// For comparison: looking the label up in the terms table on every report, which
// the dispatch avoids by keeping the two labels per language.
void BM_LabelLookupEveryFrame(benchmark::State& state) {
    Lab lab;
    size_t i = 0;
    for (auto _ : state) {
        std::string label = Assets::Scripts::LanguageManager::Instance().GetResourceByKey(i++ % 2 ? "Use" : "Grab");
        benchmark::DoNotOptimize(label.data());
    }
}
BENCHMARK(BM_LabelLookupEveryFrame)->Unit(benchmark::kMicrosecond);

// The whole headless frame of the lab (player, look ray, physics, HUD) for scale.
void BM_ShellLabFrame(benchmark::State& state) {
    Lab lab;
    for (auto _ : state) lab.runtime->Step(1.0f / 90);
}
BENCHMARK(BM_ShellLabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
