// The player bot plays the game through the executable, as `make run` does without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

struct BotRun {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> steps;  // the "[ n/N] ..." lines
};

BotRun RunBot(const std::string& home, const std::string& args, bool windowed = false, const std::string& env = "") {
    const std::string cmd =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + env + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=" +
        (windowed ? "offscreen '" : "dummy '") + WM_GAME_BINARY + "' " + (windowed ? "" : "--headless ") + "--home '" +
        home + "' " + args + " 2>&1";
    BotRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::string line = buf;
        run.out += line;
        static const std::regex kStep(R"(^\[ *[0-9]+/[0-9]+\] )");
        if (std::regex_search(line, kStep)) run.steps.push_back(line);
    }
    const int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int StepNumber(const std::string& line) { return std::stoi(line.substr(1)); }

std::string WriteFile(const std::string& home, const std::string& name, const std::string& text) {
    const std::string path = home + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// A new game from the menu: the mode screen, the intro, the moor lane, the gate, the porch
// and the house's first trigger, each step once and in order; the bot then saves and quits.
TEST(AutoPlay, PlaysANewGameFromTheMenuIntoTheHouse) {
    const std::string home = wmtest::MakeTestHome();
    BotRun run = RunBot(home, "--autoplay --mode Normal --until 10 --quiet");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(run.steps.size(), 10u) << run.out;
    for (size_t i = 0; i < run.steps.size(); ++i) EXPECT_EQ(StepNumber(run.steps[i]), static_cast<int>(i) + 1);
    EXPECT_NE(run.steps[3].find("changeScene cs_black_screen"), std::string::npos) << run.steps[3];
    EXPECT_NE(run.steps[6].find("gate_garden"), std::string::npos);
    EXPECT_NE(run.steps[8].find("door_front_outdoor"), std::string::npos);
    EXPECT_NE(run.out.find("saved after step 10 (GamePlay)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stopped and saved in Normal"), std::string::npos) << run.out;
}

// The whole game with the boss about, from the main menu to the credits and back: the intro,
// the moor, every room and puzzle of the house (the attic ladder both ways, the cellar, the power
// box, the cistern), down the well and through the dark floors to the rescue, in Practice and
// Normal. The bot hides, sprays and spends life points as it must.
TEST(AutoPlay, PracticeAndNormalPlayTheWholeGameToTheCredits) {
    for (const char* mode : {"Practice", "Normal"}) {
        SCOPED_TRACE(mode);
        BotRun run = RunBot(wmtest::MakeTestHome(mode), std::string("--autoplay --seed 1 --quiet --mode ") + mode);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        ASSERT_EQ(run.steps.size(), 174u) << run.out;
        EXPECT_NE(run.steps[30].find("chest_study"), std::string::npos) << run.steps[30];
        EXPECT_NE(run.steps[67].find("chair_globe"), std::string::npos) << run.steps[67];
        EXPECT_NE(run.steps[86].find("DARKFLOORS"), std::string::npos) << run.steps[86];
        EXPECT_NE(run.steps[172].find("CREDITscene"), std::string::npos) << run.steps[172];
        EXPECT_NE(run.out.find(std::string("credits reached in ") + mode), std::string::npos) << run.out;
    }
}

// Fixed frames and the seeded generator: the same steps at the same game times.
TEST(AutoPlay, TheSameSeedAndModePlayTheSameStepsAtTheSameTimes) {
    std::vector<std::string> first;
    for (int i = 0; i < 2; ++i) {
        BotRun run = RunBot(wmtest::MakeTestHome(std::to_string(i)), "--autoplay --seed 7 --until 10 --quiet");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        if (i == 0) first = run.steps;
        else EXPECT_EQ(run.steps, first);
    }
}

// Quit at a step, start a new process, continue: the saved house opens through the menu's
// Continue and the bot goes on after the step it saved at, not from the beginning, with what
// it carried at the save: step 44 leaves the goat medal in hand and step 45 sets it.
TEST(AutoPlay, ContinuesInANewProcessAfterTheSavedStep) {
    const std::string home = wmtest::MakeTestHome();
    BotRun first = RunBot(home, "--autoplay --mode Practice --seed 1 --until 44 --quiet");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    ASSERT_EQ(first.steps.size(), 44u) << first.out;
    // The continue's own seed: the boss's choices from here on.
    BotRun next = RunBot(home, "--continue --seed 5 --until 46 --quiet");
    ASSERT_EQ(next.exitCode, 0) << next.out;
    EXPECT_NE(next.out.find("continuing after step 44 in Practice"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("continued in GamePlay at step 45"), std::string::npos) << next.out;
    ASSERT_EQ(next.steps.size(), 2u) << next.out;
    EXPECT_EQ(StepNumber(next.steps[0]), 45);
    EXPECT_NE(next.steps[0].find("goat_head_chapel"), std::string::npos) << next.steps[0];
    EXPECT_NE(next.steps[0].find("with medal_goat_1"), std::string::npos) << next.steps[0];
    EXPECT_NE(next.out.find("saved after step 46 (GamePlay)"), std::string::npos) << next.out;
}

// Drawn through a real (offscreen) window the bot plays the same steps at the same times
// as headless, and takes a picture shortly after each scene change.
TEST(AutoPlay, AWindowedRunPlaysTheSameStepsAndPicturesEachScene) {
    const std::string home = wmtest::MakeTestHome();
    const std::string shots = home + "/shots";
    std::filesystem::create_directories(shots);
    BotRun drawn = RunBot(home + "/a", "--autoplay --until 20 --quiet --size 320x180 --shots '" + shots + "'", true);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.out;
    BotRun headless = RunBot(home + "/b", "--autoplay --until 20 --quiet");
    ASSERT_EQ(headless.exitCode, 0) << headless.out;
    EXPECT_EQ(drawn.steps, headless.steps);
    const char* scenes[] = {"01-Startup", "02-MainMenu", "03-CUTSCENE_INTRO", "04-OUTDOOR", "05-GamePlay"};
    for (const char* scene : scenes) {
        const std::filesystem::path f = shots + "/" + scene + ".png";
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        // A lit play scene compresses far worse than a black frame with a caption.
        if (std::string(scene).find("OUTDOOR") != std::string::npos || std::string(scene).find("GamePlay") != std::string::npos) {
            EXPECT_GT(std::filesystem::file_size(f), 30000u) << f;
        }
    }
}

// The developer start: a new game through the menu, the dark floors entered as after the
// well door, and the bot plays on from their first step to the credits and back to the menu.
// Practice and Normal, boss and all (about 4 s of wall time each).
TEST(AutoPlay, PracticeAndNormalPlayTheDarkFloorsFromTheirFirstStepToTheCredits) {
    for (const char* mode : {"Practice", "Normal"}) {
        SCOPED_TRACE(mode);
        BotRun run = RunBot(wmtest::MakeTestHome(mode), std::string("--autoplay --seed 1 --quiet --from 87 --mode ") + mode);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find(std::string("developer start: a new game in ") + mode +
                               ", into DARKFLOORS as the well door does"),
                  std::string::npos)
            << run.out;
        ASSERT_EQ(run.steps.size(), 174u - 86u) << run.out;
        for (size_t i = 0; i < run.steps.size(); ++i) EXPECT_EQ(StepNumber(run.steps[i]), static_cast<int>(i) + 87);
        EXPECT_NE(run.steps[85].find("DARKFLOORS     changeScene cs_rescue"), std::string::npos) << run.steps[85];
        EXPECT_NE(run.steps.back().find("CREDITscene    changeScene cs_credits"), std::string::npos) << run.steps.back();
        EXPECT_NE(run.out.find(std::string("credits reached in ") + mode), std::string::npos) << run.out;
    }
}

// From the dark floors too, the same seed and mode play the same steps at the same times.
TEST(AutoPlay, TheDarkFloorsPlayTheSameStepsAtTheSameTimesFromTheDeveloperStart) {
    std::vector<std::string> first;
    for (int i = 0; i < 2; ++i) {
        BotRun run = RunBot(wmtest::MakeTestHome("df" + std::to_string(i)), "--autoplay --seed 3 --from 87 --until 112 --quiet");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        ASSERT_FALSE(run.steps.empty()) << run.out;
        if (i == 0) first = run.steps;
        else EXPECT_EQ(run.steps, first);
    }
}

// Only a step that begins a scene can be started from, and only as a new game.
TEST(AutoPlay, TheDeveloperStartRefusesStepsThatBeginNoScene) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"--autoplay --from 88", 2,
         "--from 88: step 88 (DARKFLOORS wait cs_freshlook_df) does not begin a scene; the steps that do: 1, 2, 5, 10, 87, 173"},
        {"--autoplay --from 175", 2, "--from 175: the walkthrough has steps 1 to 174"},
        {"--autoplay --from 87 --until 60", 2, "--until 60 comes before --from 87"},
        {"--from 87 --continue", 2, "--from starts a new game; it does not go with --continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        BotRun run = RunBot(wmtest::MakeTestHome(), c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_TRUE(run.steps.empty()) << run.out;
    }
}

TEST(AutoPlay, RefusesAnUnknownModeAndAContinueWithNothingSaved) {
    const std::string home = wmtest::MakeTestHome();
    BotRun bad = RunBot(home, "--autoplay --mode Nightmare");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find("no game mode Nightmare"), std::string::npos) << bad.out;
    BotRun none = RunBot(home, "--continue");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("nothing to continue"), std::string::npos) << none.out;
}

// In the enemy lab the boss sees the bot on its walk: it breaks off, hides under the bed,
// gets out once the boss has gone quiet, opens the door in its way and finishes the walk.
// (Keeping off her is switched off: in a lab this small the bot would wait under the bed
// instead of being chased.)
TEST(AutoPlay, HidesFromAChasingBossAndGoesOn) {
    const std::string home = wmtest::MakeTestHome();
    const std::string walk = WriteFile(home, "walk.json", R"({"steps": [
      {"scene": "EnemyLab", "action": "goto", "object": "BossWP0"},
      {"scene": "EnemyLab", "action": "goto", "object": "SpawnNorth"},
      {"scene": "EnemyLab", "action": "goto", "object": "BossWP1"},
      {"scene": "EnemyLab", "action": "goto", "object": "BossWP2"}]})");
    BotRun run = RunBot(home, "--autoplay --scene EnemyLab --walkthrough '" + walk + "'", false, "WM_KEEPOFF=0");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.steps.size(), 4u) << run.out;
    EXPECT_NE(run.out.find("chased: running for Bed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hiding under Bed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("out of the hiding place"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("opened door_rooms on the way"), std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("hid [1-9][0-9]* times"))) << run.out;
}

// The same lab with keeping off on: the boss walks toward the bot on its round, and the bot gets
// under the bed before she comes within her range, so she never gives chase.
TEST(AutoPlay, KeepsOffAnApproachingBossBeforeSheNotices) {
    const std::string home = wmtest::MakeTestHome();
    const std::string walk = WriteFile(home, "walk.json", R"({"steps": [
      {"scene": "EnemyLab", "action": "goto", "object": "BossWP0"},
      {"scene": "EnemyLab", "action": "goto", "object": "SpawnNorth"},
      {"scene": "EnemyLab", "action": "goto", "object": "BossWP1"}]})");
    BotRun run = RunBot(home, "--autoplay --scene EnemyLab --walkthrough '" + walk + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.steps.size(), 3u) << run.out;
    EXPECT_NE(run.out.find("keeping off: running for Bed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("hiding under Bed"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("chased:"), std::string::npos) << run.out;
}

// A step the bot cannot do names the step, what it tried and what it saw; the exit code says so.
TEST(AutoPlay, AFailureNamesTheStepWhatWasTriedAndWhatWasSeen) {
    struct Case {
        const char* scene;
        const char* steps;
        const char* failure;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"EnemyLab",
         R"({"scene": "EnemyLab", "action": "goto", "object": "BossWP4"},
            {"scene": "EnemyLab", "action": "take", "object": "door_rooms"})",
         "FAILED at step 2 (EnemyLab take door_rooms): pressed Grab on door_rooms but it was not taken",
         {"trying: press Grab on door_rooms", "looking at door_rooms", "HUD buttons use(Use)", "nav path "}},
        // The gate without its key: the game's own refusal is the answer.
        {"OUTDOOR", R"({"scene": "OUTDOOR", "action": "use", "object": "gate_garden"})",
         "FAILED at step 1 (OUTDOOR use gate_garden): used gate_garden; the game said \"It's locked. I need a key.\"",
         {"looking at Doors/gate_garden", "carrying nothing", "nav path complete"}},
        {"OUTDOOR", R"({"scene": "OUTDOOR", "action": "take", "object": "no_such_thing"})",
         "FAILED at step 1 (OUTDOOR take no_such_thing): no object no_such_thing in OUTDOOR", {"HUD buttons "}},
    };
    for (const Case& c : cases) {
        const std::string home = wmtest::MakeTestHome();
        const std::string walk = WriteFile(home, "walk.json", std::string(R"({"steps": [)") + c.steps + "]}");
        BotRun run = RunBot(home, std::string("--autoplay --scene ") + c.scene + " --walkthrough '" + walk + "'");
        EXPECT_EQ(run.exitCode, 1) << run.out;
        EXPECT_NE(run.out.find(c.failure), std::string::npos) << run.out;
        for (const std::string& seen : c.seen) EXPECT_NE(run.out.find(seen), std::string::npos) << seen << "\n" << run.out;
    }
}

// The console's cheats: a story jump is the bot playing a new game up to the step; teleport
// and spawn take only what the list names for the scene.
TEST(AutoPlay, TheConsoleJumpsToAStoryStepAndCheatsOnlyByTheList) {
    auto run = wmtest::RunGameScript(wmtest::MakeTestHome(), R"(wait 2
story 9
scene active
teleport
teleport door_library
spawn hammer
spawn key_gate
story nine
)");
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 8u) << run.raw;
    EXPECT_EQ(r[1]["step"].AsInt(), 9) << run.raw;
    EXPECT_EQ(r[2]["scene"].AsString(), "GamePlay");
    EXPECT_GT(r[3]["places"].size(), 5u);
    EXPECT_TRUE(r[4]["ok"].AsBool()) << r[4].Dump();
    EXPECT_TRUE(r[5]["ok"].AsBool()) << r[5].Dump();
    EXPECT_EQ(r[6]["error"].AsString(), "no item 'key_gate' listed for GamePlay");
    EXPECT_EQ(r[7]["error"].AsString(), "story needs a step number, not 'nine'");
    EXPECT_EQ(run.exitCode, 1) << "failed commands make the run fail";
}

}  // namespace

namespace {

// Quit in the middle of each play scene that keeps a save, continue in a new process and play
// on to the credits. (The moor keeps no save: a continue from there starts in the last saved
// scene, as the game has it.)
TEST(AutoPlay, ContinuesFromTheMiddleOfEachPlaySceneToTheCredits) {
    for (const auto& [until, scene] : {std::pair{60, "GamePlay"}, std::pair{130, "DARKFLOORS"}}) {
        SCOPED_TRACE(scene);
        const std::string home = wmtest::MakeTestHome(scene);
        BotRun first = RunBot(home, "--autoplay --mode Practice --seed 1 --quiet --until " + std::to_string(until));
        ASSERT_EQ(first.exitCode, 0) << first.out;
        EXPECT_NE(first.out.find("saved after step " + std::to_string(until) + " (" + scene + ")"), std::string::npos)
            << first.out;
        BotRun rest = RunBot(home, "--autoplay --continue --quiet");
        ASSERT_EQ(rest.exitCode, 0) << rest.out;
        ASSERT_FALSE(rest.steps.empty()) << rest.out;
        EXPECT_EQ(StepNumber(rest.steps.front()), until + 1);
        EXPECT_EQ(StepNumber(rest.steps.back()), 174);
        EXPECT_NE(rest.out.find("credits reached in Practice"), std::string::npos) << rest.out;
    }
}

}  // namespace
