// Frame-loop, routine and handle costs of the engine core.
#include <benchmark/benchmark.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

// Times whole engine frames and the small operations inside them. World10k fills a scene with n
// objects that each carry an Empty, steps once so start-up work is out of the way, and keeps raw
// component pointers for the benchmarks. The first two benchmarks run the same empty Update, one
// through the runtime's Step and one through a direct loop, so their difference is what the frame
// loop adds.
class Empty : public engine::Component {
public:
    void Update() override {}
};

struct World10k {
    // Declared before runtime, so the log capture is built first and destroyed last, spanning the
    // runtime's whole life.
    engine::LogCapture quiet;
    engine::Runtime runtime{[] {
        engine::Runtime::Options o;
        o.home = "/tmp/wraithmoor-bench-home";
        return o;
    }()};
    std::vector<engine::Component*> comps;
    explicit World10k(int n) {
        runtime.scenes().CreateScene("Bench");
        for (int i = 0; i < n; ++i) comps.push_back(engine::GameObject::Create("o")->AddComponent<Empty>());
        runtime.Step(0.011f);  // Start runs
    }
};

void BM_FrameOver10kComponents(benchmark::State& state) {
    World10k w(10000);
    for (auto _ : state) w.runtime.Step(1.0f / 90);
    // Inverting the rate gives seconds per component: a 200 us frame over 10000 components shows
    // as 20 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOver10kComponents)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
    World10k w(10000);
    for (auto _ : state) {
        for (engine::Component* c : w.comps) c->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] =
        benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop10k)->Unit(benchmark::kMicrosecond);

engine::Routine OneFrame() { co_await engine::NextFrame{}; }

void BM_StartAndFinish10kRoutines(benchmark::State& state) {
    World10k w(1);
    engine::Component* host = w.comps[0];
    for (auto _ : state) {
        // The Step below ends these routines, so none pile up from one iteration to the next.
        for (int i = 0; i < 10000; ++i) host->StartCoroutine(OneFrame());
        w.runtime.Step(1.0f / 90);  // each resumes once and ends
    }
}
BENCHMARK(BM_StartAndFinish10kRoutines)->Unit(benchmark::kMicrosecond);

void BM_1000RefChecks(benchmark::State& state) {
    World10k w(1000);
    std::vector<engine::Ref<engine::Component>> refs(w.comps.begin(), w.comps.end());
    for (auto _ : state) {
        int alive = 0;
        for (auto& r : refs) alive += r ? 1 : 0;
        // Using the count keeps the compiler from dropping the checks.
        benchmark::DoNotOptimize(alive);
    }
}
BENCHMARK(BM_1000RefChecks)->Unit(benchmark::kNanosecond);

}  // namespace

WM_REGISTER_COMPONENT(Empty, "BenchEmpty");
