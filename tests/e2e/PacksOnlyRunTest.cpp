// The game run from the packs the pack tool writes, with no loose content folder at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

TEST(PacksOnlyRun, TheMenuAndAPlaySceneLoadFromThePacksAloneWithoutAnError) {
    const std::string home = wmtest::MakeTestHome("-packs-only");
    const std::string packs = home + "/packs", empty = home + "/no-content";
    std::filesystem::create_directories(empty);
    ASSERT_EQ(std::system((std::string("'") + WM_PACKBUILD_BINARY + "' --out '" + packs + "' >/dev/null").c_str()), 0);
    auto run = wmtest::RunGameScript(home, "wait 3\nscene active\nscene load GamePlay\nnav info\n",
                                     "--content '" + empty + "' --packs '" + packs + "'");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    ASSERT_EQ(run.replies.size(), 4u) << run.raw;
    EXPECT_EQ(run.replies[1]["scene"].AsString(), "MainMenu");
    EXPECT_EQ(run.replies[2]["scene"].AsString(), "GamePlay");
    // The shipped navigation bake is read from its pack, not rebuilt.
    EXPECT_EQ(run.replies[3]["source"].AsString(), "bake");
    // Terms, mixer, project settings, scenes, prefabs and sounds all found: nothing complains.
    for (const auto& l : run.logs) EXPECT_NE(l["log"].AsString(), "error") << l["text"].AsString();
}

}  // namespace
