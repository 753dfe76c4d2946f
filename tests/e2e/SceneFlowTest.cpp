// The story's scene changes, driven through the game executable from a fresh home.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

using wmtest::RunGameScript;
using wmtest::PrefsOf;
using wmtest::WrittenPrefs;

std::string Scene(const engine::Value& reply) { return reply["scene"].AsString(); }

// Each script line gets one reply, so the indexes below count lines from 0, with `wait 3` as reply
// 0. Adding or removing a command shifts the later ones, and the count of 27 catches that first.
// The save flag and the score of 12 are planted so that the new game has old values to overwrite.
TEST(SceneFlow, ANewGameRunsFromTheMenuThroughEverySceneToTheCredits) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
scene active
prefs set HasSaveGame int 1
prefs set ScoreTime float 12
prefs dump
call SceneFlow#SceneFlow.NewGame
wait 1
scene active
prefs dump
press CutsceneUI/SafeArea/SkipPanel/SkipButton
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
wait 32
scene active
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    ASSERT_EQ(run.replies.size(), 27u) << run.raw;
    EXPECT_EQ(Scene(run.replies[1]), "MainMenu");
    auto menu = PrefsOf(run.replies[4]);
    EXPECT_EQ(Scene(run.replies[7]), "CUTSCENE_INTRO");
    auto intro = PrefsOf(run.replies[8]);
    // The whole set of changes is compared, so a new game that touched one more pref would fail
    // here as well.
    EXPECT_EQ(WrittenPrefs(menu, intro), (std::map<std::string, std::string>{
                                        {"HasSaveGame", "0"}, {"IsLoadSaveToContinuesGame", "0"}, {"ScoreTime", "0.0"}}));
    EXPECT_EQ(Scene(run.replies[11]), "OUTDOOR");
    EXPECT_EQ(Scene(run.replies[15]), "GamePlay");
    auto house = PrefsOf(run.replies[16]);
    // The score carried is the game options' clock, not the stored value it started from;
    // entering the house is a save point.
    auto wrote = WrittenPrefs(intro, house);
    // The dump keeps the quotes around string prefs, so the expected text has them too.
    EXPECT_EQ(wrote["CurrentScenePlaying"], "\"GamePlay\"");
    EXPECT_EQ(wrote["HasSaveGame"], "1");
    // The script stores 30 right before the front door is used, while the clock has run for only a
    // few seconds. A value from 2 to below 30 therefore tells the running clock from the stored
    // number.
    const double outdoorScore = std::stod(house["ScoreTime"]);
    EXPECT_GE(outdoorScore, 2.0);
    EXPECT_LT(outdoorScore, 30.0);
    EXPECT_EQ(Scene(run.replies[19]), "DARKFLOORS");
    auto dark = PrefsOf(run.replies[20]);
    EXPECT_EQ(dark["CurrentScenePlaying"], "\"DARKFLOORS\"");
    EXPECT_GT(std::stod(dark["ScoreTime"]), outdoorScore) << "the house's clock went on from the carried score";
    EXPECT_EQ(PrefsOf(run.replies[20])["IsLoadSaveToContinuesGame"], "0");
    EXPECT_EQ(Scene(run.replies[23]), "CREDITscene");
    // The flag was 1 on entering the house, so 0 shows that the rescue clears it.
    EXPECT_EQ(run.replies[24]["value"].AsInt(), 0);
    EXPECT_EQ(Scene(run.replies[26]), "MainMenu");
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

// A stored name of nothing but spaces counts as blank and falls back to the house, where a real
// scene name is opened as it stands.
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
        // Counted from the end, so the checks hold whatever the `set` text adds to the replies.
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
wait 6.5
press HUD/EndGameUI/SafeArea/Quit
wait 1
scene active
prefs get HasSaveGame
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 20u) << run.raw;
    EXPECT_EQ(Scene(r[8]), "MainMenu");
    EXPECT_EQ(r[9]["value"].AsInt(), 1);
    // Giving up plays the game-over cutscene before the end screen.
    EXPECT_EQ(Scene(r[18]), "MainMenu");
    // The second new game saved again on entering the house, so 0 means that leaving through the
    // death screen took the flag away.
    EXPECT_EQ(r[19]["value"].AsInt(), 0);
}

}  // namespace
