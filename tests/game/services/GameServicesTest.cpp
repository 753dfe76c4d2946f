// Sign-in, score reporting and leaderboard loading through the local provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/MainThread.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/LocalGameServices.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/services/GameServicesManager.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::GameModeEnum;
using Assets::Scripts::GameServicesManager;
using Assets::Scripts::PlayerScore;

// Runs GameServicesManager against a LocalGameServices provider that stores its data in the
// harness's data directory. SetUp installs the provider, clears the static score cache and the
// singleton's callbacks, and signs in last. A test then puts scores in through Seed or
// ReportScore, calls Settle to bring the answers to the main thread, and reads the board back
// through Load. The manager, its cache and the installed provider are shared process-wide, so
// TearDown empties the cache and removes the provider before the next test.
struct GameServicesFixture : ::testing::Test {
    std::unique_ptr<wmtest::Harness> h;
    engine::LocalGameServices* local = nullptr;

    // The harness comes first because the provider's path is built from its data directory. The
    // raw pointer is taken before the move, which leaves the unique_ptr empty. Signing in is the
    // last step because it needs both the installed provider and a runtime that can step.
    void SetUp() override {
        h = std::make_unique<wmtest::Harness>();
        h->runtime().scenes().CreateScene("Menu");
        auto provider = std::make_unique<engine::LocalGameServices>(h->dataDir() + "/services/gameservices.db");
        local = provider.get();
        engine::GameServices::SetProvider(std::move(provider));
        GameServicesManager::DicPlayerScore.clear();
        auto& m = GameServicesManager::Instance();
        m.OnGetPlayerScoreSucces = nullptr;
        m.OnGetLocalScoreSucces = nullptr;
        SignIn();
    }
    void TearDown() override {
        engine::GameServices::SetProvider(nullptr);
        GameServicesManager::DicPlayerScore.clear();
        h.reset();
    }
    // Lets the worker finish and the answers reach the main thread.
    void Settle(int frames = 3) {
        // More than one round is needed because an answer handled in Step can start another
        // request, and that one needs the next Flush.
        for (int i = 0; i < frames; ++i) {
            local->Flush();
            h->Step(1);
        }
    }
    // A failed ASSERT leaves only this helper. As it is called from SetUp, gtest still sees the
    // fatal failure and skips the test body.
    void SignIn() {
        GameServicesManager::Instance().Init();
        Settle();
        ASSERT_TRUE(local->IsInitialised());
    }
    static void PlayWithScore(bool on) {
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::IsOnPlayWithScore, on ? 1 : 0);
    }
    // The callback writes into a local by reference, so Settle has to bring the answer in before
    // the return. An empty result does not tell "no answer" from "an empty list"; the optional
    // counter does. It is added to and not reset, so a test can follow it over several loads.
    std::vector<PlayerScore> Load(const std::string& board, int* answers = nullptr) {
        std::vector<PlayerScore> got;
        GameServicesManager::Instance().LoadScore(board, [&, answers](const std::string&, const std::vector<PlayerScore>& l) {
            got = l;
            if (answers) ++*answers;
        });
        Settle();
        return got;
    }
};

TEST_F(GameServicesFixture, AWonRunReportsToItsModesBoardOnlyWhenPlayingForScore) {
    struct Case {
        GameModeEnum mode;
        bool withScore;
        const char* board;  // where a row must appear; null: nowhere
    };
    const Case cases[] = {
        {GameModeEnum::Normal, true, "ldb_normal"},
        {GameModeEnum::Normal, false, nullptr},
        {GameModeEnum::Practice, true, nullptr},
        {GameModeEnum::Extreme, true, "ldb_extreme"},
    };
    // Raised before each report, so the cases use 1001 to 1004. A row left by an earlier case then
    // cannot be taken for the current one: the second case looks for 1002 while 1001 is still on
    // ldb_normal.
    int seconds = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PlayWithScore(c.withScore);
        GameServicesManager::Instance().ReportScore(c.mode, ++seconds);
        Settle();
        for (const char* board : {"ldb_easy", "ldb_normal", "ldb_hard", "ldb_extreme"}) {
            auto rows = Load(board);
            // The null test comes first because a std::string must not be compared with a null
            // pointer. With no board expected, a match on any of the four boards is a failure.
            bool expected = c.board && std::string(board) == c.board;
            bool has = std::any_of(rows.begin(), rows.end(), [&](const PlayerScore& p) { return p.score == seconds; });
            EXPECT_EQ(has, expected) << board;
        }
    }
}

TEST_F(GameServicesFixture, ABetterTimeReplacesTheOldOneAndAWorseOneDoesNot) {
    PlayWithScore(true);
    // Lower is better: 700 replaces 900, then 800 loses to 700. The three reports come from the
    // same player, so one row is left.
    for (int s : {900, 700, 800}) GameServicesManager::Instance().ReportScore(GameModeEnum::Hard, s);
    Settle();
    auto rows = Load("ldb_hard");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 700);
    EXPECT_EQ(rows[0].rank, 1);
}

TEST_F(GameServicesFixture, BoardsAreSortedWithTiesInFirstSeenOrderAndProfilesLoadedOnce) {
    // Sorted by time this gives Abe 200, Bea 300, Cy 300. The tied players still get ranks of
    // their own, 2 and 3, in seeding order.
    local->Seed("ldb_easy", {{"p-b", "Bea", 300}, {"p-a", "Abe", 200}, {"p-c", "Cy", 300}});
    Settle();
    int answers = 0;
    auto first = Load("ldb_easy", &answers);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(first[0].displayName, "Abe");
    EXPECT_EQ(first[1].displayName, "Bea") << "equal scores keep the order they were first entered in";
    EXPECT_EQ(first[2].displayName, "Cy");
    EXPECT_EQ((std::vector<int64_t>{first[0].rank, first[1].rank, first[2].rank}), (std::vector<int64_t>{1, 2, 3}));

    // Cy improves: the second load answers from the cache (no profile load) with new ranks.
    local->Seed("ldb_easy", {{"p-c", "renamed elsewhere", 100}});
    Settle();
    auto second = Load("ldb_easy", &answers);
    ASSERT_EQ(second.size(), 3u);
    // With 100 Cy now leads Abe's 200 and Bea's 300. The seeded new name must not show, while the
    // score and rank must be fresh.
    EXPECT_EQ(second[0].id, "p-c");
    EXPECT_EQ(second[0].rank, 1);
    EXPECT_EQ(second[0].displayName, "Cy") << "names come from the first profile load only";
}

TEST_F(GameServicesFixture, AnEmptyBoardGivesNoAnswer) {
    // Counts callback runs, since an empty vector from Load would look the same had the callback
    // been given an empty list.
    int answers = 0;
    auto rows = Load("ldb_extreme", &answers);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(GameServicesManager::DicPlayerScore.count("ldb_extreme")) << "the table exists all the same";
}

TEST_F(GameServicesFixture, TheLocalPlayerWithoutAScoreIsRank999) {
    PlayerScore mine;
    std::string board;
    GameServicesManager::Instance().LoadLocalUserScore("ldb_normal", [&](const std::string& b, const PlayerScore& p) {
        board = b;
        mine = p;
    });
    Settle();
    EXPECT_EQ(board, "ldb_normal");
    // 999 with a score of 0 stands for "no entry"; the id and name are filled in even so.
    EXPECT_EQ(mine.rank, 999);
    EXPECT_EQ(mine.score, 0);
    EXPECT_EQ(mine.id, local->LocalUser().id);
    EXPECT_FALSE(mine.displayName.empty());

    local->Seed("ldb_normal", {{"p-x", "X", 50}});
    PlayWithScore(true);
    // 60 is slower than the seeded 50, so the placeholder gives way to a real second place.
    GameServicesManager::Instance().ReportScore(GameModeEnum::Normal, 60);
    Settle();
    GameServicesManager::Instance().LoadLocalUserScore("ldb_normal", [&](const std::string&, const PlayerScore& p) { mine = p; });
    Settle();
    EXPECT_EQ(mine.rank, 2);
    EXPECT_EQ(mine.score, 60);
}

TEST_F(GameServicesFixture, PicturesArriveAfterTheProfilesAndAreAnnounced) {
    PlayWithScore(true);
    GameServicesManager::Instance().ReportScore(GameModeEnum::Easy, 42);
    Settle();
    std::vector<std::string> announced;
    // Subscribed before Load, because Load settles by itself and the picture may be announced
    // during those frames.
    auto sub = GameServicesManager::LoadImagesProfileSuccess.Subscribe(
        [&](GameServicesManager*, const PlayerScore& p) { announced.push_back(p.id); });
    auto rows = Load("ldb_easy");
    ASSERT_EQ(rows.size(), 1u);
    Settle(3);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], local->LocalUser().id);
    const auto& entry = GameServicesManager::DicPlayerScore["ldb_easy"].entries.at(0);
    ASSERT_TRUE(entry.image);
    // A PNG begins with an eight-byte signature whose second byte is 'P', so the size check asks
    // for content beyond the signature.
    EXPECT_GT(entry.image->png.size(), 8u) << "a generated PNG";
    EXPECT_EQ(entry.image->png[1], 'P');
}

TEST_F(GameServicesFixture, NotSignedInStartsTheSignInAndAnswersNothing) {
    local->SignOut();
    Settle();
    ASSERT_FALSE(local->IsInitialised());
    int answers = 0;
    local->Seed("ldb_easy", {{"p-a", "A", 5}});
    auto rows = Load("ldb_easy", &answers);
    // Load's own Settle completes the sign-in, yet the request that started it is not answered
    // later. The caller has to ask again, as the second Load does.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(local->IsInitialised()) << "the request started the sign-in";
    rows = Load("ldb_easy", &answers);
    EXPECT_EQ(answers, 1);
}

TEST_F(GameServicesFixture, TheProfileAndBoardsSurviveARestart) {
    PlayWithScore(true);
    GameServicesManager::Instance().ReportScore(GameModeEnum::Normal, 321);
    Settle();
    // Copied by value, so it can still be compared once the provider has been replaced.
    std::string id = local->LocalUser().id;
    ASSERT_FALSE(id.empty());
    // A new provider on the same file: same profile, still signed in, same row.
    engine::GameServices::SetProvider(std::make_unique<engine::LocalGameServices>(h->dataDir() + "/services/gameservices.db"));
    // The old pointer belongs to the replaced provider and must be renewed before Settle uses it.
    // The cast holds because the line above installed this very type.
    local = static_cast<engine::LocalGameServices*>(&engine::GameServices::Get());
    // Without this the row could come from the cache instead of the file. Init is not called
    // again, so the signed-in state has to come from the file too.
    GameServicesManager::DicPlayerScore.clear();
    Settle();
    EXPECT_EQ(local->LocalUser().id, id);
    EXPECT_TRUE(local->IsInitialised());
    auto rows = Load("ldb_normal");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 321);
}

TEST_F(GameServicesFixture, OnlyAReadablePngBecomesTheProfilePicture) {
    std::string notPng = h->dataDir() + "/fake.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // SetLocalPicture reads it.
    std::ofstream(notPng) << "GIF89a not really";
    EXPECT_FALSE(local->SetLocalPicture(notPng));
    EXPECT_TRUE(h->log().ContainsError("not a readable PNG"));
    // The profile's current picture already lies on disk as a PNG, which makes its own path a
    // handy valid input.
    std::string before = local->LocalUser().picture->path;
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(local->SetLocalPicture(before));
    Settle();
    EXPECT_FALSE(local->LocalUser().picture->png.empty());
}

}  // namespace
