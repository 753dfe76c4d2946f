// The SQLite layer under the local services: migrations, damaged files, kill -9 mid-write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/services/Database.h"
#include "engine/services/LocalGameServices.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

// The schema as a list of steps, where a database at version n has had the first n applied. The
// tests below rely on the order: the second step alters the table that the first one creates.
std::vector<engine::Database::Migration> TwoSteps() {
    return {
        [](engine::Database& db) { db.Exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)"); },
        [](engine::Database& db) { db.Exec("ALTER TABLE t ADD COLUMN note TEXT DEFAULT 'new'"); },
    };
}

TEST(Database, MigratesStepByStepAndKeepsRows) {
    std::string path = wmtest::MakeTestHome() + "/m.db";
    {
        engine::Database db;
        auto first = TwoSteps();
        // With the last step gone this stands for an older game, which leaves the file at version
        // 1. The block closes that database before the full list opens it again.
        first.pop_back();
        ASSERT_TRUE(db.Open(path, first));
        EXPECT_EQ(db.SchemaVersion(), 1);
        // The quote in the text would break the statement if it were pasted into the SQL. Bind
        // counts its parameters from 1, while the columns read back below count from 0.
        db.Prepare("INSERT INTO t (k, v) VALUES (?, ?)").Bind(1, std::string("a'; DROP TABLE t; --")).Bind(2, 7).Run();
    }
    engine::Database db;
    ASSERT_TRUE(db.Open(path, TwoSteps()));
    EXPECT_EQ(db.SchemaVersion(), 2);
    engine::Statement q = db.Prepare("SELECT k, v, note FROM t");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.Text(0), "a'; DROP TABLE t; --") << "values travel as binds, never as SQL";
    EXPECT_EQ(q.Int(1), 7);
    // The row was written before the column existed, so its note comes from the DEFAULT of the
    // second step.
    EXPECT_EQ(q.Text(2), "new");
    EXPECT_TRUE(db.movedAside().empty());
}

TEST(Database, ADamagedFileIsMovedAsideAndAFreshOneMade) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string junk(4096, '\0');
    // Gives a fixed pattern of bytes, starting 0, 131, 6 (2 * 131 = 262, less 256), so the junk is
    // the same on every run and lacks the SQLite header.
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131) & 0xff);
    const Case cases[] = {
        {"not a database", "this is a text file, not SQLite"},
        {"garbage pages", junk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case also means a new log, so the error must come from this file.
        wmtest::Harness h;
        std::string path = h.dataDir() + "/d.db";
        fs::create_directories(h.dataDir());
        std::ofstream(path, std::ios::binary) << c.bytes;
        engine::Database db;
        ASSERT_TRUE(db.Open(path, TwoSteps()));
        ASSERT_FALSE(db.movedAside().empty());
        EXPECT_TRUE(h.log().ContainsError("is damaged"));
        std::ifstream kept(db.movedAside(), std::ios::binary);
        std::string back((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(back, c.bytes) << "the damaged file is kept as it was";
        // The replacement file went through both steps, as a new database does.
        EXPECT_EQ(db.SchemaVersion(), 2);
    }
}

TEST(Database, ASchemaNewerThanTheGameIsTreatedAsDamaged) {
    wmtest::Harness h;
    std::string path = h.dataDir() + "/n.db";
    {
        engine::Database db;
        ASSERT_TRUE(db.Open(path, TwoSteps()));
        // Sets the stored version to 9 while the list has two steps, as if a later game had
        // written the file.
        db.Exec("PRAGMA user_version=9");
    }
    engine::Database db;
    ASSERT_TRUE(db.Open(path, TwoSteps()));
    EXPECT_FALSE(db.movedAside().empty());
    EXPECT_TRUE(h.log().ContainsError("newer than this game knows"));
}

// A score writer killed with SIGKILL at random moments: the board always opens cleanly
// and holds one of the values written (the old row or the new one).
TEST(LocalGameServicesStore, SurvivesAKillDuringScoreWrites) {
    std::string dir = wmtest::MakeTestHome();
    std::string path = dir + "/gs.db";
    // All six runs share one file, so each opens what the kills before it left behind.
    for (int run = 0; run < 6; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::LocalGameServices gs(path);
            gs.Initialise();
            // Never leaves this loop, so the child can't run on into the rest of the test. Scores
            // count down from 100000 in run 0 and from 95000 in run 5.
            for (int64_t v = 100000 - run * 1000;; --v) {
                gs.Seed("ldb_normal", {{"rival", "Rival", v}});
                gs.ReportScore("ldb_normal", v);
                gs.Flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + run * 15));
        // SIGKILL can't be caught, so no destructor or closing of the database runs in the child.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that no other process has the file open when it is
        // read below.
        waitpid(child, &status, 0);

        wmtest::Harness h(true, dir);
        engine::LocalGameServices gs(path);
        std::vector<engine::LeaderboardScore> rows;
        bool answered = false;
        gs.LoadScores("ldb_normal", [&](const std::string&, std::vector<engine::LeaderboardScore> r) {
            rows = std::move(r);
            answered = true;
        });
        // The answer comes through the callback: Flush gets the pending work done, then Drain runs
        // what was queued for the main thread. The other way round, answered could still be false.
        gs.Flush();
        engine::MainThread::Drain();
        EXPECT_FALSE(h.log().ContainsError("damaged")) << "run " << run;
        ASSERT_TRUE(answered);
        // The first kill comes after about 40 ms, perhaps before any row was written, so rows are
        // demanded after the last run alone.
        if (run == 5) {
            EXPECT_FALSE(rows.empty()) << "the writer got rows in before its kills";
        }
        for (auto& r : rows) {
            EXPECT_GT(r.value, 0) << "run " << run;
            EXPECT_LE(r.value, 100000) << "run " << run;
        }
    }
}

}  // namespace
