// Two copies on one home, writers killed or racing, and a disk that refuses writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Value.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/Harness.h"
#include "support/RunGame.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// The result of the read is dropped, so a caller can judge a failed read only by the text it gets
// back.
std::string Slurp(const std::string& p) {
    std::string s;
    engine::ReadTextFile(p, s);
    return s;
}

// A match at position 0 means the file name starts with the prefix. The order of the paths is
// unspecified, and a missing folder throws.
std::vector<std::string> Named(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}

TEST(HomeLock, ASecondCopySaysSoAndWritesNothing) {
    const std::string home = wmtest::MakeTestHome();
    engine::Paths::SetHome(home);
    ASSERT_TRUE(engine::LockHome());  // this process plays the first copy
    auto second = wmtest::RunGameScript(home, "prefs set Probe int 1\n", "--scene MovementLab");
    EXPECT_EQ(second.exitCode, 1);
    // The refusal must name the process that holds the lock, which is this test, and must be the
    // only line printed.
    EXPECT_NE(second.raw.find("another copy of the game (pid " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.raw;
    EXPECT_EQ(std::count(second.raw.begin(), second.raw.end(), '\n'), 1) << second.raw;
    EXPECT_FALSE(fs::exists(home + "/config/prefs.json"));

    // The same script must succeed once the lock is released, which shows that the lock alone
    // caused the refusal.
    engine::UnlockHome();
    auto alone = wmtest::RunGameScript(home, "prefs set Probe int 1\n", "--scene MovementLab");
    EXPECT_EQ(alone.exitCode, 0) << alone.raw;
    EXPECT_NE(Slurp(home + "/config/prefs.json").find("Probe"), std::string::npos);
    engine::Paths::SetHome("");
}

TEST(WriteFileAtomic, RacingWritersNeverLeaveAMixedFile) {
    const std::string dir = wmtest::MakeTestHome();
    const std::string path = dir + "/prefs.json";
    // The file is valid before the writers start, so an early read cannot be counted as bad.
    ASSERT_TRUE(engine::WriteFileAtomic(path, "{}"));
    // Each writer's documents differ in length, so a shared temporary shows as bad JSON.
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 150; ++i) {
                // Writer 0 pads with 40 to 189 characters and writer 1 with 4000 down to 3851, so
                // their documents never have equal lengths.
                std::string doc = "{\"w\": " + std::to_string(w) + ", \"pad\": \"" +
                                  std::string(static_cast<size_t>(w == 0 ? 40 + i : 4000 - i), 'x') + "\"}";
                engine::WriteFileAtomic(path, doc);
            }
            // _exit ends the child without running the exit handlers and buffered output it
            // inherited from the test process.
            _exit(0);
        }
        writers.push_back(pid);
    }
    int reads = 0, bad = 0, running = 2;
    // The parent reads for as long as a writer lives. WNOHANG keeps the wait from blocking, and a
    // reaped pid is set to 0 so that it is not waited for again.
    while (running > 0) {
        std::string text = Slurp(path);
        ++reads;
        try {
            engine::Value::Parse(text);
        } catch (...) {
            ++bad;
        }
        for (pid_t& p : writers)
            if (p > 0 && waitpid(p, nullptr, WNOHANG) == p) {
                p = 0;
                --running;
            }
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_NO_THROW(engine::Value::Parse(Slurp(path)));
    EXPECT_TRUE(Named(dir, "prefs.json.tmp").empty());
}

TEST(WriteFileAtomic, LeftoversOfKilledWritersAreSwept) {
    const std::string dir = wmtest::MakeTestHome();
    // The child ends at once and is reaped, which gives a pid that no longer belongs to a running
    // process.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string path = dir + "/f.json";
    std::ofstream(path + ".tmp-" + std::to_string(dead) + "-1") << "half";
    std::ofstream(path + ".tmp") << "half";  // the one name of older builds
    // The parent of the test process is still running, so a temporary that carries its pid counts
    // as in use.
    const std::string live = path + ".tmp-" + std::to_string(getppid()) + "-1";
    std::ofstream(live) << "someone else's";
    ASSERT_TRUE(engine::WriteFileAtomic(path, "new"));
    EXPECT_EQ(Named(dir, "f.json.tmp"), std::vector<std::string>{live}) << "only a live writer's file stays";
}

TEST(MoveAsideUnreadable, CopiesWithinOneSecondAreAllKept) {
    const std::string dir = wmtest::MakeTestHome();
    const std::string path = dir + "/prefs.json";
    // Equal names would collapse in the set, so a size of three proves that no copy took the name
    // of another.
    std::set<std::string> names;
    for (const char* text : {"one", "two", "three"}) {
        std::ofstream(path) << text;
        std::string err;
        const std::string aside = engine::MoveAsideUnreadable(path, &err);
        ASSERT_FALSE(aside.empty()) << err;
        EXPECT_EQ(Slurp(aside), text);
        names.insert(aside);
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_FALSE(fs::exists(path));
    for (const auto& n : names) EXPECT_TRUE(fs::exists(n)) << n;
}

TEST(PlayerPrefs, AFailingWriteIsLoggedOnceAndRetriedWithBackOff) {
    const std::string home = wmtest::MakeTestHome();
    // With a plain file at this path the folder cannot be created, so each attempt to save fails.
    std::ofstream(home + "/config") << "a file where the settings folder should be";
    wmtest::Harness h(true, home);
    PlayerPrefs::SetInt("K", 1);
    h.Step(270, 1.0f / 90);  // three seconds of frames
    int failures = 0;
    // The comparison adds 1 for each matching line. One line over 270 frames shows that repeated
    // failures stay quiet.
    for (auto& l : h.log().Lines()) failures += l.text.find("Stored settings not saved") != std::string::npos;
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(PlayerPrefs::IsDirty());

    // A different failure is a new state and is logged again.
    PlayerPrefs::SetInt("K", 2);
    fs::remove(home + "/config");
    // A folder with something in it cannot be replaced by a file, so saving now fails for another
    // reason.
    fs::create_directories(home + "/config/prefs.json/inner");
    h.log().Clear();
    h.Step(900, 1.0f / 90);
    failures = 0;
    for (auto& l : h.log().Lines()) failures += l.text.find("Stored settings not saved") != std::string::npos;
    EXPECT_EQ(failures, 1);

    // Once the disk takes writes again, the store gets there within the back-off.
    fs::remove_all(home + "/config/prefs.json");
    h.log().Clear();
    // These are 70 seconds of frames, so the wait between attempts must stay shorter than that.
    h.Step(90 * 70, 1.0f / 90);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
    EXPECT_TRUE(h.log().Contains("saved again"));
    EXPECT_NE(Slurp(home + "/config/prefs.json").find("\"K\""), std::string::npos);
}

}  // namespace
