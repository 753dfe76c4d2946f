// Opening the hint screen with every hint unlocked, from the button's press to the
// first frame drawn at 1280x720 through the offscreen driver (software GL here), and
// the same without drawing (the screen's own work).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/quests/HintItem.h"
#include "game/quests/HintManager.h"
#include "game/ui/UIManager.h"

namespace {

using Assets::Scripts::HintManager;
using Assets::Scripts::UIManager;

// Builds a shell scene with one quest object per hint, marks the hints as interacted with, and
// times the hint screen opening in it. The constructor does the set-up in order: window if
// drawing, runtime, scene, hints. It sets ok at the very end, so an early return leaves it false
// and the benchmarks check it before touching the lab. Open reuses one lab for repeated openings,
// while OpenFirst builds a new lab per iteration; both count the opening call and the frame after
// it.
struct HintLab {
    engine::LogCapture log;
    // Declared before runtime, so it is destroyed after it and the runtime never outlives the
    // window it draws to.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> runtime;
    bool ok = false;
    explicit HintLab(bool draw) {
        engine::Runtime::Options ro;
        ro.home = "/tmp/wraithmoor-bench-home";
        ro.headless = !draw;
        if (draw) {
            // Has to be set before the window opens, since SDL reads it when its video side
            // starts; the final 1 replaces a value already in the environment.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            engine::Window::Options o;
            o.hidden = true;
            std::string why;
            window = engine::Window::Open(o, &why);
            if (!window) return;
        }
        runtime = std::make_unique<engine::Runtime>(ro);
        if (draw) {
            engine::QualitySettings::SetQualityLevel(2);
            // A window can open and the renderer still not draw, in which case the drawn timings
            // would mean nothing.
            if (!runtime->Get<engine::RenderSystem>()->drawing()) return;
        }
        // The shell lab with one quest object per hint.
        std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        auto data = engine::Resources::Load<Assets::Scripts::DataForHint>("DataForHint");
        if (!data) return;
        std::string extra;
        // An item with id 7 becomes an object named Q7 whose QuestObject has questID 7. Each entry
        // ends in a comma.
        for (const auto& e : data->hintItems)
            extra += R"({"name": "Q)" + std::to_string(e.id) + R"(", "components": [{"type": "QuestObject", "fields": {"questID": )" +
                     std::to_string(e.id) + "}}]},";
        // Inserts the entries right after the first bracket, which must be the one opening the
        // objects list; their last comma then joins them to the entry already there.
        json.insert(json.find("[") + 1, extra);
        engine::Value v = engine::Value::Parse(json);
        engine::SceneBuilder b("bench:ShellLab", v["objects"]);
        b.BuildSome(1 << 30);
        b.ResolveReferences(false);
        runtime->scenes().CreateSceneWith("ShellLab", b.TakeRoots());
        HintManager* m = HintManager::Instance();
        if (!m) return;
        // Lets the new scene run a few frames before the hints are marked.
        runtime->StepFrames(3, 1.0f / 90);
        for (const auto& e : m->GetAllHintItems()) m->SetInteractedItem(e.id);
        ok = UIManager::Instance() != nullptr;
    }
    void Frame() {
        // Finish waits until the drawing is done, so a timed frame includes the rendering and not
        // just the issuing of commands. Without a window only the step is run.
        runtime->Step(1.0f / 90);
        if (window) {
            window->Swap();
            runtime->Get<engine::RenderSystem>()->device().Finish();
        }
    }
};

// Reopening: the rows made by the first opening are reused.
void Open(benchmark::State& state, bool draw) {
    HintLab lab(draw);
    if (!lab.ok) return state.SkipWithError("no offscreen GL or no hint lab");
    UIManager* ui = UIManager::Instance();
    for (int i = 0; i < 3; ++i) lab.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        // Closes the screen and runs one frame with the clock stopped, so the timed part begins
        // from normal play.
        ui->ResumeGame();
        lab.Frame();
        state.ResumeTiming();
        ui->OpenHintUI();
        lab.Frame();
    }
    // Records how many hints were listed, so timings can be compared between content of different
    // sizes.
    state.counters["rows"] = static_cast<double>(HintManager::Instance()->GetAllInteractedItems().size());
}

// The first opening in a scene: the list makes its rows.
void OpenFirst(benchmark::State& state, bool draw) {
    for (auto _ : state) {
        // Rows stay with the scene once made, so a first opening needs a fresh lab each time. Its
        // costly set-up falls outside the manually measured span.
        HintLab lab(draw);
        if (!lab.ok) return state.SkipWithError("no offscreen GL or no hint lab");
        // Runs before the clock starts, so the lab's first frame here is not charged to the
        // opening.
        lab.Frame();
        const auto t0 = std::chrono::steady_clock::now();
        UIManager::Instance()->OpenHintUI();
        lab.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

// The same lab's plain frame with the play controls: what any frame costs here.
void BM_HintLabFrameDrawn(benchmark::State& state) {
    HintLab lab(true);
    if (!lab.ok) return state.SkipWithError("no offscreen GL or no hint lab");
    for (int i = 0; i < 3; ++i) lab.Frame();
    for (auto _ : state) lab.Frame();
}
// Wall-clock time is used because rendering work may run on other threads, which the main thread's
// CPU time would miss.
BENCHMARK(BM_HintLabFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenHintScreenDrawn(benchmark::State& state) { Open(state, true); }
BENCHMARK(BM_OpenHintScreenDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_OpenHintScreenHeadless(benchmark::State& state) { Open(state, false); }
BENCHMARK(BM_OpenHintScreenHeadless)->Unit(benchmark::kMicrosecond);
void BM_OpenHintScreenFirstTimeDrawn(benchmark::State& state) { OpenFirst(state, true); }
// The count is fixed because the library would otherwise choose it from the short manual time,
// ignoring the much longer lab set-up in each iteration.
BENCHMARK(BM_OpenHintScreenFirstTimeDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
void BM_OpenHintScreenFirstTimeHeadless(benchmark::State& state) { OpenFirst(state, false); }
BENCHMARK(BM_OpenHintScreenFirstTimeHeadless)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

}  // namespace
