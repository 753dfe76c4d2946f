// A new game through the executable from a fresh home: the house opens as a save point
// with the flare pistol in hand and the score clock running; a continue brings it back.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

TEST(GameOptionsRun, ANewGameEntersTheHouseArmedSavedAndTimedAndAContinueRestoresIt) {
    const std::string home = wmtest::MakeTestHome();
    auto run = wmtest::RunGameScript(home, R"(wait 3
prefs set skipIntro int 1
call SceneFlow#SceneFlow.NewGame
wait 2.5
scene active
get PLAYER#PlayerController.itemCaring
prefs get HasSaveGame
get GameOptionsManager#GameOptionsManager.scoreTime
call GameManager#GameManager.QuitToMainMenu true
wait 2
call SceneFlow#SceneFlow.ContinueGame
wait 2
scene active
get GameOptionsManager#GameOptionsManager.isLoaded
get GameOptionsManager#GameOptionsManager.scoreTime
get PLAYER#PlayerController.itemCaring
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    const auto& r = run.replies;
    ASSERT_EQ(r.size(), 16u) << run.raw;
    EXPECT_EQ(r[4]["scene"].AsString(), "GamePlay");
    EXPECT_EQ(r[5]["value"].AsString(), "gun_special") << "first run leaves HasSpecialGun on";
    EXPECT_EQ(r[6]["value"].AsInt(), 1) << "entering the house is a save point";
    const double score = r[7]["value"].AsDouble();
    EXPECT_GE(score, 2);
    EXPECT_EQ(r[12]["scene"].AsString(), "GamePlay");
    EXPECT_TRUE(r[13]["value"].AsBool());
    EXPECT_GE(r[14]["value"].AsDouble(), score) << "the score goes on from the saved one";
    EXPECT_EQ(r[15]["value"].AsString(), "gun_special") << "in hand again, once";
}

}  // namespace
