// The game executable: a window when a display is there, headless otherwise,
// and the developer console on demand.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/assets/Content.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

struct Args {
    bool headless = false;
    std::string home;
    std::string scene;
    std::string script;
    std::string content;
    float dt = 0;
    float seconds = 5;
    uint64_t seed = 0x5eed;
    bool help = false;
};

void Usage() {
    std::puts(
        "usage: wraithmoor [--headless] [--home DIR] [--scene NAME] [--script FILE|-]\n"
        "                  [--dt SECONDS] [--seconds N] [--seed N] [--content DIR]\n"
        "  --headless     run without a window at a fixed time step\n"
        "  --home DIR     keep settings in DIR/config and data in DIR/data (or WRAITHMOOR_HOME)\n"
        "  --scene NAME   start in this scene instead of the first one\n"
        "  --script FILE  run developer-console commands from FILE (- for standard input)\n"
        "  --dt SECONDS   frame time of headless runs (default 1/target frame rate)\n"
        "  --seconds N    how long a headless run without a script lasts (default 5)\n"
        "  --seed N       seed of the engine's random generator");
}

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "wraithmoor: %s needs a value\n", k.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (k == "--headless") a.headless = true;
            else if (k == "--help" || k == "-h") a.help = true;
            else if (k == "--home") { if (!next(a.home)) return false; }
            else if (k == "--scene") { if (!next(a.scene)) return false; }
            else if (k == "--script") { if (!next(a.script)) return false; }
            else if (k == "--content") { if (!next(a.content)) return false; }
            else if (k == "--dt") { if (!next(v)) return false; a.dt = std::stof(v); }
            else if (k == "--seconds") { if (!next(v)) return false; a.seconds = std::stof(v); }
            else if (k == "--seed") { if (!next(v)) return false; a.seed = std::stoull(v); }
            else {
                std::fprintf(stderr, "wraithmoor: unknown option %s (try --help)\n", k.c_str());
                return false;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "wraithmoor: bad value for %s: %s\n", k.c_str(), v.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) return 2;
    if (args.help) {
        Usage();
        return 0;
    }
    if (!args.content.empty()) engine::Content::SetRoot(args.content);
    if (!args.script.empty()) engine::Debug::SetStderrEnabled(false);  // the console prints log lines itself

    if (!args.headless && args.script.empty()) {
        // The window arrives with the renderer; until then the game runs headless and says so.
        std::puts("Wraithmoor: no window yet in this build; running the first scene headless.");
        args.headless = true;
    }

    engine::Runtime::Options opt;
    opt.home = args.home;
    opt.seed = args.seed;
    opt.headless = args.headless;
    engine::Runtime runtime(opt);
    float dt = args.dt > 0 ? args.dt : 1.0f / static_cast<float>(std::max(1, engine::Application::targetFrameRate));

    std::string first = args.scene.empty() ? engine::ProjectSettings::Current().firstScene : args.scene;
    std::string error;
    if (first.empty() || !runtime.scenes().LoadNow(first, &error)) {
        if (args.script.empty()) {
            std::fprintf(stderr, "wraithmoor: cannot start scene '%s': %s\n", first.c_str(), error.c_str());
            return 1;
        }
    }

    if (!args.script.empty()) {
        engine::Console console(runtime, std::cout, dt);
        if (!error.empty()) {
            engine::Value v = engine::Value::MakeObject();
            v.Set("ok", false);
            v.Set("error", "cannot start scene '" + first + "': " + error);
            console.Write(v);
        }
        int rc;
        if (args.script == "-") {
            rc = console.RunScript(std::cin);
        } else {
            std::ifstream in(args.script);
            if (!in) {
                std::fprintf(stderr, "wraithmoor: cannot read script %s\n", args.script.c_str());
                return 2;
            }
            rc = console.RunScript(in);
        }
        runtime.Quit();
        return error.empty() ? rc : 1;
    }

    runtime.RunFor(args.seconds, dt);
    if (auto* s = engine::SceneManager::GetActiveScene())
        std::printf("Wraithmoor: ran %lld frames (%.1f s) in scene '%s'.\n",
                    static_cast<long long>(engine::Time::frameCount), engine::Time::timeAsDouble, s->name().c_str());
    runtime.Quit();
    return 0;
}
