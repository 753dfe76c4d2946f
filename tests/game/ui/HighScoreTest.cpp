// The high-score popup against the local game services and a real reachability check:
// a listener on 127.0.0.1 stands for the internet.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/services/GameServicesManager.h"
#include "game/services/InternetManager.h"
#include "game/ui/HightScoreItem.h"
#include "game/ui/ScrollHightScore.h"
#include "support/Harness.h"
#include "support/Listener.h"

namespace {

using Assets::Scripts::GameModeEnum;
using Assets::Scripts::GameServicesManager;
using Assets::Scripts::HightScoreItem;
using Assets::Scripts::InternetManager;
using Assets::Scripts::PlayerScore;
using Assets::Scripts::ScrollHightScore;
using wmtest::Harness;

using wmtest::Listener;

// Exercises the high-score popup from stored scores to the text in its rows. Scores are seeded or
// reported into the local provider, the connectivity check is pointed at a local port, and the
// menu's own button opens the popup. The tests then step frames until the wanted row appears and
// read it back through Row, TextOf and Active. ClosedPort supplies the offline case: it takes a
// listener's port and lets the listener go, so nothing answers there. The score cache and the
// provider are static state, reset around each fixture test.
int ClosedPort() {
    Listener gone;
    return gone.port();
}

// Ends in a slash, so a child's name can be appended directly.
const std::string kPanel = "MainMenuCanvas/HighScores/SafeArea/Panel/";

// SetUp does not sign in: tests seed their boards first and call SignIn themselves. The server
// listens for the whole test, so its port means "online" and ClosedPort's means "offline".
struct HighScores : ::testing::Test {
    std::unique_ptr<Harness> h;
    // Owned by GameServices, not by the fixture. Provide renews it whenever it installs another
    // provider.
    engine::LocalGameServices* local = nullptr;
    Listener server;

    void SetUp() override {
        h = std::make_unique<Harness>();
        Provide();
        GameServicesManager::DicPlayerScore.clear();
    }
    void TearDown() override {
        h.reset();
        engine::GameServices::SetProvider(nullptr);
        GameServicesManager::DicPlayerScore.clear();
    }
    // A fresh provider over the same file: what a restart of the game sees.
    void Provide() {
        auto p = std::make_unique<engine::LocalGameServices>(h->dataDir() + "/services/gameservices.db");
        local = p.get();
        engine::GameServices::SetProvider(std::move(p));
    }
    void SignIn() {
        GameServicesManager::Instance().Init();
        Settle();
        ASSERT_TRUE(local->IsInitialised());
    }
    void Settle(int frames = 4) {
        for (int i = 0; i < frames; ++i) {
            local->Flush();
            h->Step(1);
        }
    }
    // The first scene's connectivity, then the menu.
    void OpenMenu(int port) {
        h->LoadSceneText("Startup", R"({"objects": [{"name": "Net", "components": [
            {"type": "InternetReachabilityVerifier"}, {"type": "InternetManager"}]}]})");
        // Runs the two components for a frame before Target goes through
        // InternetManager::Instance(). The manager is still used after MainMenu has replaced this
        // scene, so the target is set once, here.
        h->Step(1);
        Target(port);
        h->LoadScene("MainMenu");
        h->Step(2);
    }
    void Target(int port) { InternetManager::Instance()->verifier()->SetTarget("127.0.0.1", port); }
    template <class P>
    bool StepUntil(P pred, double seconds = 5) {
        // The connectivity check takes real time, so the limit is on the clock and not on a number
        // of frames. A frame runs before the condition is first looked at. The short sleep lets
        // other threads get on, and running out of time returns false for the caller's ASSERT.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            local->Flush();
            h->Step(1);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    bool Verified() { return InternetManager::Instance()->isNetVerified(); }
    // Goes through the menu's button as a player would. A failed ASSERT leaves only this helper,
    // not the calling test.
    void OpenPopup() {
        auto* b =
            Harness::Find("MainMenuCanvas/Menu/SafeArea/Left/HighScore")->GetComponent<engine::Button>();
        ASSERT_TRUE(b->Click());
        Settle();
    }
    static ScrollHightScore* Panel() {
        return Harness::Find("MainMenuCanvas/HighScores/SafeArea/Panel")->GetComponent<ScrollHightScore>();
    }
    // A path that finds nothing counts as not active, so the result is false instead of a null
    // access.
    static bool Active(const std::string& p) {
        return Harness::Find(p) && Harness::Find(p)->activeInHierarchy();
    }
    static std::string TextOf(const std::string& p) {
        return Harness::Find(p)->GetComponent<engine::Text>()->text;
    }
    // Rank, name and time of the row at a slot.
    static std::string Row(int slot) {
        // The slot counts from the top of the visible part, not from the start of the board. After
        // scrolling, slot 0 holds whichever rank is at the top; a slot without a row gives
        // "(none)".
        engine::GameObject* row = Panel()->ShownRow(slot);
        if (!row) return "(none)";
        auto* item = row->GetComponent<HightScoreItem>();
        return item->rankText->text + " " + item->nameText->text + " " + item->timeText->text;
    }
};

TEST(HightScoreRow, TimesAreHoursMinutesSecondsOfTheDay) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // 3725 is one hour, two minutes and five seconds. Hours wrap after a day: 90000 - 86400 leaves
    // 3600, shown as 01:00:00.
    for (Case c : {Case{3725, "01:02:05"}, Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{86399, "23:59:59"},
                   Case{90000, "01:00:00"}})
        EXPECT_EQ(HightScoreItem::TimeText(c.seconds), c.text) << c.seconds;
}

TEST(HightScoreRow, TheFirstThreeRanksWearTheirBadgeAndAReusedRowFollowsItsRank) {
    Harness h;
    h.LoadSceneText(
        "Rows",
        R"({"objects": [{"name": "List", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]}]})");
    engine::GameObject* row = engine::Instantiate("HightScoreItem", Harness::Find("List"));
    ASSERT_NE(row, nullptr);
    h.Step(1);
    auto* item = row->GetComponent<HightScoreItem>();
    struct Case {
        int64_t rank;
        bool medal;
        engine::Color colour;
    };
    // Rank 4 in the middle: a row that showed no badge shows gold again for rank 1.
    const Case cases[] = {{3, true, {0.6431373f, 0.5058824f, 0.3647059f, 1}},
                          {4, false, {}},
                          {1, true, {1.0f, 0.682f, 0.0f, 1}},
                          {2, true, {0.6117647f, 0.6196079f, 0.6235294f, 1}},
                          {999, false, {}}};
    for (const Case& c : cases) {
        PlayerScore s;
        s.rank = c.rank;
        s.score = 3725;
        s.displayName = "P" + std::to_string(c.rank);
        s.id = "id" + std::to_string(c.rank);
        // The same item is filled again for each case, so whatever one rank switches off, the next
        // has to switch back on.
        item->InitData(s);
        EXPECT_EQ(item->rankText->text, std::to_string(c.rank));
        EXPECT_EQ(item->timeText->text, "01:02:05");
        EXPECT_EQ(item->rankImage->gameObject()->activeSelf(), c.medal) << c.rank;
        EXPECT_EQ(item->background->enabled(), c.medal) << c.rank;
        // The colour matters only while the badge shows; the cases without one carry a default
        // colour that is not compared.
        if (c.medal) {
            EXPECT_EQ(item->rankImage->color, c.colour) << c.rank;
        }
    }
}

TEST_F(HighScores, ABoardListsByRankWithTheLocalPlayersOwnPanel) {
    // Seeded out of order on purpose: by time Bob and Cy (600 s, ten minutes) come before Ann
    // (3725 s).
    local->Seed("ldb_easy", {{"p-ann", "Ann", 3725}, {"p-bob", "Bob", 600}, {"p-cy", "Cy", 600}});
    local->Seed("ldb_normal", {{"p-dee", "Dee", 90000}});
    SignIn();
    OpenMenu(server.port());
    ASSERT_TRUE(StepUntil([&] { return Verified(); }));
    OpenPopup();
    ASSERT_TRUE(StepUntil([&] { return Panel()->ShownRow(0) != nullptr; }));
    EXPECT_FALSE(Active(kPanel + "NoConnection"));
    EXPECT_FALSE(Active(kPanel + "Loading"));
    EXPECT_TRUE(Active(kPanel + "List"));
    // Equal times keep the order they were first entered in.
    EXPECT_EQ(Row(0), "1 Bob 00:10:00");
    EXPECT_EQ(Row(1), "2 Cy 00:10:00");
    EXPECT_EQ(Row(2), "3 Ann 01:02:05");
    EXPECT_EQ(Row(3), "(none)");
    // The local player has no time on this board.
    EXPECT_TRUE(Active(kPanel + "Local"));
    EXPECT_EQ(TextOf(kPanel + "Local/Rank"), "999");
    EXPECT_EQ(TextOf(kPanel + "Local/Time"), "00:00:00");
    EXPECT_EQ(TextOf(kPanel + "Local/Name"), local->LocalUser().displayName);

    Harness::Find(kPanel + "Tabs/Normal")->GetComponent<engine::Toggle>()->SetIsOn(true);
    // Checked before another frame runs, so the indicator has to come on with the toggle itself
    // and not with the answer.
    EXPECT_TRUE(Active(kPanel + "Loading"));
    // Waits for the text and not just for a row, since the previous board also had one in slot 0.
    // Dee's 90000 seconds wrap to one hour.
    ASSERT_TRUE(StepUntil([&] { return Row(0) == "1 Dee 01:00:00"; })) << Row(0);
    EXPECT_EQ(Row(1), "(none)");
    EXPECT_FALSE(Active(kPanel + "Loading"));
}

TEST_F(HighScores, APictureArrivingLaterUpdatesOnlyItsOwnRowAndPanel) {
    local->Seed("ldb_easy", {{"p-ann", "Ann", 100}, {"p-bob", "Bob", 300}});
    SignIn();
    engine::PlayerPrefs::SetInt("IsOnPlayWithScore", 1);
    // 200 falls between Ann's 100 and Bob's 300, which puts the local player in slot 1 as rank 2
    // with 00:03:20.
    GameServicesManager::Instance().ReportScore(GameModeEnum::Easy, 200);
    Settle();
    OpenMenu(server.port());
    ASSERT_TRUE(StepUntil([&] { return Verified(); }));
    OpenPopup();
    const std::string me = local->LocalUser().displayName;
    ASSERT_TRUE(StepUntil([&] { return Row(1) == "2 " + me + " 00:03:20"; })) << Row(1);
    // Looks the row up anew on each call, so a row object that moved to another slot is not held
    // on to.
    auto item = [&](int slot) { return Panel()->ShownRow(slot)->GetComponent<HightScoreItem>(); };
    // The local player's picture arrives after the list and is drawn from its PNG, in
    // the row and the own panel; the others have none and stay grey.
    ASSERT_TRUE(StepUntil([&] { return item(1)->imgComponent->texture() != nullptr; }));
    EXPECT_EQ(item(1)->imgComponent->texture()->width(), 60);
    EXPECT_EQ(item(0)->imgComponent->texture(), nullptr);
    EXPECT_EQ(item(2)->imgComponent->texture(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return Panel()->imgLocalUser->texture() != nullptr; }));
    // Compares texture pointers, not pixels: the row and the own panel must share one texture.
    EXPECT_EQ(Panel()->imgLocalUser->texture(), item(1)->imgComponent->texture()) << "decoded once";

    // An update for Bob reaches Bob's row only; the panel belongs to the local player.
    PlayerScore bob;
    bob.id = "p-bob";
    bob.rank = 3;
    bob.score = 300;
    bob.displayName = "Bob (renamed)";
    // Borrows the local player's picture, so Bob's row has something to draw without a load of its
    // own.
    bob.image = item(1)->picture;
    // Raises the manager's event directly. The receivers have to match by id: slot 2 takes the new
    // name and picture, while Ann's row, the local player's row and the own panel stay as they
    // were.
    GameServicesManager::LoadImagesProfileSuccess.Invoke(&GameServicesManager::Instance(), bob);
    EXPECT_EQ(Row(0), "1 Ann 00:01:40");
    EXPECT_EQ(Row(1), "2 " + me + " 00:03:20");
    EXPECT_EQ(Row(2), "3 Bob (renamed) 00:05:00");
    EXPECT_NE(item(2)->imgComponent->texture(), nullptr);
    EXPECT_EQ(item(0)->imgComponent->texture(), nullptr);
    EXPECT_EQ(TextOf(kPanel + "Local/Name"), me);
}

TEST_F(HighScores, WithoutAConnectionTheNoticeShowsAndAReturnLoadsTheBoard) {
    local->Seed("ldb_easy", {{"p-ann", "Ann", 100}});
    SignIn();
    OpenMenu(ClosedPort());
    // Waits for the Offline verdict itself, so the popup opens after the check has come to a
    // result.
    ASSERT_TRUE(StepUntil([&] {
        return InternetManager::Instance()->verifier()->status() ==
               engine::InternetReachabilityVerifier::Status::Offline;
    }));
    OpenPopup();
    EXPECT_TRUE(Active(kPanel + "NoConnection"));
    EXPECT_FALSE(Active(kPanel + "Loading"));
    EXPECT_FALSE(Active(kPanel + "Local")) << "no own entry to show";
    // Nothing is expected to happen, so there is no condition to wait for; ten more rounds give an
    // unwanted request time to show up.
    for (int i = 0; i < 10; ++i) Settle(1);
    EXPECT_EQ(Panel()->ShownRow(0), nullptr) << "nothing is asked for offline";

    // The server comes up: the notice goes and the board loads.
    Target(server.port());
    ASSERT_TRUE(StepUntil([&] { return Verified(); }));
    EXPECT_FALSE(Active(kPanel + "NoConnection"));
    ASSERT_TRUE(StepUntil([&] { return Row(0) == "1 Ann 00:01:40"; })) << Row(0);

    // And down again: the notice is back, the loading indicator hidden.
    Target(ClosedPort());
    ASSERT_TRUE(StepUntil([&] { return !Verified(); }));
    EXPECT_TRUE(Active(kPanel + "NoConnection"));
    EXPECT_FALSE(Active(kPanel + "Loading"));
}

TEST_F(HighScores, AWonRunLandsOnItsModesBoardAndShowsAtItsRankAfterARestart) {
    local->Seed("ldb_normal", {{"p-ann", "Ann", 100}, {"p-bob", "Bob", 900}});
    SignIn();
    engine::PlayerPrefs::SetInt("IsOnPlayWithScore", 1);
    GameServicesManager::Instance().ReportScore(GameModeEnum::Normal, 321);
    Settle();

    // A restart: a new provider over the same file, an empty cache.
    engine::GameServices::SetProvider(nullptr);
    // With an empty cache the rows seen later have to come from the file.
    GameServicesManager::DicPlayerScore.clear();
    Provide();
    SignIn();
    OpenMenu(server.port());
    ASSERT_TRUE(StepUntil([&] { return Verified(); }));
    OpenPopup();
    Harness::Find(kPanel + "Tabs/Normal")->GetComponent<engine::Toggle>()->SetIsOn(true);
    const std::string me = local->LocalUser().displayName;
    // 321 seconds is 00:05:21 and lies between Ann's 100 and Bob's 900, hence rank 2.
    ASSERT_TRUE(StepUntil([&] { return Row(1) == "2 " + me + " 00:05:21"; })) << Row(1);
    EXPECT_EQ(Row(0), "1 Ann 00:01:40");
    EXPECT_EQ(Row(2), "3 Bob 00:15:00");
    EXPECT_EQ(TextOf(kPanel + "Local/Rank"), "2");
    EXPECT_EQ(TextOf(kPanel + "Local/Time"), "00:05:21");
    // Nothing went to the other boards.
    Harness::Find(kPanel + "Tabs/Easy")->GetComponent<engine::Toggle>()->SetIsOn(true);
    // Gives the Easy board time to answer before checking that the own panel is back at the 999
    // placeholder.
    for (int i = 0; i < 10; ++i) Settle(1);
    EXPECT_EQ(TextOf(kPanel + "Local/Rank"), "999");
}

TEST_F(HighScores, TenThousandEntriesListThroughAFewRecycledRows) {
    std::vector<engine::LocalGameServices::SeedRow> rows;
    // Player i gets 1000 + i seconds and so rank i + 1: the first shows 00:16:40, and the last,
    // with 10999 seconds, 03:03:19.
    for (int i = 0; i < 10000; ++i)
        rows.push_back({"p" + std::to_string(i), "Player " + std::to_string(i), 1000 + i});
    local->Seed("ldb_easy", rows);
    SignIn();
    OpenMenu(server.port());
    ASSERT_TRUE(StepUntil([&] { return Verified(); }));
    OpenPopup();
    // Waits for the full list, not for the first row, and allows 20 seconds because of the size.
    ASSERT_TRUE(StepUntil([&] { return Panel()->LstPlayerscore.size() == 10000u; }, 20));
    auto* panel = Panel();
    const int made = panel->RowObjects();
    EXPECT_LE(made, panel->VisibleRows() + 3) << "the rows in sight and one either side";
    EXPECT_EQ(Row(0), "1 Player 0 00:16:40");
    // Page to the end and back: the same few rows show every rank on the way.
    const int page = panel->VisibleRows();
    for (int top = 0; top < 10000; top += page) {
        panel->ScrollToIndex(top);
        // Scrolling stops where the last page fills the view. If 7 rows were visible, top 9996
        // would be held at 9993 and slot 0 would show rank 9994.
        const int expect = std::min(top, 10000 - page) + 1;
        // rfind from position 0 is a "starts with" test. The text after the number keeps rank 1
        // from matching 10 or 100.
        ASSERT_EQ(Row(0).rfind(std::to_string(expect) + " Player ", 0), 0u) << top << ": " << Row(0);
    }
    EXPECT_EQ(Row(page - 1), "10000 Player 9999 03:03:19");
    EXPECT_LE(panel->RowObjects(), made + 1);
    // Three rows short of the end, less than a page back, so part of the view overlaps what was
    // showing. The last slot is index 9996, which is rank 9997.
    panel->ScrollToIndex(10000 - page - 3);
    EXPECT_EQ(Row(page - 1), "9997 Player 9996 03:03:16");
    panel->ScrollToIndex(0);
    EXPECT_EQ(Row(0), "1 Player 0 00:16:40");
}

}  // namespace
