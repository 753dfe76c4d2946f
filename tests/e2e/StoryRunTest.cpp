// The story's cutscenes through the game executable: the intro and the rescue lead where
// the scene flow says, the credits roll and return to the menu, and a game saved after
// each cutscene that leaves something behind is continued in a new process where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

using wmtest::GameRun;
using wmtest::RunGameScript;
using wmtest::kContinue;
using wmtest::kNewHouseGame;
using wmtest::kSaveAndQuit;

std::string Scene(const engine::Value& reply) { return reply["scene"].AsString(); }

// Uses EXPECT, so one call lists every error line of the run with its text and the test goes on.
void NoErrors(const GameRun& run) {
    for (const auto& l : run.logs) EXPECT_NE(l["log"].AsString(), "error") << l["text"].AsString();
}

TEST(StoryRun, TheIntroPlaysToItsNarrationAndTheMoor) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
call SceneFlow#SceneFlow.NewGame
wait 1.5
scene active
wait 9
find Moor/Car
wait 12
find BlackScreen
get BlackScreen#SubTextControlForIntro.currentTerm
wait 30
scene active
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 11u) << run.raw;
    EXPECT_EQ(Scene(r[3]), "CUTSCENE_INTRO");
    EXPECT_NE(r[5]["position"].AsArray()[0].AsDouble(), -12.0) << "the car drives along the road";
    EXPECT_TRUE(r[7]["active"].AsBool()) << "the black-screen stage follows the intro";
    // `rfind` with start 0 can match only at the beginning, so this is a prefix test; any line of
    // the narration will do.
    EXPECT_EQ(r[8]["value"].AsString().rfind("Sub_Intro_", 0), 0u) << "the narration's subtitles show";
    EXPECT_EQ(Scene(r[10]), "OUTDOOR") << "the last line leads to the moor";
    NoErrors(run);
}

// Loading the intro scene directly differs from a new game with the same pref, which goes to the
// house and never shows this scene.
TEST(StoryRun, WithSkipIntroTheIntroSceneGoesStraightToTheMoor) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
prefs set skipIntro int 1
scene load CUTSCENE_INTRO
wait 2
scene active
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    EXPECT_EQ(Scene(run.replies.back()), "OUTDOOR");
}

// Into the dark floors through the scene flow, as a continue does.
const char* kToDarkFloors = R"(wait 3
prefs set CurrentScenePlaying string DARKFLOORS
call SceneFlow#SceneFlow.ContinueGame
wait 1.5
)";

TEST(StoryRun, TheRescueLeadsToTheCreditsPlayedSkippedOrWithSkipIntro) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "wait 17.5"},
        {"", "wait 1\npress CutsceneUI/SafeArea/SkipPanel/SkipButton\nwait 2"},
        {"prefs set skipIntro int 1\n", "wait 2"},
    };
    for (auto [before, during] : cases) {
        auto run = RunGameScript(wmtest::MakeTestHome(),
                                 std::string(kToDarkFloors) + before +
                                     "call CutSceneManager#CutSceneManager.PlayCutSceneRescuedaughter\n" +
                                     during + "\nscene active\nprefs get HasSaveGame\n");
        ASSERT_EQ(run.exitCode, 0) << during << run.raw;
        const auto& r = run.replies;
        EXPECT_EQ(Scene(r[r.size() - 2]), "CREDITscene") << before << during;
        EXPECT_EQ(r.back()["value"].AsInt(), 0) << before << during;
        NoErrors(run);
    }
}

// The first visit is left alone for 31 seconds: a page at 7, the thanks card at 25, the menu by
// the end. The second visit presses Back after 2 seconds, far too early for the roll to have ended
// by itself.
TEST(StoryRun, TheCreditsRollToTheThanksCardAndTheMenuOrCloseEarly) {
    auto run = RunGameScript(wmtest::MakeTestHome(), R"(wait 3
scene load CREDITscene
wait 7
find CreditsUI/SafeArea/Content/Page1
wait 18
find CreditsUI/SafeArea/UIThanks
find CreditsUI/SafeArea/Content
wait 6
scene active
scene load CREDITscene
wait 2
press CreditsUI/SafeArea/Back
wait 2
scene active
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 14u) << run.raw;
    EXPECT_TRUE(r[3]["active"].AsBool()) << "the team's page";
    EXPECT_TRUE(r[5]["active"].AsBool()) << "the thanks card";
    EXPECT_FALSE(r[6]["active"].AsBool()) << "the roll gives way to it";
    EXPECT_EQ(Scene(r[8]), "MainMenu");
    EXPECT_EQ(Scene(r[13]), "MainMenu") << "the close button leaves at once";
    NoErrors(run);
}

// ---- continuing in the middle of the story ----


struct ContinueCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* start;  // how the first run reaches its scene
    // Joined directly to the script text that follows it, so it must end in a line break, or its
    // last command would run into the next one.
    const char* play;   // the cutscene, to its end
    const char* after;  // what the second run checks, once continued
    // Sees the replies to `after` numbered from 0, with those of the continue already cut off.
    // Waits and calls take up a number too.
    std::function<void(const std::vector<engine::Value>&)> expect;  // the replies to `after`
};

// Measures distance on the floor plane only; the height p[1] is ignored, so settling onto the
// ground does not count as moving. With the default tolerance, a player 0.2 away still passes and
// one exactly 0.3 away does not.
bool Near(const engine::Value& find, double x, double z, double tolerance = 0.3) {
    const auto& p = find["position"].AsArray();
    return std::hypot(p[0].AsDouble() - x, p[2].AsDouble() - z) < tolerance;
}

// The trigger cases start their cutscene by teleporting the player onto the spot. Where the second
// run teleports there again, it waits a second and reads `isGamePause`, since a cutscene that
// started anew would hold the game paused.
const ContinueCase kContinueCases[] = {
    {"meet_mom", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [17.5, 4.22, -8.5]\nwait 13\ncall "
     "PLAYER#PlayerController.TelePort [14.5, 4.22, -10.5]\nwait 0.5\n",
     R"(get Objects/trig_meet_mom#TriggerMeetmomCutScene.isFinishCutScene
find Boss/boss_agatha
call PLAYER#PlayerController.TelePort [17.5, 4.22, -8.5]
wait 1
get GameManager#GameManager.isGamePause
)",
     [](const std::vector<engine::Value>& r) {
         // The first run moved the player off the trigger before saving, so the second run's
         // teleport is a real new entry. Replies 2 and 3 are that teleport and its wait.
         EXPECT_TRUE(r[0]["value"].AsBool());
         EXPECT_TRUE(r[1]["active"].AsBool()) << "the boss is back in the house";
         EXPECT_FALSE(r[4]["value"].AsBool()) << "walking through the trigger again starts nothing";
     }},
    {"lost_daughter", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [14.5, 1.02, -20.5]\nwait 10\ncall "
     "PLAYER#PlayerController.TelePort [15.5, 1.02, -17.5]\nwait 0.5\n",
     R"(get Objects/trig_lost_daughter#TriggerLostDaughterCutScene.isFinishCutScene
call PLAYER#PlayerController.TelePort [14.5, 1.02, -20.5]
wait 1
get GameManager#GameManager.isGamePause
get Cutscenes/cs_lost_daughter#LostDaughterCutScene.callsPlayed
find Cutscenes/cs_lost_daughter/Lily
)",
     [](const std::vector<engine::Value>& r) {
         EXPECT_TRUE(r[0]["value"].AsBool());
         EXPECT_FALSE(r[3]["value"].AsBool()) << "the trigger does not fire again";
         // Zero would mean that the load forgot the calls, and two that walking into the trigger
         // started them again.
         EXPECT_EQ(r[4]["value"].AsInt(), 1) << "one call loop, started once by the load";
         EXPECT_FALSE(r[5]["active"].AsBool()) << "Lily is gone from the foyer";
     }},
    {"key_blood", kNewHouseGame, "call CutSceneManager#CutSceneManager.PlayCutSceneOuijaTable\nwait 16\n",
     R"(get Cutscenes/cs_key_blood#BanCauCoCutScene.isFinishCutScene
wait 1
get GameManager#GameManager.isGamePause
find Cutscenes/cs_key_blood
)",
     [](const std::vector<engine::Value>& r) {
         EXPECT_TRUE(r[0]["value"].AsBool());
         EXPECT_FALSE(r[2]["value"].AsBool()) << "its end state applies without a cutscene to sit through";
         EXPECT_FALSE(r[3]["active"].AsBool());
     }},
    // The player walks on from where the wake-up left them; the continue keeps them there.
    {"ending_beta", kNewHouseGame,
     "call CutSceneManager#CutSceneManager.PlayCutSceneEndingBeta\nwait 24\ncall "
     "PLAYER#PlayerController.TelePort [13.5, -2.18, -12.5]\nwait 0.5\n",
     R"(find PLAYER
wait 14
find PLAYER
find Boss/boss_agatha
get CutSceneManager#CutSceneManager.IsFinishCutSceneEngdingBeta
get GameManager#GameManager.isGamePause
)",
     [](const std::vector<engine::Value>& r) {
         EXPECT_TRUE(Near(r[0], 13.5, -12.5)) << r[0].Dump();
         // The 14 seconds between the two lookups give a replayed cutscene time to show itself by
         // shifting the player; a single lookup right after the load could miss it.
         EXPECT_TRUE(Near(r[2], 13.5, -12.5)) << "no replayed wake-up moves the player: " << r[2].Dump();
         EXPECT_FALSE(r[3]["active"].AsBool()) << "the boss stays off after the first ending";
         EXPECT_TRUE(r[4]["value"].AsBool());
         EXPECT_FALSE(r[5]["value"].AsBool());
     }},
    {"meet_boy", kToDarkFloors, "call PLAYER#PlayerController.TelePort [17.5, -10.98, -28.5]\nwait 41\n",
     R"(get Objects/trig_meet_boy#TriggerMeetTheBoyCutScene.isFinishCutScene
prefs get SlotInventory
call PLAYER#PlayerController.TelePort [17.5, -10.98, -28.5]
wait 1
get GameManager#GameManager.isGamePause
prefs get SlotInventory
)",
     [](const std::vector<engine::Value>& r) {
         EXPECT_TRUE(r[0]["value"].AsBool());
         // Two is read before the trigger is entered again and once more afterwards, so a gift
         // repeated by the load and one repeated by the trigger are told apart.
         EXPECT_EQ(r[1]["value"].AsInt(), 2);
         EXPECT_FALSE(r[4]["value"].AsBool()) << "the boy does not give a second slot";
         EXPECT_EQ(r[5]["value"].AsInt(), 2);
     }},
    {"fresh_look", kToDarkFloors, "call PLAYER#PlayerController.TelePort [20.5, -10.98, -29.5]\nwait 9\n",
     R"(get Objects/trig_fresh_look#TriggerFreshLookDF.isFinishCutScene
find Boss/boss_agatha
wait 1
get GameManager#GameManager.isGamePause
)",
     [](const std::vector<engine::Value>& r) {
         EXPECT_TRUE(r[0]["value"].AsBool());
         EXPECT_TRUE(r[1]["active"].AsBool());
         // No teleport is needed here: the script left the player where the look was triggered,
         // and the second run only waits.
         EXPECT_FALSE(r[3]["value"].AsBool()) << "the look over the hall does not play again";
     }},
};

// The parameter is an index into `kContinueCases`, not the case itself.
class StoryContinue : public ::testing::TestWithParam<size_t> {};

TEST_P(StoryContinue, ASaveAfterTheCutsceneContinuesWhereTheStoryWas) {
    const ContinueCase& c = kContinueCases[GetParam()];
    const std::string home = wmtest::MakeTestHome();
    // Both runs share one home, which is all that passes from the first process to the second. The
    // other tests make a new home for each run.
    auto first = RunGameScript(home, std::string(c.start) + c.play + kSaveAndQuit);
    ASSERT_EQ(first.exitCode, 0) << first.raw;
    // Stops here if the first run did not get back to the menu, since the second would then have
    // no proper save to judge.
    ASSERT_EQ(Scene(first.replies.back()), "MainMenu") << first.raw;
    NoErrors(first);
    auto second = RunGameScript(home, std::string(kContinue) + c.after);
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    const auto& r = second.replies;
    // Must match the number of replies `kContinue` produces, the last of them being a scene query.
    // If that script gains or loses a command, this number has to follow, or `expect` reads the
    // wrong replies.
    const size_t before = 4;  // the continue's own replies
    // Guards both the index 3 below and the slice handed to `expect`.
    ASSERT_GT(r.size(), before) << second.raw;
    EXPECT_NE(Scene(r[before - 1]), "MainMenu") << second.raw;
    c.expect(std::vector<engine::Value>(r.begin() + before, r.end()));
    NoErrors(second);
}

// The range follows the array's size, so a case added to the array runs without a change here.
// Each test is listed under its case's name instead of a bare number.
INSTANTIATE_TEST_SUITE_P(Story, StoryContinue, ::testing::Range<size_t>(0, std::size(kContinueCases)),
                         [](const auto& info) { return std::string(kContinueCases[info.param].name); });

}  // namespace
