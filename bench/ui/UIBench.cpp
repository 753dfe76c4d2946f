// The widgets' share of a headless frame: the movement lab and the house stepped with no
// window (stick, look area and buttons still lay themselves out and read input), and the
// layout of every widget on its own, against a fresh walk up the parents.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace {

struct HeadlessLab {
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime;
    bool ok = false;
    explicit HeadlessLab(const char* scene = "MovementLab") {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        o.headless = true;
        runtime = std::make_unique<engine::Runtime>(o);
        std::string err;
        ok = runtime->scenes().LoadNow(scene, &err);
        for (int i = 0; i < 5; ++i) runtime->Step(1.0f / 90);
    }
};

// Also counts how often a frame changes the hierarchy (each change lays every widget out afresh once).
void BM_UIHeadlessFrame(benchmark::State& state, const char* scene) {
    HeadlessLab lab(scene);
    if (!lab.ok) return state.SkipWithError("the scene did not load");
    const uint64_t before = engine::GameObject::HierarchyVersion();
    for (auto _ : state) lab.runtime->Step(1.0f / 90);
    state.counters["changes/frame"] =
        static_cast<double>(engine::GameObject::HierarchyVersion() - before) / static_cast<double>(state.iterations());
    state.counters["widgets"] = static_cast<double>(engine::FindObjectsOfType<engine::RectTransform>().size());
}
void BM_UIHeadlessFrame_MovementLab(benchmark::State& state) { BM_UIHeadlessFrame(state, "MovementLab"); }
BENCHMARK(BM_UIHeadlessFrame_MovementLab)->Unit(benchmark::kMicrosecond);
void BM_UIHeadlessFrame_GamePlay(benchmark::State& state) { BM_UIHeadlessFrame(state, "GamePlay"); }
BENCHMARK(BM_UIHeadlessFrame_GamePlay)->Unit(benchmark::kMicrosecond);

// Every widget's screen rectangle once, as a frame's drawing and hit tests ask for it.
void BM_UILayoutEveryWidget(benchmark::State& state) {
    HeadlessLab lab;
    if (!lab.ok) return state.SkipWithError("MovementLab did not load");
    auto widgets = engine::FindObjectsOfType<engine::RectTransform>();
    for (auto _ : state)
        for (auto* rt : widgets) benchmark::DoNotOptimize(rt->ScreenRect());
    state.counters["widgets"] = static_cast<double>(widgets.size());
}
BENCHMARK(BM_UILayoutEveryWidget)->Unit(benchmark::kNanosecond);

// The same with every kept result forgotten first: a walk up the parents with a
// component lookup per level, as every widget did every frame before.
void BM_UILayoutEveryWidgetFresh(benchmark::State& state) {
    HeadlessLab lab;
    if (!lab.ok) return state.SkipWithError("MovementLab did not load");
    auto widgets = engine::FindObjectsOfType<engine::RectTransform>();
    for (auto _ : state)
        for (auto* rt : widgets) benchmark::DoNotOptimize(rt->ScreenRectUncached());
    state.counters["widgets"] = static_cast<double>(widgets.size());
}
BENCHMARK(BM_UILayoutEveryWidgetFresh)->Unit(benchmark::kNanosecond);

}  // namespace
