/*
 * Init builds the engine's shared state, and Step then advances it one frame at a time; StepFrames
 * and RunFor call Step in a loop until quit_ is set. A frame sets the clocks, takes input, runs
 * zero or more fixed steps, then updates and subsystem phases, and ends with cleanup and scene
 * loading. Time, Application and g_runtime are process-wide, so a new Runtime overwrites what an
 * earlier one left there.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <mutex>

#include "engine/assets/Content.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
Runtime* g_runtime = nullptr;
std::vector<SubsystemRegistry::Entry>& Registry() {
    // A function-local static is built on first use, so registrars in other source files can add
    // entries during static initialization, whatever order those files initialize in.
    static std::vector<SubsystemRegistry::Entry> r;
    return r;
}
}  // namespace

void SubsystemRegistry::Register(Entry e) { Registry().push_back(std::move(e)); }
std::vector<SubsystemRegistry::Entry> SubsystemRegistry::Entries() {
    auto r = Registry();
    // Stable, so equal orders keep registration order: 10, 5, 10 becomes 5, first 10, second 10.
    std::stable_sort(r.begin(), r.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return r;
}

std::string Application::version() { return ProjectSettings::Current().version; }
std::string Application::productName() { return ProjectSettings::Current().productName; }
std::string Application::companyName() { return ProjectSettings::Current().companyName; }
std::string Application::persistentDataPath() { return Paths::PersistentDataPath(); }

Runtime::Runtime() { Init(Options{}); }
Runtime::Runtime(const Options& opt) { Init(opt); }

void Runtime::Init(const Options& opt) {
    g_runtime = this;
    if (!opt.home.empty()) Paths::SetHome(opt.home);
    PlayerPrefs::Reload();
    Time::Reset();
    Random::InitState(opt.seed);
    auto& project = ProjectSettings::Load();
    Time::fixedDeltaTime = project.fixedTimeStep;
    Application::targetFrameRate = project.targetFrameRate;
    Application::isHeadless = opt.headless;
    Application::quitRequested = false;
    Application::isPaused = false;
    Application::isFocused = true;
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>();
    for (auto& e : SubsystemRegistry::Entries()) subsystems_.push_back(e.create());
    // Starts only after every subsystem exists, so an OnStart can look up another through
    // Get<T>().
    for (auto& s : subsystems_) s->OnStart(*this);
}

Runtime::~Runtime() {
    if (!quit_) PlayerPrefs::Save();
    // Scenes go first, while the subsystems, the world and Current() can still be reached from
    // destruction hooks.
    scenes_->UnloadAll();
    MainThread::Drain();
    for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) (*it)->OnStop();
    scenes_.reset();
    subsystems_.clear();
    world_.reset();
    if (g_runtime == this) g_runtime = nullptr;
}

Runtime* Runtime::Current() { return g_runtime; }

void Runtime::Step(float dt) {
    if (!(dt >= 0)) dt = 0;  // also NaN
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    // The cap applies before the scale, and only to scaled time; unscaledTime has already advanced
    // by the full dt.
    float scaled = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = scaled;
    Time::timeAsDouble += scaled;
    Time::time = static_cast<float>(Time::timeAsDouble);
    ++Time::frameCount;

    for (auto& s : subsystems_) s->OnInput(dt);
    world_->RunStarts();

    // Fixed steps, accumulated.
    fixedAccumulator_ += scaled;
    const double fdt = Time::fixedDeltaTime;
    // The remainder carries over to the next frame: with a 0.02 step, 0.05 of scaled time runs two
    // steps and leaves 0.01. The 1e-9 keeps rounding error from delaying a step that is due, and a
    // step size of zero or less runs none.
    while (fdt > 0 && fixedAccumulator_ + 1e-9 >= fdt) {
        fixedAccumulator_ -= fdt;
        Time::fixedTime += static_cast<float>(fdt);
        Time::inFixedTimeStep = true;
        Time::deltaTime = static_cast<float>(fdt);
        world_->RunFixedUpdate();
        for (auto& s : subsystems_) s->OnFixedStep(static_cast<float>(fdt));
        world_->RunFixedRoutines();
        Time::inFixedTimeStep = false;
        Time::deltaTime = scaled;
    }

    world_->RunStarts();
    world_->RunUpdate();
    world_->RunRoutines();
    world_->RunLateUpdate();
    for (auto& s : subsystems_) s->OnAnimate(scaled);
    for (auto& s : subsystems_) s->OnAudio(scaled);
    for (auto& s : subsystems_) s->OnRender();

    // End of frame.
    world_->ProcessDestroyQueue();
    MainThread::Drain();
    scenes_->StepLoading();
    for (auto& s : subsystems_) s->OnEndOfFrame();
    PlayerPrefs::SaveAtEndOfFrame();
}

void Runtime::StepFrames(int n, float dt) {
    for (int i = 0; i < n && !quit_; ++i) Step(dt);
}

void Runtime::RunFor(float seconds, float dt) {
    // Counts scaled time, so at timeScale 0.5 one second takes twice the frames. The 1e-6 stops
    // rounding from adding an extra frame.
    double end = Time::timeAsDouble + seconds - 1e-6;
    while (Time::timeAsDouble < end && !quit_) Step(dt);
}

void Runtime::SetApplicationPaused(bool paused) {
    Application::isPaused = paused;
    if (paused) Input::ReleaseAll();
    world_->BroadcastApplicationPause(paused);
}

void Runtime::SetApplicationFocused(bool focused) {
    Application::isFocused = focused;
    if (!focused) Input::ReleaseAll();
    world_->BroadcastApplicationFocus(focused);
}

void Runtime::Quit() {
    if (quit_) return;
    // Set before the broadcast so that a hook calling Quit() again returns at once. Saving comes
    // last to include preferences the hooks write.
    quit_ = true;
    world_->BroadcastApplicationQuit();
    PlayerPrefs::Save();
}

}  // namespace engine
