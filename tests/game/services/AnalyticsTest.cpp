// The analytics controller and its local store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Value.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "game/services/FirebaseController.h"
#include "game/services/FirebaseTracking.h"
#include "game/services/MyFireBaseTracking.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::FirebaseController;
using Assets::Scripts::MyFireBaseTracking;
using engine::LocalAnalytics;

// Runs the controller against a local store kept in the harness's own data folder. The provider
// owns the store after Start, so the store pointer is borrowed and must not be used once TearDown
// has replaced the provider.
struct AnalyticsFixture : ::testing::Test {
    std::unique_ptr<wmtest::Harness> h;
    LocalAnalytics* store = nullptr;
    std::string dbPath;

    void Start(engine::AnalyticsConfig config = {}) {
        // The harness comes first because the database path is built from its data folder, and the
        // provider is set before the scene loads so that the components wake with this store in
        // place.
        h = std::make_unique<wmtest::Harness>();
        dbPath = h->dataDir() + "/services/analytics.db";
        auto p = std::make_unique<LocalAnalytics>(dbPath, config);
        store = p.get();
        engine::Analytics::SetProvider(std::move(p));
        h->LoadSceneText("Startup", R"({"objects": [
            {"name": "Firebase", "components": [{"type": "FirebaseController"}, {"type": "FirebaseTracking"}]}]})");
    }
    void TearDown() override {
        // The scene goes before the provider, so no component outlives the store it sends to.
        h.reset();
        engine::Analytics::SetProvider(nullptr);
    }
    FirebaseController* C() { return FirebaseController::Instance(); }
    // Lets the dependency check finish and hands its answer over.
    void Settle() {
        // Each round waits for background work and then steps a frame so the game side can take up
        // the result. Repeating it covers work that such a frame starts in turn.
        for (int i = 0; i < 3; ++i) {
            store->WaitForWrites();
            h->Step(1);
        }
    }
    std::vector<std::string> StoredNames() {
        // ReadAll reads the database by path, so records still waiting in the store's memory have
        // to be flushed first.
        store->Flush();
        std::vector<std::string> out;
        for (auto& r : LocalAnalytics::ReadAll(dbPath)) out.push_back(r.kind + ":" + r.name);
        return out;
    }
};

// Three digits is a minimum, not a limit: 9 becomes 009, while 1234 stays whole.
TEST(AnalyticsFormat, LevelNumbersArePaddedToThreeDigits) {
    const std::pair<int, const char*> cases[] = {{9, "009"}, {10, "010"}, {45, "045"}, {99, "099"}, {100, "100"}, {1234, "1234"}};
    for (auto [level, text] : cases) EXPECT_EQ(FirebaseController::GetLevelFormat(level), text) << level;
}

TEST_F(AnalyticsFixture, EventsAskedForBeforeTheServiceIsReadyGoOutInOrderOnceItIs) {
    Start();
    ASSERT_FALSE(C()->firebaseInitialized);
    // Nothing here calls IsFirebaseReady: the sends themselves set the check going.
    MyFireBaseTracking::TrackEvent("first");
    MyFireBaseTracking::TrackEvent("second");
    C()->TrackScreen("MainMenu");
    EXPECT_FALSE(C()->firebaseInitialized) << "the check is asynchronous";
    // Events and screens wait in one queue, which is what keeps their relative order.
    EXPECT_EQ(C()->QueuedSends(), 3u);
    Settle();
    ASSERT_TRUE(C()->firebaseInitialized);
    MyFireBaseTracking::TrackEvent("third");
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"event:first", "event:second", "screen:MainMenu", "event:third"}));
}

TEST_F(AnalyticsFixture, TheWaitingQueueIsBounded) {
    Start();
    // Ten more than fit, so e0 to e9 are dropped and e10 becomes the oldest survivor. No frame is
    // stepped while filling, so the queue has no chance to drain.
    const size_t n = FirebaseController::kMaxQueuedSends + 10;
    for (size_t i = 0; i < n; ++i) C()->TrackEvent("e" + std::to_string(i));
    EXPECT_EQ(C()->QueuedSends(), FirebaseController::kMaxQueuedSends);
    EXPECT_TRUE(h->log().ContainsError("dropping the oldest waiting events"));
    Settle();
    auto names = StoredNames();
    ASSERT_EQ(names.size(), FirebaseController::kMaxQueuedSends);
    EXPECT_EQ(names.front(), "event:e10") << "the oldest went first";
    EXPECT_EQ(names.back(), "event:e" + std::to_string(n - 1));
}

TEST_F(AnalyticsFixture, ParametersKeepTheirKindsAndAnEmptyMapSendsNothing) {
    Start();
    C()->IsFirebaseReady();
    Settle();
    // An empty map suppresses the event, unlike the call without a map, so these two calls leave
    // one row.
    MyFireBaseTracking::TrackEvent("BossStun", {});
    // The mini gun is given first, yet Magnum comes out first because uppercase M sorts before
    // lowercase m. The flag is stored as the text True, not as a boolean.
    MyFireBaseTracking::TrackEvent("BossStun", {{"Bullet_mini_gun_fire", 3}, {"Bullet_Magnum_gun_fire", 1.5},
                                                {"note", std::string("x")}, {"flag", true}});
    store->Flush();
    auto rows = LocalAnalytics::ReadAll(dbPath);
    ASSERT_EQ(rows.size(), 1u);
    engine::Value data = engine::Value::Parse(rows[0].data);
    EXPECT_EQ(data["Bullet_mini_gun_fire"].type(), engine::Value::Type::Int);
    EXPECT_EQ(data["Bullet_Magnum_gun_fire"].type(), engine::Value::Type::Float);
    EXPECT_EQ(data["note"].AsString(), "x");
    EXPECT_EQ(data["flag"].AsString(), "True");
    // Map order: the keys sorted.
    EXPECT_EQ(data.AsObject()[0].first, "Bullet_Magnum_gun_fire");
}

TEST_F(AnalyticsFixture, AOncePerInstallationEventIsSentOnceAndRemembered) {
    Start();
    C()->IsFirebaseReady();
    Settle();
    auto* t = wmtest::Harness::Find("Firebase")->GetComponent<Assets::Scripts::FirebaseTracking>();
    // TrackingEvent leaves "ok" in the preferences under the event's name and stays silent the
    // second time; TrackingEvents keeps no such mark. Four calls therefore give three rows.
    t->TrackingEvent("tutorial_seen");
    t->TrackingEvent("tutorial_seen");
    t->TrackingEvents("menu_open");
    t->TrackingEvents("menu_open");
    EXPECT_EQ(engine::PlayerPrefs::GetString("tutorial_seen"), "ok");
    EXPECT_EQ(StoredNames(),
              (std::vector<std::string>{"event:tutorial_seen", "event:menu_open", "event:menu_open"}));
}

TEST_F(AnalyticsFixture, UserPropertiesForTheLaunchCounterAndTheLastLevel) {
    Start();
    C()->OnMyFirebaseInitFinished();  // not ready: nothing
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SESSION_COUNT"));
    C()->IsFirebaseReady();
    Settle();
    C()->OnMyFirebaseInitFinished();
    // Only the last number is padded, giving 2_1_007.
    C()->SetLastLevelPlayed(2, 1, 7);
    store->Flush();
    auto rows = LocalAnalytics::ReadAll(dbPath);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "SESSION_COUNT");
    EXPECT_EQ(engine::Value::Parse(rows[0].data)["value"].AsString(), "1");
    // The preference is already one ahead: the first launch sends 1 and stores 2 for the next.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SESSION_COUNT"), 2);
    EXPECT_EQ(engine::Value::Parse(rows[1].data)["value"].AsString(), "2_1_007");
}

TEST_F(AnalyticsFixture, AFailedCheckIsLoggedAndTheNextSendTriesAgain) {
    Start();
    // The store's folder is a file: the check cannot open the database.
    std::filesystem::create_directories(h->dataDir());
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // first send starts the check.
    std::ofstream(h->dataDir() + "/services") << "in the way";
    C()->TrackEvent("lost_for_now");
    Settle();
    EXPECT_FALSE(C()->firebaseInitialized);
    EXPECT_TRUE(h->log().ContainsError("Could not resolve all analytics dependencies"));
    // Clearing the path is not enough by itself; the next send starts a new check. The event from
    // the failed attempt has stayed queued and goes out ahead of the new one.
    std::filesystem::remove(h->dataDir() + "/services");
    C()->TrackEvent("later");
    Settle();
    EXPECT_TRUE(C()->firebaseInitialized);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"event:lost_for_now", "event:later"}));
}

TEST(AnalyticsStore, NeverHoldsMoreThanItsCapAndKeepsTheNewest) {
    wmtest::Harness h;
    std::string path = h.dataDir() + "/services/capped.db";
    engine::AnalyticsConfig config;
    config.batchSize = 7;
    config.maxStoredRecords = 25;
    {
        LocalAnalytics a(path, config);
        // The store is used without a controller here, so collection is switched on by hand.
        a.SetCollectionEnabled(true);
        // 100 events make 14 batches of 7 and leave 2 for closing. The cap of 25 is no multiple of
        // 7, so trimming must count records, not batches: e75 to e99 remain.
        for (int i = 0; i < 100; ++i) a.LogEvent("e" + std::to_string(i));
    }  // the last batch is written when the store closes
    auto rows = LocalAnalytics::ReadAll(path);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows.front().name, "e75");
    EXPECT_EQ(rows.back().name, "e99");
}

TEST(AnalyticsStore, AKillLosesAtMostTheBatchStillInMemory) {
    std::string dir = wmtest::MakeTestHome();
    std::string path = dir + "/a.db";
    int ready[2];
    // The pipe lets the child report that its full batches are on disk, so the kill cannot come
    // too early.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::AnalyticsConfig config;
        config.batchSize = 5;
        // An interval this long keeps a timed flush from writing the partial batch and spoiling
        // the count.
        config.flushInterval = 1e6f;
        LocalAnalytics a(path, config);
        a.SetCollectionEnabled(true);
        // 23 events fill four batches of 5; e20 to e22 stay in memory, and WaitForWrites does not
        // push them out.
        for (int i = 0; i < 23; ++i) a.LogEvent("e" + std::to_string(i));
        a.WaitForWrites();
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(2);
        // The child must never leave this scope, since closing the store would write the last
        // batch.
        for (;;) pause();
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // SIGKILL cannot be caught, so no destructor gets to run in the child. Waiting for it
    // afterwards makes sure it is gone before the database is read.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    auto rows = LocalAnalytics::ReadAll(path);
    ASSERT_EQ(rows.size(), 20u) << "four whole batches kept, the three in memory lost";
    EXPECT_EQ(rows.back().name, "e19");
}

}  // namespace
