// The developer console drives whole runs of the game executable.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

// Each test pipes one script through the game executable in a fresh home and checks the parsed
// replies by position. A reply's index is the order of its command in the script, so adding or
// removing a command shifts the indices after it. Stored settings are checked first, then scene
// objects, frame counting, failing commands and the log lines that come beside the replies.
TEST(Console, StoredSettingsCommandsReplyInTheirForm) {
    std::string home = wmtest::MakeTestHome();
    auto run = wmtest::RunGameScript(home, R"(# a comment line
prefs get GameMode
prefs set GameMode int 1
prefs get GameMode
prefs set Sensitivity float 0.25
prefs set CurrentLanguage string Tiếng Việt
prefs get CurrentLanguage
prefs delete GameMode
prefs get GameMode
prefs dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    // Ten script lines give nine replies, because the comment line is not answered.
    ASSERT_EQ(run.replies.size(), 9u) << run.raw;
    // A key that was never set is still an ok reply, with null for type and value. Comparing the
    // whole dump also fixes the order of the fields.
    EXPECT_EQ(run.replies[0].Dump(), R"({"ok": true, "key": "GameMode", "type": null, "value": null})");
    EXPECT_EQ(run.replies[2].Dump(), R"({"ok": true, "key": "GameMode", "type": "int", "value": 1})");
    EXPECT_EQ(run.replies[5]["value"].AsString(), "Tiếng Việt");
    EXPECT_TRUE(run.replies[7]["value"].IsNull());
    EXPECT_EQ(run.replies[8]["prefs"]["Sensitivity"]["type"].AsString(), "float");
    EXPECT_FLOAT_EQ(run.replies[8]["prefs"]["Sensitivity"]["value"].AsFloat(), 0.25f);
}

TEST(Console, ObjectsFramesAndFailures) {
    std::string home = wmtest::MakeTestHome();
    auto run = wmtest::RunGameScript(home, R"(scene active
step 3
wait 0.5
find type Transform
set Startup#Transform.position [1, 2, 3]
find Startup
get Startup#Transform.position
get Startup#Transform.nothing
find No/Such
prefs set X int notanumber
scene load NoSuchScene
frobnicate
echo still running
app quit
echo never
)");
    EXPECT_EQ(run.exitCode, 1) << "any failed command fails the run";
    // Fifteen commands give fourteen replies: the five failures do not stop the script, but app
    // quit does, so the last echo is never answered.
    ASSERT_EQ(run.replies.size(), 14u) << run.raw;
    EXPECT_EQ(run.replies[0]["scene"].AsString(), "Startup");
    // The wait must advance 0.5 * 90 = 45 frames from where step 3 left the counter.
    EXPECT_EQ(run.replies[1]["frame"].AsInt() + 45, run.replies[2]["frame"].AsInt()) << "0.5 s at 90 frames a second";
    EXPECT_TRUE(run.replies[3]["paths"].IsArray());
    auto& found = run.replies[5];
    EXPECT_EQ(found["path"].AsString(), "Startup");
    EXPECT_TRUE(found["activeInHierarchy"].AsBool());
    EXPECT_EQ(found["position"][1].AsFloat(), 2.0f);
    EXPECT_EQ(run.replies[6]["value"][2].AsFloat(), 3.0f);
    // These are the missing field, the missing object, the non-numeric int, the unknown scene and
    // the unknown command, in script order.
    for (int i : {7, 8, 9, 10, 11}) {
        EXPECT_FALSE(run.replies[i]["ok"].AsBool()) << run.replies[i].Dump();
        EXPECT_TRUE(run.replies[i]["error"].IsString());
    }
    EXPECT_EQ(run.replies[12]["text"].AsString(), "still running");
    EXPECT_TRUE(run.replies[13]["ok"].AsBool());
    bool loggedError = false;
    // Log lines are kept apart from the replies, so one error among them is enough, wherever it
    // falls.
    for (auto& l : run.logs) loggedError |= l["log"].AsString() == "error";
    EXPECT_TRUE(loggedError) << "the failed scene load is logged as it happens";
}

}  // namespace
