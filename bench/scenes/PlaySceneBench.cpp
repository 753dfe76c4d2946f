// The built play scenes: loading each (with its nav bake), a headless frame of
// each, and the frame time of every room seen from its middle at 1280x720 through
// the offscreen driver at each quality level (worst and median room).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Window.h"
#include "support/OffscreenRuntime.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/player/PlayerController.h"
#include "scenes/PlaySceneSupport.h"

namespace {

// CPU time of the whole process (the software rasteriser's threads too), in ms: what a
// frame costs whatever else the machine is doing.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The same for this thread alone: the game, the frame's setup and software GL's
// vertex work and binning, which the rasteriser's threads wait for.
double ThreadCpuMs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

const char* const kScenes[] = {"OUTDOOR", "GamePlay", "DARKFLOORS"};

std::unique_ptr<engine::Runtime> Headless() {
    engine::Runtime::Options ro;
    ro.home = "/tmp/wraithmoor-bench-home";
    return std::make_unique<engine::Runtime>(ro);
}

// The navigation mesh must come from the bake beside the scene, never be rebuilt.
bool NavRebuilt(const engine::LogCapture& log) {
    for (const auto& l : log.Lines())
        if (l.text.find("nav:") != std::string::npos &&
            (l.text.find("out of date") != std::string::npos || l.text.find("build") != std::string::npos))
            return true;
    return false;
}

void BM_PlaySceneLoad(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    engine::LogCapture log;
    auto rt = Headless();
    std::string err;
    for (auto _ : state)
        if (!rt->scenes().LoadNow(scene, &err)) return state.SkipWithError(err.c_str());
    state.SetLabel(scene);
    state.counters["navRebuilt"] = NavRebuilt(log);
}
BENCHMARK(BM_PlaySceneLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of the whole scene without rendering: every object of the design in place.
void BM_PlaySceneHeadlessFrame(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    auto rt = Headless();
    std::string err;
    if (!rt->scenes().LoadNow(scene, &err)) return state.SkipWithError(err.c_str());
    for (int i = 0; i < 10; ++i) rt->Step(1.0f / 90);
    for (auto _ : state) rt->Step(1.0f / 90);
    state.SetLabel(scene);
}
BENCHMARK(BM_PlaySceneHeadlessFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Each room from its middle, looking the longest way, for a few frames; the
// benchmark's own time is the median room, the counters give the worst.
void BM_PlaySceneRooms(benchmark::State& state) {
    const char* scene = kScenes[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    OffscreenRuntime off;
    if (!off.error.empty()) return state.SkipWithError(off.error.c_str());
    auto& window = off.window;
    auto& rt = off.rt;
    auto* rs = off.rs;
    std::string err;
    if (!rt->scenes().LoadNow(scene, &err)) return state.SkipWithError(err.c_str());
    engine::QualitySettings::SetQualityLevel(quality);
    rs->uiVisible = false;  // the scene alone
    auto* pc = Assets::Scripts::PlayerController::Instance();
    if (!pc) return state.SkipWithError("no player");
    pc->SetEnabled(false);  // hold the view still
    wmtest::PlayScene design = wmtest::PlayScene::Load(scene);
    struct Room {
        std::string id;
        double ms = 0, cpu = 0, main = 0;
    };
    std::vector<Room> rooms;
    auto& dev = rs->device();
    // For profiling and looking: WM_BENCH_ROOM=ID measures that room alone,
    // WM_BENCH_FRAMES=N frames each, WM_BENCH_SHOTS=DIR writes DIR/SCENE-qQ-ROOM.png.
    const char* only = std::getenv("WM_BENCH_ROOM");
    const char* shots = std::getenv("WM_BENCH_SHOTS");
    const int frames = std::getenv("WM_BENCH_FRAMES") ? std::max(1, std::atoi(std::getenv("WM_BENCH_FRAMES"))) : 12;
    for (auto _ : state) {
        rooms.clear();
        for (const auto& level : design.plan["levels"])
            for (const auto& room : level["rooms"]) {
                const std::string id = room["id"];
                if (only && id != only) continue;
                const int c0 = room["centre"][0], r0 = room["centre"][1];
                const int dcs[4] = {0, 1, 0, -1}, drs[4] = {-1, 0, 1, 0};
                int best = 0, bestLen = -1;
                for (int d = 0; d < 4; ++d) {
                    int len = 0;
                    for (;; ++len) {
                        int c = c0 + dcs[d] * (len + 1), r = r0 + drs[d] * (len + 1);
                        if (r < 0 || r >= level["rows"].get<int>() || c < 0 || c >= level["cols"].get<int>() ||
                            level["roomMap"][r].get<std::string>()[c] != room["key"].get<std::string>()[0])
                            break;
                    }
                    if (len > bestLen) bestLen = len, best = d;
                }
                // In a crawlway the eyes are a crouching player's.
                bool low = false;
                for (const auto& lw : level["low"]) low |= lw["room"] == id;
                pc->transform()->SetPositionAndRotation(design.RoomCentre(id, low ? 0.2f : 1.02f),
                                                        engine::Quaternion::Euler(0, 90.0f * best, 0));
                for (int i = 0; i < 3; ++i) rt->Step(1.0f / 90), window->Swap(), dev.Finish();
                const double c0ms = ProcessCpuMs(), main0 = ThreadCpuMs();
                const auto t0 = std::chrono::steady_clock::now();
                int redrawn = 0;
                for (int i = 0; i < frames; ++i) {
                    rt->Step(1.0f / 90);
                    window->Swap();
                    dev.Finish();
                    redrawn += dev.stats().shadowViewsDrawn;
                }
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
                rooms.push_back({id, ms, (ProcessCpuMs() - c0ms) / frames, (ThreadCpuMs() - main0) / frames});
                if (shots) {
                    const std::string file = std::string(shots) + "/" + scene + "-q" + std::to_string(quality) + "-" + id + ".png";
                    if (std::string why; !rs->Screenshot(file, &why)) std::fprintf(stderr, "%s\n", why.c_str());
                }
                if (std::getenv("WM_BENCH_ROOMS")) {
                    // What the frame held: meshes drawn, their triangles, lights and light
                    // terms per mesh, shadow views.
                    engine::FrameData f;
                    rs->BuildFrame(f);  // once to warm its buffers, then timed
                    const auto b0 = std::chrono::steady_clock::now();
                    rs->BuildFrame(f);
                    const double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count();
                    size_t tris = 0, terms = 0;
                    for (const auto& d : f.opaque) {
                        tris += d.mesh->indices.size() / 3;
                        terms += static_cast<size_t>(std::max(0, d.lightCount));
                    }
                    std::fprintf(stderr, "%s q%d %-16s %6.2f ms  cpu %6.1f ms  main %5.1f ms  meshes %zu tris %zu lights %zu terms/mesh %.1f views %zu (%.1f drawn a frame) draws %d build %.2f ms\n",
                                 scene, quality, id.c_str(), ms, rooms.back().cpu, rooms.back().main, f.opaque.size(), tris, f.lights.size(),
                                 f.opaque.empty() ? 0.0 : static_cast<double>(terms) / f.opaque.size(), f.shadowViews.size(),
                                 static_cast<double>(redrawn) / frames, dev.stats().drawCalls, buildMs);
                }
            }
        if (rooms.empty()) return state.SkipWithError("no such room");
        std::sort(rooms.begin(), rooms.end(), [](const Room& a, const Room& b) { return a.ms < b.ms; });
        state.SetIterationTime(rooms[rooms.size() / 2].ms / 1000.0);
    }
    const Room& worst = rooms.back();
    double cpuWorst = 0;
    std::string cpuWorstId;
    for (const auto& r : rooms)
        if (r.cpu > cpuWorst) cpuWorst = r.cpu, cpuWorstId = r.id;
    state.counters["worstCpuMs"] = cpuWorst;
    state.counters["medianFps"] = 1000.0 / rooms[rooms.size() / 2].ms;
    state.counters["worstMs"] = worst.ms;
    state.counters["worstFps"] = 1000.0 / worst.ms;
    state.SetLabel(std::string(scene) + " q" + std::to_string(quality) + " worst " + worst.id + ", by cpu " + cpuWorstId);
}
// The shadow maps of a room at High, kept (nothing moves) or drawn again every frame
// (a piece of furniture in the lamp's reach nudged back and forth, as the boss walking
// through would): the difference is what a redraw costs.
void BM_PlaySceneShadowRedraw(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    OffscreenRuntime off;
    if (!off.error.empty()) return state.SkipWithError(off.error.c_str());
    auto& window = off.window;
    auto& rt = off.rt;
    auto* rs = off.rs;
    std::string err;
    if (!rs || !rs->drawing() || !rt->scenes().LoadNow("GamePlay", &err)) return state.SkipWithError("no GamePlay");
    engine::QualitySettings::SetQualityLevel(2);
    rs->uiVisible = false;
    auto* pc = Assets::Scripts::PlayerController::Instance();
    if (!pc) return state.SkipWithError("no player");
    pc->SetEnabled(false);
    wmtest::PlayScene design = wmtest::PlayScene::Load("GamePlay");
    pc->transform()->SetPositionAndRotation(design.RoomCentre("g_kitchen", 1.02f), engine::Quaternion::identity());
    engine::GameObject* piece = nullptr;
    if (auto* room = engine::GameObject::Find("Level house-ground/Rooms/g_kitchen"))
        for (size_t i = 0; i < room->transform()->childCount() && !piece; ++i)
            if (engine::Transform* t = room->transform()->GetChild(i); t->gameObject()->GetComponent<engine::BoxCollider>() && t->gameObject()->name.rfind("Floor", 0) != 0 &&
                t->gameObject()->name.rfind("Ceiling", 0) != 0)
                piece = t->gameObject();
    if (!piece) return state.SkipWithError("no furniture in the kitchen");
    const engine::Vector3 at = piece->transform()->position();
    auto& dev = rs->device();
    for (int i = 0; i < 5; ++i) rt->Step(1.0f / 90), window->Swap(), dev.Finish();
    const double c0 = ProcessCpuMs();
    int frames = 0, drawn = 0;
    for (auto _ : state) {
        if (moving) piece->transform()->SetPosition(at + engine::Vector3{(frames & 1) ? 0.02f : 0.0f, 0, 0});
        rt->Step(1.0f / 90);
        window->Swap();
        dev.Finish();
        drawn += dev.stats().shadowViewsDrawn;
        ++frames;
    }
    state.counters["cpuMs"] = (ProcessCpuMs() - c0) / std::max(1, frames);
    state.counters["viewsDrawn"] = static_cast<double>(drawn) / std::max(1, frames);
    state.SetLabel(moving ? "a caster moves every frame" : "still");
}
BENCHMARK(BM_PlaySceneShadowRedraw)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The render lab measured the same way, as a yardstick when the machine is busy: the
// ratio of CPU per frame does not depend on how many cores are free.
void BM_RenderLabCpu(benchmark::State& state) {
    OffscreenRuntime off;
    if (!off.window) return state.SkipWithError(off.error.c_str());
    auto& window = off.window;
    auto& rt = off.rt;
    auto* rs = off.rs;
    std::string err;
    if (!rs || !rs->drawing() || !rt->scenes().LoadNow("RenderLab", &err)) return state.SkipWithError("no render lab");
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    auto& dev = rs->device();
    for (int i = 0; i < 5; ++i) rt->Step(1.0f / 90), window->Swap(), dev.Finish();
    const double c0 = ProcessCpuMs();
    int frames = 0;
    for (auto _ : state) {
        rt->Step(1.0f / 90);
        window->Swap();
        dev.Finish();
        ++frames;
    }
    state.counters["cpuMs"] = (ProcessCpuMs() - c0) / std::max(1, frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderLabCpu)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_PlaySceneRooms)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
