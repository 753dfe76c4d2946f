// Whole-runtime figures: a headless frame of a lab, loading each shipped scene in
// the process, and separate processes of the game (start-up to the first drawn
// frame offscreen, peak memory of a headless and an offscreen run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Headless {
    engine::LogCapture quiet;
    std::unique_ptr<engine::Runtime> rt;
    Headless() {
        engine::Runtime::Options o;
        o.home = (fs::temp_directory_path() / "wm-bench-runtime").string();
        rt = std::make_unique<engine::Runtime>(o);
    }
};

// A headless frame of the movement lab with the player standing still: the engine's
// own per-frame cost (hooks, physics sync and step, UI state) without drawing.
void BM_HeadlessFrame_MovementLab(benchmark::State& state) {
    Headless h;
    std::string err;
    if (!h.rt->scenes().LoadNow("MovementLab", &err)) return state.SkipWithError(err.c_str());
    for (int i = 0; i < 30; ++i) h.rt->Step(1.0f / 90);
    for (auto _ : state) h.rt->Step(1.0f / 90);
}
BENCHMARK(BM_HeadlessFrame_MovementLab)->Unit(benchmark::kMicrosecond);

// Loading a shipped scene in a running process (the previous copy unloads first).
void BM_SceneLoad(benchmark::State& state, const std::string& scene) {
    Headless h;
    std::string err;
    if (!h.rt->scenes().LoadNow(scene, &err)) return state.SkipWithError(err.c_str());
    for (auto _ : state) {
        if (!h.rt->scenes().LoadNow(scene, &err)) return state.SkipWithError(err.c_str());
    }
}

// Every scene the game ships, in name order: each gets its load and first-frame figures.
std::vector<std::string> ShippedScenes() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(engine::Content::Path("scenes"), ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// ---- separate processes of the game ----

std::string GameExe() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "wraithmoor").string();
}

struct Child {
    std::vector<double> replySeconds;  // when each console reply line arrived
    double totalSeconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

long PeakKb(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// Runs the game with a console script on standard input and its replies on a pipe.
Child RunGame(const std::vector<std::string>& args, const std::string& script, bool offscreen) {
    Child out;
    int in[2], reply[2];
    if (pipe(in) != 0 || pipe(reply) != 0) return out;
    std::string home = (fs::temp_directory_path() / ("wm-bench-proc-" + std::to_string(getpid()))).string();
    fs::remove_all(home);
    std::vector<std::string> argv{GameExe(), "--home", home, "--script", "-"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        if (s.rfind("SDL_VIDEODRIVER=", 0) == 0 || s.rfind("SDL_AUDIODRIVER=", 0) == 0) continue;
        env.push_back(s);
    }
    env.push_back(std::string("SDL_VIDEODRIVER=") + (offscreen ? "offscreen" : "dummy"));
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, reply[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, reply[0]);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    int rc = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(reply[1]);
    if (rc != 0) {
        close(in[1]);
        close(reply[0]);
        return out;
    }
    // The script's commands, one reply each; standard input stays open until the last
    // reply, so the peak is read from the live process (VmHWM is per process image:
    // the exit status' maxrss would start from this benchmark's own).
    const size_t commands = static_cast<size_t>(std::count(script.begin(), script.end(), '\n'));
    if (write(in[1], script.data(), script.size()) < 0) {}
    FILE* r = fdopen(reply[0], "r");
    char line[4096];
    bool inOpen = true;
    while (fgets(line, sizeof line, r)) {
        if (std::string(line).find("\"ok\"") == std::string::npos) continue;
        out.replySeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        out.maxRssKb = std::max(out.maxRssKb, PeakKb(pid));
        if (inOpen && out.replySeconds.size() >= commands) {
            close(in[1]);
            inOpen = false;
        }
    }
    if (inOpen) close(in[1]);
    fclose(r);
    waitpid(pid, &out.status, 0);
    out.totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(home);
    return out;
}

// Start-up to the first frame drawn offscreen. The time is that of the reply to
// "step 1" (the frame handed to GL); "readBack_ms" is the reply to a screenshot
// right after it (the pixels read back, PNG written), "wholeProcess_ms" includes the exit.
void BM_ProcessFirstFrame(benchmark::State& state, const char* scene) {
    if (!fs::exists(GameExe())) return state.SkipWithError("build the game first");
    const std::string shot = (fs::temp_directory_path() / "wm-bench-first-frame.png").string();
    double readBack = 0, whole = 0;
    for (auto _ : state) {
        Child c = RunGame({"--scene", scene}, "step 1\nscreenshot " + shot + "\n", true);
        if (c.replySeconds.size() < 2 || !WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0)
            return state.SkipWithError("the game did not draw its first frame");
        state.SetIterationTime(c.replySeconds[0]);
        readBack += c.replySeconds[1];
        whole += c.totalSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["readBack_ms"] = readBack / n * 1000;
    state.counters["wholeProcess_ms"] = whole / n * 1000;
    fs::remove(shot);
}

const bool kPerSceneRegistered = [] {
    const std::vector<std::string> scenes = ShippedScenes();
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + scene).c_str(),
                                     [scene](benchmark::State& st) { BM_SceneLoad(st, scene); })
            ->Unit(benchmark::kMillisecond);
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("BM_ProcessFirstFrame/" + scene).c_str(),
                                     [scene](benchmark::State& st) { BM_ProcessFirstFrame(st, scene.c_str()); })
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// Peak resident memory of a whole run: the first scene (start-up, then the menu)
// for five seconds of game time, headless and drawn offscreen.
void BM_ProcessPeakMemory(benchmark::State& state, bool offscreen) {
    if (!fs::exists(GameExe())) return state.SkipWithError("build the game first");
    std::vector<std::string> args;
    if (!offscreen) args.push_back("--headless");
    long peak = 0;
    for (auto _ : state) {
        Child c = RunGame(args, "wait 5\n", offscreen);
        if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0) return state.SkipWithError("the game failed");
        state.SetIterationTime(c.totalSeconds);
        peak = std::max(peak, c.maxRssKb);
    }
    state.counters["peakRSS_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK_CAPTURE(BM_ProcessPeakMemory, Headless, false)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessPeakMemory, Offscreen, true)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
