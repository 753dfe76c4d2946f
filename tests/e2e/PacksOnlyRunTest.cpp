// The game run from the packs the pack tool writes, with no loose content folder at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Value.h"
#include "support/Harness.h"
#include "support/HttpServer.h"
#include "support/RunGame.h"

namespace {

TEST(PacksOnlyRun, TheMenuAndAPlaySceneLoadFromThePacksAloneWithoutAnError) {
    const std::string home = wmtest::MakeTestHome("-packs-only");
    const std::string packs = home + "/packs", empty = home + "/no-content";
    std::filesystem::create_directories(empty);
    ASSERT_EQ(
        std::system((std::string("'") + WM_PACKBUILD_BINARY + "' --out '" + packs + "' >/dev/null").c_str()),
        0);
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

// The game binary fetching an on-demand pack from a server through the console, as a row
// would: the right bytes are mounted, other bytes are refused and named.
TEST(PacksOnlyRun, AnOnDemandPackComesOverHttpAndOtherBytesAreRefused) {
    const std::string home = wmtest::MakeTestHome("-packs-http");
    const std::string packs = home + "/packs";
    const std::string cmd =
        std::string("'") + WM_PACKBUILD_BINARY + "' --out '" + packs +
        "' --pack base=install-time:project.json,config,i18n,prefabs,scenes,anim,animators,timelines"
        " --pack sounds=install-time:audio --pack late=on-demand:meshes,textures >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string zip;
    ASSERT_TRUE(engine::ReadTextFile(packs + "/source/late.zip", zip));
    std::filesystem::remove_all(packs + "/source");  // only the server has it
    wmtest::HttpServer server;
    std::string other = zip;
    other[other.size() / 3] ^= 0x20;
    server.Serve("/cdn/late.zip", other);
    setenv("WRAITHMOOR_PACK_SOURCE", (server.Url() + "/cdn").c_str(), 1);
    const std::string args = "--packs '" + packs + "'";
    std::filesystem::create_directories(home + "/a");
    auto refused = wmtest::RunGameScript(home + "/a", "packs fetch late\npacks list\n", args);
    server.Serve("/cdn/late.zip", zip);
    auto fetched = wmtest::RunGameScript(home + "/a", "packs list\npacks fetch late\npacks list\n", args);
    unsetenv("WRAITHMOOR_PACK_SOURCE");

    ASSERT_EQ(refused.replies.size(), 2u) << refused.raw;
    EXPECT_FALSE(refused.replies[0]["ok"].AsBool());
    EXPECT_NE(refused.replies[0]["error"].AsString().find("ChecksumMismatch: asset pack \"late\""),
              std::string::npos)
        << refused.raw;
    EXPECT_EQ(refused.replies[1]["mounted"].size(), 2u);
    ASSERT_EQ(fetched.replies.size(), 3u) << fetched.raw;
    EXPECT_EQ(fetched.replies[0]["mounted"].size(), 2u) << "the refused copy was not kept";
    EXPECT_TRUE(fetched.replies[1]["ok"].AsBool()) << fetched.raw;
    EXPECT_GT(fetched.replies[1]["files"].AsInt(), 10);
    EXPECT_EQ(fetched.replies[2]["mounted"].size(), 3u);
}

}  // namespace
