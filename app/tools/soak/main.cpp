// Soak run: random input and button presses across every scene for a number of
// frames, printing what it saw. Built with the sanitizers by `make soak`, so a
// memory or undefined-behaviour fault stops the run with a report.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;

namespace {

// Drives a headless runtime through the scenes in turn, feeding it one random action or none
// before each step, and gathers counters that are printed at the end. The scene list, the random
// sequence and the time step are all fixed by the arguments and the content, so a seed can be
// replayed. A log sink counts error lines during the whole run, and a quit by the game leads to a
// new runtime in the same home directory. Resident memory is sampled early and late to show
// growth, but only a player position that is not finite makes a completed run fail.
long RssKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A missing scenes directory sets the error code and gives an empty list, which main reports. The
// names are sorted because directory order is unspecified and the turn order would otherwise vary
// between machines.
std::vector<std::string> SceneNames() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(engine::Content::Path("scenes"), ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Walks the tree depth first. An inactive or dying object hides its whole subtree, while an object
// left out because of its name still has its children visited.
void Pressables(engine::GameObject* go, std::vector<engine::GameObject*>& out) {
    if (!go->activeInHierarchy() || go->IsDestroyPending()) return;
    // Quitting ends the run; everything else a player can press is fair game.
    if (go->GetComponent<engine::IPressable>() && go->name.find("Quit") == std::string::npos &&
        go->name.find("Exit") == std::string::npos)
        out.push_back(go);
    for (size_t i = 0; i < go->childCount(); ++i) Pressables(go->GetChild(i), out);
}

// One NaN or infinite component is enough to fail the whole vector.
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int main(int argc, char** argv) {
    long frames = 100000;
    uint64_t seed = 1;
    std::string home;
    float dt = 1.0f / 90;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "--frames" && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (k == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (k == "--home" && i + 1 < argc)
            home = argv[++i];
        else if (k == "--dt" && i + 1 < argc)
            dt = std::strtof(argv[++i], nullptr);
        else {
            // A known option without a value also lands here, because each branch above asks for a
            // following argument.
            std::fprintf(stderr, "usage: soak [--frames N] [--seed N] [--home DIR] [--dt SECONDS]\n");
            return 2;
        }
    }
    // The dt test is written as a negated range so that NaN, for which every comparison is false,
    // is refused as well. Text that atol cannot read gives 0 frames and is refused too.
    if (frames <= 0 || !(dt > 0 && dt <= 1)) {
        std::fprintf(stderr, "soak: frames must be positive and dt within (0, 1]\n");
        return 2;
    }
    if (home.empty()) home = "/tmp/wraithmoor-soak-" + std::to_string(::getpid());
    // Whatever --home names is deleted here and again at the end, so it must be a directory the
    // run may throw away.
    fs::remove_all(home);

    std::map<std::string, long> errors;
    long errorLines = 0;
    engine::Debug::SetStderrEnabled(false);
    // The sink holds references to the two counters above, so it must be removed before they go
    // out of scope.
    const int sink = engine::Debug::AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level != engine::LogLevel::Error) return;
        ++errorLines;
        // Only the first 120 characters form the key, so long messages that differ further on are
        // counted together and the map stays small.
        ++errors[text.substr(0, 120)];
    });

    const auto scenes = SceneNames();
    if (scenes.empty()) {
        std::fprintf(stderr, "soak: no scenes under %s\n", engine::Content::Path("scenes").c_str());
        return 1;
    }
    // Every scene gets turns of this many frames until the total is reached.
    const long turn = std::max(1L, std::min(3000L, frames / static_cast<long>(scenes.size())));

    std::unique_ptr<engine::Runtime> runtime;
    auto start = [&] {
        // The old runtime must be gone before the new one is constructed. Assigning alone would
        // build the second while the first was still alive.
        runtime.reset();
        engine::Runtime::Options opt;
        opt.headless = true;
        opt.home = home;
        opt.seed = seed;
        runtime = std::make_unique<engine::Runtime>(opt);
    };
    start();
    // All input choices come from std::rand, so adding, removing or reordering a draw changes what
    // a given seed replays.
    std::srand(static_cast<unsigned>(seed));
    auto rnd = [](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(static_cast<double>(std::rand()) / RAND_MAX);
    };
    // The draw below uses % 12, so that number has to change along with this list.
    const char* keys[] = {"W",           "A",      "S", "D", "Space", "LeftShift",
                          "LeftControl", "Escape", "E", "F", "Tab",   "Return"};

    std::map<std::string, long> framesIn;
    long presses = 0, pressed = 0, loads = 0, failedLoads = 0, restarts = 0, nonFinite = 0;
    long rssEarly = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (long f = 0; f < frames; ++f) {
        if (f % turn == 0) {
            const std::string& name = scenes[static_cast<size_t>(f / turn) % scenes.size()];
            std::string err;
            ++loads;
            if (!runtime->scenes().LoadNow(name, &err)) ++failedLoads;
            // Clears the input left by the previous turn, so a key held in one scene does not
            // carry over into the next.
            engine::Input::Reset();
        }
        // One draw picks the action for the frame: 20% joystick, 30% look, 10% key, 10% touch, 2%
        // button press and 1% a chance to change the pause state. Values from 73 to 99 leave the
        // input as it is.
        const int r = std::rand() % 100;
        // The range goes past 1 on purpose of coverage, so the game also meets stick values
        // outside the unit range.
        if (r < 20) engine::Input::SetJoystick({rnd(-1.2f, 1.2f), rnd(-1.2f, 1.2f)});
        if (r >= 20 && r < 50) engine::Input::AddLook({rnd(-60, 60), rnd(-60, 60)});
        if (r >= 50 && r < 60) engine::Input::SetKey(keys[std::rand() % 12], std::rand() % 2 == 0);
        if (r >= 60 && r < 70)
            engine::Input::SetTouch(std::rand() % 2,
                                    {rnd(0, engine::Screen::width), rnd(0, engine::Screen::height)},
                                    std::rand() % 3 != 0);
        if (r == 70 || r == 71) {
            // The targets are gathered anew for each press, since objects may have been created,
            // hidden or destroyed by the steps in between. The emptiness test below also protects
            // the modulo from a zero divisor.
            std::vector<engine::GameObject*> targets;
            for (engine::Scene* s : engine::SceneManager::LoadedScenes())
                for (engine::GameObject* root : s->GetRootGameObjects()) Pressables(root, targets);
            if (!targets.empty()) {
                ++presses;
                std::string why;
                auto* p = targets[static_cast<size_t>(std::rand()) % targets.size()]
                              ->GetComponent<engine::IPressable>();
                if (p && p->Press(why)) ++pressed;
            }
        }
        // The two draws together let this through on about one frame in 2000, or some 50 times in
        // 100000 frames. The state passed is random as well, so a pause can last until a later
        // draw ends it.
        if (r == 72 && std::rand() % 20 == 0) runtime->SetApplicationPaused(std::rand() % 2 == 0);
        runtime->Step(dt);
        if (engine::Scene* s = engine::SceneManager::GetActiveScene()) {
            ++framesIn[s->name()];
            // Only root objects with the Player tag are tested; a player nested under another
            // object would not be counted.
            for (engine::GameObject* root : s->GetRootGameObjects())
                if (root->tag == "Player" && !Finite(root->transform()->position())) ++nonFinite;
        }
        if (runtime->hasQuit() || engine::Application::quitRequested) {
            ++restarts;
            // The turn goes on with the new runtime, and this loop loads no scene into it until
            // the next turn begins.
            start();
        }
        // Sampling after a tenth of the run keeps start-up and the first loads out of the growth
        // figure.
        if (f == frames / 10) rssEarly = RssKb();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Taken before the runtime is destroyed, so that both samples measure a process with a live
    // runtime.
    const long rssEnd = RssKb();
    // The runtime goes first and the sink second, so errors logged during shutdown are still
    // counted.
    runtime.reset();
    engine::Debug::RemoveSink(sink);

    std::printf(
        "soak: %ld frames (%.1f s of game time at dt %.4f) in %.1f s wall, %.0f frames/s, seed %llu\n",
        frames, frames * dt, dt, wall, frames / wall, static_cast<unsigned long long>(seed));
    std::printf("soak: %zu scenes, %ld loads by the soak (%ld failed), %ld restarts after a quit\n",
                scenes.size(), loads, failedLoads, restarts);
    for (auto& [name, n] : framesIn) std::printf("soak:   %-16s %ld frames\n", name.c_str(), n);
    std::printf("soak: %ld presses tried, %ld pressed\n", presses, pressed);
    std::printf("soak: player pose not finite on %ld frames\n", nonFinite);
    std::printf("soak: resident memory %ld KB at 10%%, %ld KB at the end (%+ld KB)\n", rssEarly, rssEnd,
                rssEnd - rssEarly);
    std::printf("soak: %ld error lines, %zu distinct\n", errorLines, errors.size());
    std::vector<std::pair<long, std::string>> top;
    for (auto& [text, n] : errors) top.push_back({n, text});
    // Sorting through reverse iterators puts the highest counts first, and the loop below prints
    // at most ten of them.
    std::sort(top.rbegin(), top.rend());
    for (size_t i = 0; i < top.size() && i < 10; ++i)
        std::printf("soak:   %6ld x %s\n", top[i].first, top[i].second.c_str());
    std::error_code ec;
    fs::remove_all(home, ec);
    // Failed loads and error lines are printed but leave the exit code at 0.
    return nonFinite > 0 ? 1 : 0;
}
