// The widgets' share of a headless frame: the movement lab stepped with no window
// (its stick, look area and buttons still lay themselves out and read input), and the
// layout of every widget on its own, against a fresh walk up the parents.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
    HeadlessLab() {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        o.headless = true;
        runtime = std::make_unique<engine::Runtime>(o);
        std::string err;
        ok = runtime->scenes().LoadNow("MovementLab", &err);
        for (int i = 0; i < 5; ++i) runtime->Step(1.0f / 90);
    }
};

void BM_UIHeadlessFrame_MovementLab(benchmark::State& state) {
    HeadlessLab lab;
    if (!lab.ok) return state.SkipWithError("MovementLab did not load");
    for (auto _ : state) lab.runtime->Step(1.0f / 90);
}
BENCHMARK(BM_UIHeadlessFrame_MovementLab)->Unit(benchmark::kMicrosecond);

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
