// The story's scene changes, driven through the game executable from a fresh home.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

using wmtest::RunGameScript;

std::map<std::string, std::string> Prefs(const engine::Value& dump) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : dump["prefs"].AsObject()) out[k] = v["value"].Dump();
    return out;
}

// Keys that changed or appeared between two dumps, with their new values.
std::map<std::string, std::string> Written(const std::map<std::string, std::string>& before,
                                           const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : after) {
        auto it = before.find(k);
        if (it == before.end() || it->second != v) out[k] = v;
    }
    return out;
}

std::string Scene(const engine::Value& reply) { return reply["scene"].AsString(); }

TEST(SceneFlow, ANewGameRunsFromTheMenuThroughEveryStandInToTheCredits) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
scene active
prefs set HasSaveGame int 1
prefs set ScoreTime float 12
prefs dump
call SceneFlow#SceneFlow.NewGame
wait 1
scene active
prefs dump
wait 2.5
scene active
prefs set ScoreTime float 30
call Doors/door_front_outdoor#DoorOutDoor.Use
wait 1.5
scene active
prefs dump
call Doors/door_well#GoToDarkFloor.Use
wait 1.5
scene active
prefs dump
call SceneFlow#SceneFlow.DaughterRescued
wait 1
scene active
prefs get HasSaveGame
wait 3.5
scene active
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    ASSERT_EQ(run.replies.size(), 26u) << run.raw;
    EXPECT_EQ(Scene(run.replies[1]), "MainMenu");
    auto menu = Prefs(run.replies[4]);
    EXPECT_EQ(Scene(run.replies[7]), "CUTSCENE_INTRO");
    auto intro = Prefs(run.replies[8]);
    EXPECT_EQ(Written(menu, intro), (std::map<std::string, std::string>{
                                        {"HasSaveGame", "0"}, {"IsLoadSaveToContinuesGame", "0"}, {"ScoreTime", "0.0"}}));
    EXPECT_EQ(Scene(run.replies[10]), "OUTDOOR");
    EXPECT_EQ(Scene(run.replies[14]), "GamePlay");
    auto house = Prefs(run.replies[15]);
    // Without the game options the score carried is the stored one.
    EXPECT_EQ(Written(intro, house), (std::map<std::string, std::string>{{"CurrentScenePlaying", "\"GamePlay\""},
                                                                          {"ScoreTime", "30.0"}}));
    EXPECT_EQ(Scene(run.replies[18]), "DARKFLOORS");
    EXPECT_EQ(Written(house, Prefs(run.replies[19])),
              (std::map<std::string, std::string>{{"CurrentScenePlaying", "\"DARKFLOORS\""}}));
    EXPECT_EQ(Prefs(run.replies[19])["IsLoadSaveToContinuesGame"], "0");
    EXPECT_EQ(Scene(run.replies[22]), "CREDITscene");
    EXPECT_EQ(run.replies[23]["value"].AsInt(), 0);
    EXPECT_EQ(Scene(run.replies[25]), "MainMenu");
}

TEST(SceneFlow, SkipIntroGoesStraightIntoTheHouse) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
prefs set skipIntro int 1
call SceneFlow#SceneFlow.NewGame
wait 1
scene active
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    EXPECT_EQ(Scene(run.replies.back()), "GamePlay");
}

TEST(SceneFlow, AContinueOpensTheStoredSceneOrTheHouseWhenItIsBlank) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "GamePlay"}, {"prefs set CurrentScenePlaying string \"   \"", "GamePlay"},
        {"prefs set CurrentScenePlaying string \"\"", "GamePlay"}, {"prefs set CurrentScenePlaying string DARKFLOORS", "DARKFLOORS"}};
    for (auto [set, scene] : cases) {
        auto run = RunGameScript(wmtest::MakeTestHome(), std::string("wait 3\n") + set + R"(
call SceneFlow#SceneFlow.ContinueGame
wait 1
scene active
prefs get IsLoadSaveToContinuesGame
)");
        ASSERT_EQ(run.exitCode, 0) << set << run.raw;
        const auto& r = run.replies;
        EXPECT_EQ(Scene(r[r.size() - 2]), scene) << set;
        EXPECT_EQ(r.back()["value"].AsInt(), 1) << set;
    }
}

TEST(SceneFlow, QuittingFromThePauseScreenSavesAndFromTheDeathScreenDoesNot) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
prefs set skipIntro int 1
call SceneFlow#SceneFlow.NewGame
wait 1
press HUD/SafeArea/GamePlayUI/Pause
press HUD/PauseGameUI/SafeArea/Quit
press HUD/PauseGameUI/SafeArea/Confirm/Yes
wait 1
scene active
prefs get HasSaveGame
call SceneFlow#SceneFlow.NewGame
wait 1
call GameManager#GameManager.ShowDeadUI
press HUD/DeadUI/SafeArea/Continues/GiveUp
press HUD/DeadUI/SafeArea/Confirm/Quit
press HUD/EndGameUI/SafeArea/Quit
wait 1
scene active
prefs get HasSaveGame
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 19u) << run.raw;
    EXPECT_EQ(Scene(r[8]), "MainMenu");
    EXPECT_EQ(r[9]["value"].AsInt(), 1);
    EXPECT_EQ(Scene(r[17]), "MainMenu");
    EXPECT_EQ(r[18]["value"].AsInt(), 0);
}

}  // namespace
