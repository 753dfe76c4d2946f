// The game executable opens each built play scene headless and the player stands on its floor.
#include <gtest/gtest.h>

#include "scenes/PlaySceneSupport.h"
#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

class PlaySceneRun : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(PlaySceneRun, OpensHeadlessAndThePlayerStandsAtTheStart) {
    const std::string scene = GetParam();
    auto run = wmtest::RunGameScript(wmtest::MakeTestHome(), "scene active\nwait 2\nfind PLAYER\n", "--scene " + scene);
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    ASSERT_EQ(run.replies.size(), 3u) << run.raw;
    EXPECT_EQ(run.replies[0]["scene"].AsString(), scene);
    for (const auto& l : run.logs) EXPECT_NE(l["log"].AsString(), "error") << l["text"].AsString();
    // Two seconds of gravity later the player is still on the start room's floor.
    const wmtest::PlayScene design = wmtest::PlayScene::Load(scene);
    const engine::Vector3 floor = design.RoomCentre(design.design["startRoom"], 0);
    const double y = run.replies[2]["position"].AsArray()[1].AsDouble();
    EXPECT_NEAR(y, floor.y + 1.0, 0.1) << "fell through or floats";
}

INSTANTIATE_TEST_SUITE_P(Built, PlaySceneRun, ::testing::Values("OUTDOOR", "GamePlay", "DARKFLOORS"));
