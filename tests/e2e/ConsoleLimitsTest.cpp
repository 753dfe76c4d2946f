// Console input that would hang the run or poison the game is refused with an error.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/runtime/Console.h"
#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

// Feeds the in-process console bad and good command lines, then does the same to the game
// executable through its launch options. The first test keeps one harness, scene and output stream
// throughout, so the order counts: the refused lines come first and must run no frame, then the
// accepted ones move the player, whose position and rotation are read back last. The second test
// needs only the exit code and raw output of each run.
TEST(ConsoleLimits, OutOfRangeValuesAreRefusedAndThePlayerStaysFinite) {
    wmtest::Harness h;
    h.LoadScene("MovementLab");
    std::ostringstream out;
    engine::Console con(h.runtime(), out, 1.0f / 90);
    // Refusal is by range and not only by finiteness: 3e38 and 1e30 still fit in a float, while
    // 1e39 does not.
    const char* refused[] = {
        "input look inf 0",
        "input look nan 0",
        "input look 3e38 0",
        "input look 0 1e5",
        "input look 1x 0",
        "input joystick nan 0",
        "input joystick 0 inf",
        "set PLAYER#Transform.position [1e39, 0, 0]",
        "set PLAYER#Transform.position [1e30, 0, 0]",
        "set PLAYER#PlayerController.sensitivity 1e39",
        "call PLAYER#PlayerController.RolateTask [1e39, 0, 0]",
        "wait 1e30",
        "wait inf",
        "wait nan",
        "wait 1e9",
        "wait 3601",
        "wait -1",
        "step 2147483647",
        "step 1000001",
        "step -1",
        "step 1.5",
        "step ten",
    };
    const int frame = engine::Time::frameCount;
    for (const char* line : refused) {
        // Emptied before each command, so the first line parsed below belongs to this command and
        // not to an earlier one.
        out.str("");
        EXPECT_FALSE(con.RunLine(line)) << line;
        engine::Value reply = engine::Value::Parse(out.str().substr(0, out.str().find('\n')));
        EXPECT_FALSE(reply["ok"].AsBool()) << line;
        EXPECT_FALSE(reply["error"].AsString().empty()) << line;
    }
    EXPECT_EQ(engine::Time::frameCount, frame) << "a refused command runs no frame";

    // The stream is not emptied in this loop, so a failure message shows the replies gathered so
    // far. Step 0 is accepted, unlike step -1 above.
    for (const char* line : {"input look 40 5", "input joystick 3 -0.5", "wait 0.5", "step 0", "step 3",
                             "set PLAYER#Transform.position [1, 0.5, 1]"})
        EXPECT_TRUE(con.RunLine(line)) << line << ": " << out.str();
    out.str("");
    ASSERT_TRUE(con.RunLine("find PLAYER"));
    engine::Value found = engine::Value::Parse(out.str());
    // JSON has no number for NaN or infinity, hence the check on the kind of value.
    for (const char* field : {"position", "rotation"})
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(found[field][i].IsNumber()) << field << ": " << out.str();
}

TEST(ConsoleLimits, FrameTimesThatWouldNeverEndAreRefused) {
    const std::string home = wmtest::MakeTestHome();
    for (const char* args :
         {"--dt 1e-30", "--dt 0", "--dt nan", "--dt 5", "--seconds 1e30", "--seconds inf"}) {
        auto run = wmtest::RunGameScript(home, "echo hi\n", args);
        // Exit code 2 differs from the 1 that a failed command gives, so the run was refused and
        // the echo did not merely fail.
        EXPECT_EQ(run.exitCode, 2) << args << ": " << run.raw;
        EXPECT_NE(run.raw.find("outside"), std::string::npos) << args << ": " << run.raw;
    }
}

}  // namespace
