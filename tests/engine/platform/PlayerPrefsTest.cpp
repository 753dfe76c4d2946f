/*
 * Checks that stored settings survive a restart, a malformed file and a writer killed in the
 * middle of its work, and that a failed atomic write leaves the old file alone. The tests work on
 * a home folder from MakeTestHome and look at the result through the PlayerPrefs getters, the log
 * or the file on disk. Opening a harness on a home loads its settings, and a step writes out
 * changed ones, so a test sets values, steps, and then reads back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/Harness.h"

using engine::PlayerPrefs;

namespace {

std::string Slurp(const std::string& p) {
    std::string s;
    engine::ReadTextFile(p, s);
    return s;
}

TEST(PlayerPrefs, ValuesSurviveARestart) {
    std::string home = wmtest::MakeTestHome();
    {
        // The inner scope destroys the first harness before the second opens the same home, which
        // stands in for a restart.
        wmtest::Harness h(true, home);
        PlayerPrefs::SetInt("GameMode", 3);
        PlayerPrefs::SetFloat("Sensitivity", 0.1f);
        PlayerPrefs::SetString("CurrentLanguage", "Tiếng Việt \"quoted\"");
        h.Step();  // written at the end of the frame
        EXPECT_FALSE(PlayerPrefs::IsDirty());
    }
    wmtest::Harness h(true, home);
    EXPECT_EQ(PlayerPrefs::GetInt("GameMode"), 3);
    // The comparison is exact, so the stored number must keep enough digits to give back the same
    // float.
    EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLanguage"), "Tiếng Việt \"quoted\"");
    EXPECT_EQ(PlayerPrefs::GetKind("GameMode"), PlayerPrefs::Kind::Int);
    // A key read with the wrong type gives the default, like an absent one.
    EXPECT_EQ(PlayerPrefs::GetFloat("GameMode", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 9), 9);
}

TEST(PlayerPrefs, MalformedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The texts fail at different levels: broken JSON, a list at the top, an unknown type name,
    // and a value that does not fit its type.
    const char* bad[] = {"{not json", "[1, 2]", R"({"K": {"type": "blob", "value": 1}})",
                         R"({"K": {"type": "int", "value": "x"}})"};
    for (const char* text : bad) {
        std::string home = wmtest::MakeTestHome();
        std::filesystem::create_directories(home + "/config");
        std::ofstream(home + "/config/prefs.json") << text;
        wmtest::Harness h(true, home);
        EXPECT_FALSE(PlayerPrefs::HasKey("K")) << text;
        EXPECT_TRUE(h.log().ContainsError("could not be read")) << text;
        int aside = 0;
        for (auto& e : std::filesystem::directory_iterator(home + "/config")) {
            std::string name = e.path().filename().string();
            if (name.rfind("prefs.json.unreadable-", 0) == 0) {
                ++aside;
                EXPECT_EQ(Slurp(e.path().string()), text) << "the bad file is kept as it was";
            }
        }
        EXPECT_EQ(aside, 1) << text;
        PlayerPrefs::SetInt("After", 1);
        h.Step();
        // After the bad file is set aside, the next save must produce a normal file under the
        // usual name.
        EXPECT_EQ(engine::Value::Parse(Slurp(home + "/config/prefs.json"))["After"]["value"].AsInt(), 1);
    }
}

TEST(PlayerPrefs, AKilledWriterNeverLeavesATruncatedFile) {
    std::string home = wmtest::MakeTestHome();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        engine::Paths::SetHome(home);
        PlayerPrefs::Reload();
        std::string big(4000, 'x');
        // The loop has no end, so the child never returns into the test code and stops only when
        // it is killed. Fifty keys of 4000 characters bring the file to about 200,000 characters,
        // which makes each write long enough to be interrupted.
        for (int i = 0;; ++i) {
            PlayerPrefs::SetString("Big" + std::to_string(i % 50), big);
            PlayerPrefs::SetInt("Counter", i);
            PlayerPrefs::Save();
            if (i == 0) (void)!write(ready[1], "s", 1);  // first whole file is on disk
        }
    }
    // With the parent's write end closed, a child that dies early makes the read return 0 and the
    // test fails instead of hanging.
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(100 * 1000);  // let it get well into rewriting the file, then cut it off
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped, nothing can still be changing the file that is read next.
    waitpid(pid, &status, 0);
    std::string text = Slurp(home + "/config/prefs.json");
    ASSERT_FALSE(text.empty()) << "the writer ran long enough to save at least once";
    engine::Value v;
    ASSERT_NO_THROW(v = engine::Value::Parse(text)) << "the file on disk is always a whole one";
    EXPECT_TRUE(v["Counter"]["value"].IsInt());
}

TEST(WriteFileAtomic, FailureKeepsTheOldFile) {
    std::string dir = wmtest::MakeTestHome();
    std::string path = dir + "/f.txt";
    ASSERT_TRUE(engine::WriteFileAtomic(path, "old"));
    std::string err;
    // The folder does not exist, so the write must fail and fill in the error text.
    EXPECT_FALSE(engine::WriteFileAtomic(dir + "/missing/f.txt", "new", &err));
    EXPECT_FALSE(err.empty());
    // A target that cannot be replaced (a folder in its place) leaves no temporary behind.
    std::filesystem::create_directories(dir + "/asdir/inner");
    EXPECT_FALSE(engine::WriteFileAtomic(dir + "/asdir", "new", &err));
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("asdir.tmp", 0), 0u) << e.path();
    EXPECT_EQ(Slurp(path), "old");
}

}  // namespace
