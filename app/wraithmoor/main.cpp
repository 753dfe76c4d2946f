// The game executable: a window when a display is there, headless otherwise,
// and the developer console on demand.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/Content.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/CheatPanel.h"

namespace {

// Turns the command line into one run of the game. Parse fills Args; main then sets the content
// root and home, takes the home lock, opens a window or falls back to headless, builds the Runtime
// and loads the first scene. After that the first path that applies is taken: a console script,
// the bot, the windowed loop, or a headless run of fixed length. The home must be set before the
// lock and the Runtime, and the headless flag must be final before the Runtime gets its options.
// Exit code 2 means the command line could not be carried out.
struct Args {
    bool headless = false;
    std::string home;
    std::string scene;
    std::string script;
    std::string content;
    // 0 means not given: main then derives the step from the target frame rate. --dt cannot
    // produce 0 itself, because its lower limit is 0.0001.
    float dt = 0;
    float seconds = 5;
    uint64_t seed = 0x5eed;
    bool help = false;
    std::string screenshot;
    float at = 1.0f;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string packs;
    // Tells a typed "--seconds 5" from the default 5. Without a display, main hands the game to
    // the bot only when no duration was asked for.
    bool secondsGiven = false;
    bool autoplay = false;
    int mode = 0;
    // 0 stands for an option that was not given, here and in from, as both accept only 1 and up.
    int until = 0;
    int from = 0;
    bool resume = false;
    bool quiet = false;
    std::string walkthrough;
    std::string shots;
};

void Usage() {
    std::puts(
        "usage: wraithmoor [--headless] [--home DIR] [--scene NAME] [--script FILE|-]\n"
        "                  [--dt SECONDS] [--seconds N] [--seed N] [--content DIR] [--packs DIR]\n"
        "                  [--screenshot FILE [--at SECONDS]] [--size WxH] [--fullscreen]\n"
        "                  [--autoplay [--mode NAME] [--from STEP] [--until STEP] [--continue] [--quiet]]\n"
        "  --headless     run without a window at a fixed time step\n"
        "  --home DIR     keep settings in DIR/config and data in DIR/data (or WRAITHMOOR_HOME)\n"
        "  --scene NAME   start in this scene instead of the first one\n"
        "  --script FILE  run developer-console commands from FILE (- for standard input)\n"
        "  --dt SECONDS   frame time of headless runs, 0.0001 to 1 (default 1/target frame rate)\n"
        "  --seconds N    how long a headless run without a script lasts, 0 to 86400 (default 5)\n"
        "  --seed N       seed of the engine's random generator\n"
        "  --packs DIR    read content from the asset packs packbuild wrote to DIR first (or WRAITHMOOR_PACKS)\n"
        "  --screenshot FILE  write a PNG of the picture at --at seconds of game time (default 1), then quit;\n"
        "                 with --script, after the script\n"
        "  --size WxH     window size (default 1280x720)\n"
        "  --fullscreen   start in fullscreen (F11 toggles)\n"
        "  --autoplay     the built-in bot plays a new game from the main menu to the credits, by\n"
        "                 the player's input, printing one line per walkthrough step; exit code 0\n"
        "                 only when the credits were reached\n"
        "  --mode NAME    the bot's game mode: Practice (default), Easy, Normal, Hard or Extreme\n"
        "  --from STEP    the bot starts a new game, enters the scene that step begins as the story\n"
        "                 does (87: the dark floors, as after the well door) and plays on from there\n"
        "  --until STEP   the bot stops after that step and saves through the pause menu\n"
        "  --continue     the bot presses Continue and goes on after the step --until saved\n"
        "  --quiet        the bot prints its step lines and summary, not the story between them\n"
        "  --walkthrough FILE  the bot follows these steps instead of the game's (labs, tests)\n"
        "  --shots DIR    the bot writes a picture a second after each scene change (needs a window)\n"
        "  With no display and no --script or --seconds, the bot plays headless.");
}

// A whole word as a finite number within [lo, hi]; a frame time of 1e-30 would never end a run.
float InRange(const std::string& v, float lo, float hi) {
    // stof stops at the first character it cannot use: "1.5x" gives 1.5 with used = 3, and the
    // comparison with the length 4 rejects the word.
    size_t used = 0;
    const float f = std::stof(v, &used);
    // The finite check is not covered by the range: every comparison with NaN is false, so "nan"
    // would pass both limits.
    if (used != v.size() || !std::isfinite(f) || f < lo || f > hi) {
        std::fprintf(stderr, "wraithmoor: %s is outside %g to %g\n", v.c_str(), lo, hi);
        // Lands in the catch of Parse, which adds the option's name on a second line and ends the
        // parse. Text that is no number at all gets there straight from stof.
        throw std::out_of_range(v);
    }
    return f;
}

// Reads the options left to right, so a repeated one overrides the earlier value. On false a
// message has been printed and a may be half filled; main exits with 2 without using it.
bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Takes the following word as the value and moves the loop's own i onto it, so the ++i of
        // the loop goes on to the next option. It does not look at the word: a value that begins
        // with dashes is accepted as it stands.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "wraithmoor: %s needs a value\n", k.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Declared outside the try so that the catch can still print the text that failed to
        // convert.
        std::string v;
        try {
            if (k == "--headless") a.headless = true;
            else if (k == "--help" || k == "-h") a.help = true;
            else if (k == "--home") { if (!next(a.home)) return false; }
            else if (k == "--scene") { if (!next(a.scene)) return false; }
            else if (k == "--script") { if (!next(a.script)) return false; }
            else if (k == "--content") { if (!next(a.content)) return false; }
            else if (k == "--packs") { if (!next(a.packs)) return false; }
            else if (k == "--dt") { if (!next(v)) return false; a.dt = InRange(v, 0.0001f, 1.0f); }
            else if (k == "--seconds") { if (!next(v)) return false; a.seconds = InRange(v, 0.0f, 86400.0f); a.secondsGiven = true; }
            else if (k == "--autoplay") a.autoplay = true;
            else if (k == "--continue") { a.autoplay = true; a.resume = true; }
            else if (k == "--quiet") a.quiet = true;
            else if (k == "--walkthrough") { if (!next(a.walkthrough)) return false; }
            else if (k == "--shots") { if (!next(a.shots)) return false; }
            else if (k == "--mode") {
                if (!next(v)) return false;
                a.mode = Assets::Scripts::DevTools::AutoPlayer::ParseMode(v);
                // A negative result marks an unknown name; it is refused here, so only valid modes
                // reach the bot's options.
                if (a.mode < 0) {
                    std::fprintf(stderr, "wraithmoor: no game mode %s (Practice, Easy, Normal, Hard, Extreme)\n", v.c_str());
                    return false;
                }
            }
            else if (k == "--until") {
                if (!next(v)) return false;
                // The cast drops a fraction, so 12.7 becomes step 12. The upper limit of 100000 is
                // still exact in a float.
                a.until = static_cast<int>(InRange(v, 1, 100000));
            }
            else if (k == "--from") {
                if (!next(v)) return false;
                a.from = static_cast<int>(InRange(v, 1, 100000));
                // --from and --continue start the bot by themselves, while --mode and --until only
                // set values for a bot that is started some other way.
                a.autoplay = true;
            }
            else if (k == "--seed") { if (!next(v)) return false; a.seed = std::stoull(v); }
            else if (k == "--screenshot") { if (!next(a.screenshot)) return false; }
            else if (k == "--at") { if (!next(v)) return false; a.at = InRange(v, 0.0f, 86400.0f); }
            else if (k == "--fullscreen") a.fullscreen = true;
            else if (k == "--size") {
                if (!next(v)) return false;
                // For "1280x720" x is 4: the width is the text before it and the height the text
                // from index 5. A missing x, or a size of zero or less, throws to share the
                // message in the catch.
                size_t x = v.find('x');
                if (x == std::string::npos) throw std::invalid_argument(v);
                a.width = std::stoi(v.substr(0, x));
                a.height = std::stoi(v.substr(x + 1));
                if (a.width <= 0 || a.height <= 0) throw std::invalid_argument(v);
            }
            else {
                std::fprintf(stderr, "wraithmoor: unknown option %s (try --help)\n", k.c_str());
                return false;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "wraithmoor: bad value for %s: %s\n", k.c_str(), v.c_str());
            return false;
        }
    }
    // Checked after the loop so that the two options clash in either order.
    if (a.from > 0 && a.resume) {
        std::fprintf(stderr, "wraithmoor: --from starts a new game; it does not go with --continue\n");
        return false;
    }
    return true;
}

// Log lines kept until the console can reply with them.
struct EarlyLog {
    // In the order they were logged, which is the order main replays them in.
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // -1 means no sink is registered, which lets Stop run twice: main calls it before the console
    // starts, and the destructor calls it again.
    int sink = -1;
    void Start() {
        // The sink holds this, so the object must stay where it is until Stop has removed the
        // sink.
        sink = engine::Debug::AddSink([this](engine::LogLevel level, const std::string& text) {
            lines.emplace_back(level, text);
        });
    }
    void Stop() {
        if (sink >= 0) engine::Debug::RemoveSink(sink);
        sink = -1;
    }
    // Covers the returns of main between Start and Stop, such as a window that fails to open;
    // without it the log would call into a destroyed object.
    ~EarlyLog() { Stop(); }
};

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) return 2;
    // Answered before the home lock, so --help works while another copy is running.
    if (args.help) {
        Usage();
        return 0;
    }
    if (!args.content.empty()) engine::Content::SetRoot(args.content);
    // Two copies writing one home would interleave settings and saves.
    if (!args.home.empty()) engine::Paths::SetHome(args.home);
    // Must follow SetHome, or the lock would be taken for the default home instead of the one
    // given with --home.
    if (std::string why; !engine::LockHome(&why)) {
        std::fprintf(stderr, "wraithmoor: %s; not starting a second one\n", why.c_str());
        return 1;
    }
    if (!args.script.empty()) engine::Debug::SetStderrEnabled(false);  // the console prints log lines itself
    // The last argument overwrites a value inherited from the shell, so --packs wins over the
    // environment. It has to be set before the install directory is asked for below.
    if (!args.packs.empty()) setenv("WRAITHMOOR_PACKS", args.packs.c_str(), 1);
    // Packs on disk are open before the first scene reads anything.
    if (!engine::LocalAssetDelivery::DefaultInstallDir().empty())
        if (auto* local = dynamic_cast<engine::LocalAssetDelivery*>(&engine::IAssetDelivery::Get())) local->MountPresent();
    // A scripted run reports what start-up and the first load log as its first replies, not nowhere.
    EarlyLog early;
    // Starts before the window and the Runtime are created, so that their messages are kept too.
    if (!args.script.empty()) early.Start();

    // Declared before the Runtime because locals are destroyed in reverse order: the window
    // outlives the Runtime. It stays null in a headless run, and the later code tests it for that.
    std::unique_ptr<engine::Window> window;
    if (!args.headless) {
        engine::Window::Options wo;
        wo.width = args.width;
        wo.height = args.height;
        wo.fullscreen = args.fullscreen;
        // A picture for a file or a scripted run needs no window on the desktop.
        wo.hidden = !args.screenshot.empty() || !args.script.empty() || !args.shots.empty();
        std::string why;
        engine::Window::Failure failure;
        window = engine::Window::Open(wo, &why, &failure);
        if (!window) {
            // Only a missing display leads on to a headless run; any other failure to open the
            // window ends the program.
            if (failure != engine::Window::Failure::NoDisplay) {
                std::fprintf(stderr, "wraithmoor: %s\n", why.c_str());
                return 1;
            }
            if (!args.screenshot.empty()) {
                std::fprintf(stderr, "wraithmoor: no display for a screenshot (set SDL_VIDEODRIVER=offscreen)\n");
                return 1;
            }
            // With a script nothing is printed here, since standard output carries the console's
            // replies. Otherwise "--seconds 10" without a display runs the first scene for 10
            // seconds, and no options at all gives the bot.
            if (args.script.empty()) {
                // The game's main job shown on any machine: the bot plays it headless.
                if (!args.secondsGiven && args.scene.empty()) args.autoplay = true;
                std::puts(args.autoplay ? "Wraithmoor: no display found; the bot plays the game headless."
                                        : "Wraithmoor: no display found; running the first scene headless.");
            }
            // Later code reads this flag, not the reason for it, so the fallback behaves like
            // --headless from here on.
            args.headless = true;
        }
    } else if (!args.screenshot.empty()) {
        std::fprintf(stderr, "wraithmoor: --screenshot needs a window (drop --headless)\n");
        return 2;
    }

    engine::Runtime::Options opt;
    opt.home = args.home;
    opt.seed = args.seed;
    opt.headless = args.headless;
    engine::Runtime runtime(opt);
    // The saved choice is applied only when --fullscreen was absent; with it, the window was
    // already opened that way.
    if (window && !args.fullscreen && engine::PlayerPrefs::GetInt("Fullscreen", 0) == 1) window->SetFullscreen(true);
#if WM_DEVELOPER_BUILD
    // F1 opens the cheat panel over any scene; the bot and scripted runs leave it closed.
    if (window && !args.autoplay && args.script.empty()) Assets::Scripts::DevTools::CheatPanel::Install();
#endif
    // Shared by the script path and the windowed path. why is filled only when a renderer exists,
    // so the message names the missing renderer separately.
    auto screenshot = [&]() -> bool {
        std::string why;
        auto* rs = engine::RenderSystem::Current();
        if (!rs || !rs->Screenshot(args.screenshot, &why)) {
            std::fprintf(stderr, "wraithmoor: screenshot failed: %s\n", rs ? why.c_str() : "no renderer");
            return false;
        }
        return true;
    };
    // The max keeps the division valid: a target of 60 gives about 0.0167 s, while 0 or a negative
    // target counts as 1 and gives a step of one second.
    float dt = args.dt > 0 ? args.dt : 1.0f / static_cast<float>(std::max(1, engine::Application::targetFrameRate));

    std::string first = args.scene.empty() ? engine::ProjectSettings::Current().firstScene : args.scene;
    std::string error;
    // A script still runs when the scene cannot be loaded; its reader gets the load error as a
    // reply below. Every other kind of run ends here.
    if (first.empty() || !runtime.scenes().LoadNow(first, &error)) {
        if (args.script.empty()) {
            std::fprintf(stderr, "wraithmoor: cannot start scene '%s': %s\n", first.c_str(), error.c_str());
            return 1;
        }
    }

    if (!args.script.empty()) {
        // Stopped before the console exists and before the loop below, because a line logged
        // during the replay would otherwise grow the vector being iterated.
        early.Stop();
        engine::Console console(runtime, std::cout, dt);
        for (const auto& [level, text] : early.lines) {
            engine::Value v = engine::Value::MakeObject();
            // Every level other than Error is reported as info.
            v.Set("log", level == engine::LogLevel::Error ? "error" : "info");
            v.Set("text", text);
            console.Write(v);
        }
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
        if (!args.screenshot.empty() && !screenshot()) rc = 1;
        runtime.Quit();
        // A load error makes the exit code 1 even when the script itself went through.
        return error.empty() ? rc : 1;
    }

    if (args.autoplay) {
        Assets::Scripts::DevTools::AutoPlayer::Options ao;
        ao.mode = args.mode;
        ao.until = args.until;
        ao.from = args.from;
        ao.resume = args.resume;
        ao.dt = dt;
        ao.out = &std::cout;
        ao.story = !args.quiet;
        ao.walkthroughFile = args.walkthrough;
        ao.shotsDir = args.shots;
        ao.pace = args.shots.empty();  // a person watches; pictures for files need no waiting
        // Info lines would bury the bot's own; errors still reach stderr.
        engine::Debug::SetStderrEnabled(false);
        // Has no captures, so it does not depend on the bot's lifetime. It is removed only after
        // Quit, so errors logged during shutdown are still printed.
        const int errSink = engine::Debug::AddSink([](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) std::fprintf(stderr, "error: %s\n", text.c_str());
        });
        Assets::Scripts::DevTools::AutoPlayer bot(runtime, ao);
        const int rc = window ? bot.RunWindowed(*window) : bot.Run();
        runtime.Quit();
        engine::Debug::RemoveSink(errSink);
        return rc;
    }

    if (window) {
        engine::WindowedRunOptions wr;
        // onStop writes to this by reference, so it must live until RunWindowed has returned.
        bool shotOk = true;
        if (!args.screenshot.empty()) {
            // Fixed steps make the picture the same on every machine.
            wr.fixedDt = dt;
            wr.stopAt = std::max(0.0f, args.at);
            wr.onStop = [&] { shotOk = screenshot(); };
            // "--at 0" does not enter the windowed loop: one step runs the first frame, then the
            // picture is taken and the program quits.
            if (wr.stopAt <= 0) {
                runtime.Step(dt);
                shotOk = screenshot();
                runtime.Quit();
                return shotOk ? 0 : 1;
            }
        }
        engine::RunWindowed(runtime, *window, wr);
        return shotOk ? 0 : 1;
    }

    // Uses game time, not the clock: the default 5 seconds at a step of 1/60 come to about 300
    // frames, however fast they run.
    runtime.RunFor(args.seconds, dt);
    if (auto* s = engine::SceneManager::GetActiveScene())
        std::printf("Wraithmoor: ran %lld frames (%.1f s) in scene '%s'.\n",
                    static_cast<long long>(engine::Time::frameCount), engine::Time::timeAsDouble, s->name().c_str());
    runtime.Quit();
    return 0;
}
