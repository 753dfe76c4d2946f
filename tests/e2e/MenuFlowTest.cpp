// The menu's buttons started the way a player presses them, through the game executable.
#include <gtest/gtest.h>

#include <map>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

using wmtest::RunGameScript;
using wmtest::PrefsOf;
using wmtest::WrittenPrefs;

// Start on the game-mode screen writes exactly what a new game stores, whichever way
// the intro goes, and opens the scene the skip-intro choice asks for.
TEST(MenuFlow, StartOnTheGameModeScreenStoresExactlyANewGamesSettings) {
    for (auto [skip, scene] : {std::pair{"0", "CUTSCENE_INTRO"}, {"1", "GamePlay"}}) {
        auto run = RunGameScript(wmtest::MakeTestHome(), std::string(R"(wait 3
prefs set HasSaveGame int 1
prefs set IsLoadSaveToContinuesGame int 1
prefs set ScoreTime float 40
prefs set BrightnessCalibrated int 1
prefs set skipIntro int )") + skip + R"(
press MainMenuCanvas/Menu/SafeArea/Left/Play
step 2
prefs dump
press MainMenuCanvas/GameMode/SafeArea/Panel/Start
wait 1
scene active
prefs dump
)");
        ASSERT_EQ(run.exitCode, 0) << run.raw;
        const auto& r = run.replies;
        ASSERT_GE(r.size(), 4u) << run.raw;
        EXPECT_EQ(r[r.size() - 2]["scene"].AsString(), scene) << skip;
        const auto before = PrefsOf(r[r.size() - 5]);
        auto written = WrittenPrefs(before, PrefsOf(r.back()));
        written.erase("CurrentScenePlaying");  // the house records itself when it opens
        // The house saves at once on entering (its save point), so a new game that skips the
        // intro has a save again by now.
        const auto expected = std::string(skip) == "1"
                                  ? std::map<std::string, std::string>{{"IsLoadSaveToContinuesGame", "0"},
                                                                       {"SaveGameFileName", "\"Gamedata.json\""},
                                                                       {"ScoreTime", "0.0"}}
                                  : std::map<std::string, std::string>{
                                        {"HasSaveGame", "0"}, {"IsLoadSaveToContinuesGame", "0"}, {"ScoreTime", "0.0"}};
        EXPECT_EQ(written, expected) << skip;
    }
}

// The first game starts after the brightness calibration; its choice is kept.
TEST(MenuFlow, TheFirstGameCalibratesTheBrightnessFirst) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
prefs set skipIntro int 1
press MainMenuCanvas/Menu/SafeArea/Left/Play
step 2
press MainMenuCanvas/GameMode/SafeArea/Panel/Start
step 2
scene active
find MainMenuCanvas/Brightness
set MainMenuCanvas/Brightness/SafeArea/Panel/Slider#Slider.value 0.1
press MainMenuCanvas/Brightness/SafeArea/Panel/Done
wait 1
scene active
prefs get Brightness
prefs get BrightnessCalibrated
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 14u) << run.raw;
    EXPECT_EQ(r[6]["scene"].AsString(), "MainMenu") << "the calibration comes before the game";
    EXPECT_TRUE(r[7]["activeInHierarchy"].AsBool());
    EXPECT_EQ(r[11]["scene"].AsString(), "GamePlay");
    EXPECT_NEAR(r[12]["value"].AsDouble(), 0.1, 1e-6);
    EXPECT_EQ(r[13]["value"].AsInt(), 1);
}

TEST(MenuFlow, ContinueIsGreyedOutWithoutASaveAndOpensTheSavedScene) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "GamePlay"}, {"prefs set CurrentScenePlaying string DARKFLOORS", "DARKFLOORS"}};
    for (auto [set, scene] : cases) {
        auto run = RunGameScript(wmtest::MakeTestHome(), std::string(R"(wait 3
press MainMenuCanvas/Menu/SafeArea/Left/Continue
prefs set HasSaveGame int 1
)") + set + R"(
app focus false
app focus true
press MainMenuCanvas/Menu/SafeArea/Left/Continue
wait 1
scene active
prefs get IsLoadSaveToContinuesGame
)");
        const auto& r = run.replies;
        ASSERT_GE(r.size(), 5u) << run.raw;
        EXPECT_FALSE(r[1]["ok"].AsBool()) << "no save: " << r[1].Dump();
        EXPECT_EQ(r[r.size() - 2]["scene"].AsString(), scene) << set;
        EXPECT_EQ(r.back()["value"].AsInt(), 1) << set;
    }
}

}  // namespace
