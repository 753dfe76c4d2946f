#pragma once
// Runs the game executable headless with a console script and collects its reply lines.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace wmtest {

struct GameRun {
    int exitCode = -1;
    std::vector<engine::Value> replies;  // command replies, in order
    std::vector<engine::Value> logs;     // {"log": ..., "text": ...} lines
    std::string raw;
};

inline GameRun RunGameScript(const std::string& home, const std::string& script, const std::string& extraArgs = "") {
    std::string scriptPath = home + "/script.txt";
    std::ofstream(scriptPath) << script;
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + WM_GAME_BINARY +
                      "' --headless --home '" + home + "' " + extraArgs + " --script '" + scriptPath + "' 2>&1";
    GameRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    std::string line;
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            run.raw += line;
            line.pop_back();
            try {
                engine::Value v = engine::Value::Parse(line);
                (v.Has("log") ? run.logs : run.replies).push_back(v);
            } catch (...) {
            }
            line.clear();
        }
    }
    int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The stored settings of a `prefs dump` reply, each value as JSON text.
inline std::map<std::string, std::string> PrefsOf(const engine::Value& dump) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : dump["prefs"].AsObject()) out[k] = v["value"].Dump();
    return out;
}

// Keys that changed or appeared between two dumps, with their new values.
inline std::map<std::string, std::string> WrittenPrefs(const std::map<std::string, std::string>& before,
                                                       const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : after) {
        auto it = before.find(k);
        if (it == before.end() || it->second != v) out[k] = v;
    }
    return out;
}

// Console scripts the story runs share: a new game in the house (the intro skipped), save and
// quit through the pause menu as a player does, and Continue from the menu.
inline constexpr const char* kNewHouseGame = R"(wait 3
prefs set skipIntro int 1
call SceneFlow#SceneFlow.NewGame
wait 1.5
)";
inline constexpr const char* kSaveAndQuit = R"(press HUD/SafeArea/GamePlayUI/Pause
press HUD/PauseGameUI/SafeArea/Quit
press HUD/PauseGameUI/SafeArea/Confirm/Yes
wait 1.5
scene active
)";
inline constexpr const char* kContinue = R"(wait 3
call SceneFlow#SceneFlow.ContinueGame
wait 2
scene active
)";

}  // namespace wmtest
