// Frames per second at 1280x720 through the offscreen driver (software GL here):
// an empty frame (clear, screen pass, swap), the render lab room, the movement lab with
// its on-screen controls, the labs at each quality level, and 3,000 lit boxes; the render
// lab with and without its textures; and the CPU cost of building the UI.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSourceBox.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

struct Rig {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    engine::LogCapture log;
    bool ok = false;
    Rig() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Window::Options o;
        o.hidden = true;
        std::string why;
        window = engine::Window::Open(o, &why);
        if (!window) return;
        engine::Runtime::Options ro;
        ro.home = "/tmp/wraithmoor-bench-home";
        ro.headless = false;
        runtime = std::make_unique<engine::Runtime>(ro);
        engine::QualitySettings::SetQualityLevel(2);
        ok = runtime->Get<engine::RenderSystem>()->drawing();
    }
    ~Rig() {
        runtime.reset();
        window.reset();
    }
};

std::string StressScene(int boxes) {
    std::ostringstream s;
    s << R"({"objects": [{"name": "Cam", "transform": {"position": [0, 12, -40], "rotation": [15, 0, 0]},
        "components": [{"type": "Camera", "fields": {"farClipPlane": 200}}]},
        {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"fog": true, "fogDensity": 0.01}}]})";
    for (int i = 0; i < 8; ++i)
        s << R"(, {"name": "L)" << i << R"(", "transform": {"position": [)" << (i % 4) * 14 - 21 << ", 4, "
          << (i / 4) * 25 << R"(]}, "components": [{"type": "Light", "fields": {"range": 20, "intensity": 1.5}}]})";
    const int side = 60;
    for (int i = 0; i < boxes; ++i)
        s << R"(, {"name": "B)" << i << R"(", "transform": {"position": [)" << (i % side) - side / 2 << ", "
          << (i * 7 % 3) * 0.5 << ", " << (i / side) << R"(], "scale": [0.8, 0.8, 0.8]},
            "components": [{"type": "MeshRenderer", "fields": {"material": {"colors": {"_MainColor": [0.6, 0.5, 0.4, 1]}}}}]})";
    s << "]}";
    return s.str();
}

void Frames(benchmark::State& state, Rig& rig) {
    auto& dev = rig.runtime->Get<engine::RenderSystem>()->device();
    for (int i = 0; i < 5; ++i) rig.runtime->Step(1.0f / 90);
    for (auto _ : state) {
        rig.runtime->Step(1.0f / 90);
        rig.window->Swap();
        dev.Finish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = dev.stats().drawCalls;
}

// Opens the scene in the rig; false (and the benchmark skipped) when GL or the scene is missing.
bool OpenScene(benchmark::State& state, Rig& rig, const char* scene) {
    if (!rig.ok) {
        state.SkipWithError("no offscreen GL");
        return false;
    }
    std::string err;
    if (!rig.runtime->scenes().LoadNow(scene, &err)) {
        state.SkipWithError(err.c_str());
        return false;
    }
    return true;
}

void BM_EmptyFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.ok) return state.SkipWithError("no offscreen GL");
    Frames(state, rig);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderLab(benchmark::State& state) {
    Rig rig;
    if (!OpenScene(state, rig, "RenderLab")) return;
    Frames(state, rig);
}
BENCHMARK(BM_RenderLab)->Unit(benchmark::kMillisecond)->UseRealTime();

// The navigation lab has no camera and no meshes of its own: the benchmark looks down
// on it and gives every navigation box and the agent a lit box, so the frame draws
// the rooms, walls and stairs.
void DressNavigationLab() {
    for (engine::NavMeshSourceBox* b : engine::FindObjectsOfType<engine::NavMeshSourceBox>()) {
        auto* g = engine::GameObject::Create("Look", b->gameObject());
        g->transform()->SetLocalPosition(b->center);
        g->transform()->SetLocalScale(b->size);
        g->AddComponent<engine::MeshRenderer>()->material().SetColor("_MainColor", {0.55f, 0.5f, 0.45f, 1});
    }
    for (engine::NavMeshAgent* a : engine::FindObjectsOfType<engine::NavMeshAgent>()) {
        auto* g = engine::GameObject::Create("Look", a->gameObject());
        g->transform()->SetLocalPosition({0, 0.9f, 0});
        g->transform()->SetLocalScale({0.8f, 1.8f, 0.8f});
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->SetMesh("Capsule");
        r->material().SetColor("_MainColor", {0.8f, 0.2f, 0.2f, 1});
    }
    auto* cam = engine::GameObject::Create("BenchCamera");
    cam->transform()->SetPosition({15, 26, -14});
    cam->transform()->SetEulerAngles({50, 0, 0});
    cam->AddComponent<engine::Camera>()->farClipPlane = 150;
    auto* sun = engine::GameObject::Create("BenchSun");
    sun->transform()->SetEulerAngles({60, 30, 0});
    sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
}

void BM_NavigationLabDrawn(benchmark::State& state) {
    Rig rig;
    if (!OpenScene(state, rig, "NavigationLab")) return;
    DressNavigationLab();
    Frames(state, rig);
    state.counters["instances"] = rig.runtime->Get<engine::RenderSystem>()->device().stats().instances;
}
BENCHMARK(BM_NavigationLabDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same room with its textures taken off: what texturing walls and floor costs.
void BM_RenderLabUntextured(benchmark::State& state) {
    Rig rig;
    if (!OpenScene(state, rig, "RenderLab")) return;
    for (engine::MeshRenderer* r : engine::FindObjectsOfType<engine::MeshRenderer>()) r->material().textures.clear();
    Frames(state, rig);
}
BENCHMARK(BM_RenderLabUntextured)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MovementLab(benchmark::State& state) {
    Rig rig;
    if (!OpenScene(state, rig, "MovementLab")) return;
    Frames(state, rig);
    auto* rs = rig.runtime->Get<engine::RenderSystem>();
    state.counters["uiTriangles"] = rs->device().stats().uiTriangles;
}
BENCHMARK(BM_MovementLab)->Unit(benchmark::kMillisecond)->UseRealTime();

// The windowed loop's frame with the dynamic render scale on: each frame's work is
// reported as the game's loop does, and the scale follows the 90 fps budget. Compare
// its fps with BM_RenderLab / BM_MovementLab of the same run ("scale" is where it settled).
void BM_DynamicScale(benchmark::State& state, const char* scene) {
    Rig rig;
    if (!OpenScene(state, rig, scene)) return;
    auto* rs = rig.runtime->Get<engine::RenderSystem>();
    if (!rs->dynamicScaleActive()) return state.SkipWithError("dynamic scale needs software GL");
    auto& dev = rs->device();
    auto frame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        rig.runtime->Step(1.0f / 90);
        rig.window->Swap();
        dev.Finish();
        rs->ReportFrameTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    };
    for (int i = 0; i < 60; ++i) frame();  // let it settle
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["scale"] = rs->currentRenderScale();
}
BENCHMARK_CAPTURE(BM_DynamicScale, RenderLab, "RenderLab")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DynamicScale, MovementLab, "MovementLab")->Unit(benchmark::kMillisecond)->UseRealTime();

// The two labs at a chosen quality level (0 Low, 1 Medium, 2 High): what the cheaper
// levels save.
void BM_LabAtQuality(benchmark::State& state, const char* scene) {
    Rig rig;
    if (!OpenScene(state, rig, scene)) return;
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    Frames(state, rig);
}
BENCHMARK_CAPTURE(BM_LabAtQuality, RenderLab, "RenderLab")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LabAtQuality, MovementLab, "MovementLab")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without the on-screen controls: what drawing the UI costs the GPU.
void BM_MovementLabWithoutUI(benchmark::State& state) {
    Rig rig;
    if (!OpenScene(state, rig, "MovementLab")) return;
    rig.runtime->Get<engine::RenderSystem>()->uiVisible = false;
    Frames(state, rig);
}
BENCHMARK(BM_MovementLabWithoutUI)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU side only: the movement lab's widgets turned into draw lists (no GPU work).
void BM_BuildUIMovementLab(benchmark::State& state) {
    Rig rig;
    if (!OpenScene(state, rig, "MovementLab")) return;
    rig.runtime->Step(1.0f / 90);
    engine::UIRenderer* ui = rig.runtime->Get<engine::RenderSystem>()->ui();
    if (!ui) return state.SkipWithError("no UI renderer");
    for (auto _ : state) benchmark::DoNotOptimize(ui->Build(1280, 720, 1.0f / 90));
    state.counters["widgets"] = ui->widgetsDrawn();
}
BENCHMARK(BM_BuildUIMovementLab)->Unit(benchmark::kMicrosecond);

void BM_ThreeThousandLitBoxes(benchmark::State& state) {
    Rig rig;
    if (!rig.ok) return state.SkipWithError("no offscreen GL");
    engine::Value v = engine::Value::Parse(StressScene(3000));
    engine::SceneBuilder b("bench:stress", v["objects"]);
    b.BuildSome(1 << 30);
    b.ResolveReferences(false);
    rig.runtime->scenes().CreateSceneWith("Stress", b.TakeRoots());
    Frames(state, rig);
    state.counters["instances"] = rig.runtime->Get<engine::RenderSystem>()->device().stats().instances;
}
BENCHMARK(BM_ThreeThousandLitBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU side only: gathering the frame of 3,000 boxes (culling, lights, batching input).
void BM_BuildFrameThreeThousandBoxes(benchmark::State& state) {
    Rig rig;
    if (!rig.ok) return state.SkipWithError("no offscreen GL");
    engine::Value v = engine::Value::Parse(StressScene(3000));
    engine::SceneBuilder b("bench:stress", v["objects"]);
    b.BuildSome(1 << 30);
    b.ResolveReferences(false);
    rig.runtime->scenes().CreateSceneWith("Stress", b.TakeRoots());
    engine::FrameData f;
    auto* rs = rig.runtime->Get<engine::RenderSystem>();
    for (auto _ : state) {
        rs->BuildFrame(f);
        benchmark::DoNotOptimize(f.opaque.data());
    }
}
BENCHMARK(BM_BuildFrameThreeThousandBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
