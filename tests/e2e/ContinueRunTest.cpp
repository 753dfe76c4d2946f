// A game saved by one run of the executable and continued by the next from the real save
// file: what the player carried comes back as it was, and the story's one-off moments
// (cutscenes, scares) neither play again once played nor go missing when not yet played.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

using wmtest::GameRun;
using wmtest::RunGameScript;
using wmtest::kContinue;
using wmtest::kNewHouseGame;
using wmtest::kSaveAndQuit;

std::string Scene(const engine::Value& reply) { return reply["scene"].AsString(); }

void NoErrors(const GameRun& run) {
    for (const auto& l : run.logs) EXPECT_NE(l["log"].AsString(), "error") << l["text"].AsString();
}

// Into the dark floors through the scene flow, as a continue does.
const char* kToDarkFloors = R"(wait 3
prefs set CurrentScenePlaying string DARKFLOORS
call SceneFlow#SceneFlow.ContinueGame
wait 1.5
)";

// Saves the way a player does; the run must have ended back in the menu.
GameRun PlayAndSave(const std::string& home, const std::string& script) {
    auto run = RunGameScript(home, script + kSaveAndQuit);
    EXPECT_EQ(run.exitCode, 0) << run.raw;
    EXPECT_FALSE(run.replies.empty()) << run.raw;
    if (!run.replies.empty()) {
        EXPECT_EQ(Scene(run.replies.back()), "MainMenu") << run.raw;
    }
    NoErrors(run);
    return run;
}

// ---- what was carried ----

struct CarryCase {
    const char* name;
    const char* carry;                 // what the first run takes and holds
    const char* inHand;                // expected in hand after the continue
    std::vector<std::string> carried;  // expected carried list, in order
    const char* pistol;                // where the pistol is at the save and after
};

const CarryCase kCarryCases[] = {
    // The flare pistol is handed over on entering the house; the key takes its one slot
    // and the pistol is dropped. A continue must not hand the pistol over again.
    {"pistol_dropped_for_a_key",
     "call Objects/key_wood_library#WoodKey.Take\n",
     "key_wood_library",
     {"Item_KeyLibrary"},
     "Objects/gun_special"},
    // Two slots, the pistol taken back into the hand: the scene lists the key after the
    // pistol, so restoring in scene order would leave the key in hand.
    // (A new game starts with one slot; the second is granted as the rewarded one is.)
    {"pistol_back_in_hand_of_two",
     "prefs set SlotInventory int 2\ncall PLAYER#PlayerController.RefreshSlotInventoryCount\n"
     "call Objects/key_wood_library#WoodKey.Take\ncall PLAYER#PlayerController.SetAcitveItemCaring "
     "Item_GunSpecial\n",
     "gun_special",
     {"Item_GunSpecial", "Item_KeyLibrary"},
     "PLAYER/Main Camera/HoldItemPoint/gun_special"},
};

class CarriedAfterContinue : public ::testing::TestWithParam<size_t> {};

TEST_P(CarriedAfterContinue, IsWhatWasCarriedAtTheSave) {
    const CarryCase& c = kCarryCases[GetParam()];
    const std::string home = wmtest::MakeTestHome();
    const std::string check = std::string(R"(get PLAYER#PlayerController.itemCaring
get PLAYER#PlayerController.listItemCaring
call PLAYER#PlayerController.GetBulletCount 2
find )") + c.pistol + "\n";
    std::string first = kNewHouseGame;
    first.insert(first.find("call SceneFlow"), "prefs set BulletSpecialDefaultCount int 3\n");
    first += std::string(c.carry) + "wait 1\n" + check;
    auto run1 = PlayAndSave(home, first);
    ASSERT_GE(run1.replies.size(), 9u);
    const auto saved = std::vector<engine::Value>(run1.replies.end() - 9, run1.replies.end() - 5);
    ASSERT_EQ(saved[0]["value"].AsString(), c.inHand) << run1.raw;
    ASSERT_EQ(saved[2]["result"].AsInt(), 3) << "the pistol's starting bullets";

    auto run2 = RunGameScript(home, std::string(kContinue) + "wait 1\n" + check);
    ASSERT_EQ(run2.exitCode, 0) << run2.raw;
    const auto& r = run2.replies;
    ASSERT_EQ(r.size(), 9u) << run2.raw;
    ASSERT_EQ(Scene(r[3]), "GamePlay");
    EXPECT_EQ(r[5]["value"].AsString(), c.inHand);
    std::vector<std::string> carried;
    for (const auto& k : r[6]["value"].AsArray()) carried.push_back(k.AsString());
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(r[7]["result"].AsInt(), 3) << "bullets are not granted twice";
    // In the hand, or where it was dropped, as at the save.
    ASSERT_TRUE(r[8]["ok"].AsBool()) << r[8].Dump();
    if (std::string(c.pistol).starts_with("PLAYER/")) return NoErrors(run2);
    const auto& was = saved[3]["position"].AsArray();
    const auto& now = r[8]["position"].AsArray();
    EXPECT_NEAR(now[0].AsDouble(), was[0].AsDouble(), 0.05);
    EXPECT_NEAR(now[2].AsDouble(), was[2].AsDouble(), 0.05);
    NoErrors(run2);
}

INSTANTIATE_TEST_SUITE_P(Continue, CarriedAfterContinue, ::testing::Range<size_t>(0, std::size(kCarryCases)),
                         [](const auto& info) { return std::string(kCarryCases[info.param].name); });

// ---- the one-off moments ----

// A game saved while it plays (the player quits, the game goes to the background): does it
// play again? Scares and the first ending are over, or remembered, the moment they start.
enum class WhenCut { NotAsked, PlaysAgain, Stays };

struct Moment {
    const char* name;
    const char* scene;      // how the first run gets there
    std::string setOff;     // what starts it
    double length;          // seconds it lasts
    std::string stepAside;  // then off its trigger, so a continue does not stand in it
    std::string again;      // what a player could do again after the continue (walk back in)
    const char* marker;     // the cutscene object, or the scare's trigger
    bool scare;
    WhenCut whenCut;

    std::string Wait(double s) const { return "wait " + std::to_string(s) + "\n"; }
    std::string Play() const {
        return setOff + Wait(length) + (stepAside.empty() ? "" : stepAside + Wait(0.5));
    }
    std::string Cut() const { return setOff + Wait(0.5); }
};

std::string TelePort(double x, double y, double z) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "call PLAYER#PlayerController.TelePort [%g, %g, %g]\n", x, y, z);
    return buf;
}
std::string Times(int n, const std::string& command) {
    std::string out;
    for (int i = 0; i < n; ++i) out += command;
    return out;
}
// The talking board: three candles and four places filled.
const std::string kBoardDone = Times(3, "call Objects/ouija_table#OuijaTable.CandelUpdate\n") +
                               Times(4, "call Objects/ouija_table#OuijaTable.UpdateItemOnChair\n");
const std::string kOffering = "call Objects/blood_bodies#Blood1.UpdateConditions\n";
const std::string kHouseHall = TelePort(14.5, 4.22, -10.5), kFoyer = TelePort(15.5, 1.02, -17.5),
                  kArrival = TelePort(22.5, -10.98, -28.5);

const std::vector<Moment> kMoments = {
    {"meet_mom", kNewHouseGame, TelePort(17.5, 4.22, -8.5), 13, kHouseHall, TelePort(17.5, 4.22, -8.5),
     "cs_meet_mom", false, WhenCut::PlaysAgain},
    {"lost_daughter", kNewHouseGame, TelePort(14.5, 1.02, -20.5), 10, kFoyer, TelePort(14.5, 1.02, -20.5),
     "cs_lost_daughter", false, WhenCut::PlaysAgain},
    {"key_blood", kNewHouseGame, kBoardDone, 16, "", "", "cs_key_blood", false, WhenCut::PlaysAgain},
    // The cellar padlock opened with the blood key: the first ending and the wake-up.
    {"ending_beta", kNewHouseGame,
     "call Objects/key_blood#KeyItem.Take\nset PLAYER#PlayerController.interactingObject "
     "Objects/padlock_cellar\n"
     "call PLAYER#PlayerController.UseItem\n",
     24, "", "", "cs_ending_beta", false, WhenCut::NotAsked},
    {"scare_bath", kNewHouseGame, TelePort(7.5, 4.22, -9.5), 1, kHouseHall, TelePort(7.5, 4.22, -9.5),
     "scare_bath_trigger", true, WhenCut::NotAsked},
    {"scare_nursery", kNewHouseGame, TelePort(14.5, 4.22, -4.3), 1, kHouseHall, TelePort(14.5, 4.22, -4.3),
     "scare_nursery_trigger", true, WhenCut::NotAsked},
    {"scare_priest", kNewHouseGame, TelePort(28.5, 1.02, -9.5), 1, kFoyer, TelePort(28.5, 1.02, -9.5),
     "scare_priest_trigger", true, WhenCut::NotAsked},
    {"fresh_look", kToDarkFloors, TelePort(20.5, -10.98, -29.5), 9, kArrival, TelePort(20.5, -10.98, -29.5),
     "cs_freshlook_df", false, WhenCut::PlaysAgain},
    {"meet_boy", kToDarkFloors, TelePort(17.5, -10.98, -28.5), 41, kArrival, TelePort(17.5, -10.98, -28.5),
     "cs_meet_boy", false, WhenCut::PlaysAgain},
    // The bodies' seal takes three offerings; a fourth must not open it again. The seals save
    // themselves as their short shot starts, and that save must not replay it.
    {"satan_blood", kToDarkFloors, Times(3, kOffering), 6, "", kOffering, "cs_satan_blood", false,
     WhenCut::Stays},
    {"dungeon_blood", kToDarkFloors, "call Objects/demon_hand#DemonHand.Take\n", 6, "", "",
     "cs_dungeon_blood", false, WhenCut::Stays},
    {"scare_dungeon", kToDarkFloors, TelePort(29.7, -10.98, -23.5), 1, kArrival,
     TelePort(29.7, -10.98, -23.5), "scare_dungeon_trigger", true, WhenCut::NotAsked},
    {"scare_ossuary", kToDarkFloors, TelePort(31.5, -10.98, -11.5), 1, kArrival,
     TelePort(31.5, -10.98, -11.5), "scare_ossuary_trigger", true, WhenCut::NotAsked},
};

// The log lines that tell the moment started or, for a cutscene, ran its ending.
std::vector<std::string> MomentLines(const GameRun& run, const Moment& m) {
    const std::string marks[] = {
        m.scare ? std::string("Jump scare: ") + m.marker : std::string("Cutscene: ") + m.marker,
        std::string("Cutscene ") + m.marker + " ended"};
    std::vector<std::string> out;
    for (const auto& l : run.logs) {
        const std::string& t = l["text"].AsString();
        for (const auto& mark : marks)
            if (t == mark) out.push_back(t);
    }
    return out;
}

class OneOffMoment : public ::testing::TestWithParam<size_t> {};

TEST_P(OneOffMoment, PlayedAndSavedItDoesNotPlayAgainAfterAContinue) {
    const Moment& m = kMoments[GetParam()];
    const std::string home = wmtest::MakeTestHome();
    auto first = PlayAndSave(home, m.scene + m.Play());
    ASSERT_FALSE(MomentLines(first, m).empty()) << "the first run set it off: " << first.raw;
    auto second =
        RunGameScript(home, kContinue + m.again + "wait 2\nget GameManager#GameManager.isGamePause\n");
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    ASSERT_GE(second.replies.size(), 6u) << second.raw;
    EXPECT_NE(Scene(second.replies[3]), "MainMenu");
    EXPECT_EQ(MomentLines(second, m), std::vector<std::string>{}) << second.raw;
    EXPECT_FALSE(second.replies.back()["value"].AsBool()) << "nothing holds the game";
    NoErrors(second);
}

TEST_P(OneOffMoment, SavedBeforeItStillPlaysAfterAContinue) {
    const Moment& m = kMoments[GetParam()];
    const std::string home = wmtest::MakeTestHome();
    auto first = PlayAndSave(home, m.scene);
    EXPECT_EQ(MomentLines(first, m), std::vector<std::string>{});
    auto second = RunGameScript(home, kContinue + m.Play());
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    EXPECT_FALSE(MomentLines(second, m).empty()) << second.raw;
    NoErrors(second);
}

INSTANTIATE_TEST_SUITE_P(Story, OneOffMoment, ::testing::Range<size_t>(0, kMoments.size()),
                         [](const auto& info) { return std::string(kMoments[info.param].name); });

// The first run ends while it plays, and quitting saves the game. A cutscene whose end gives
// something (the boss, the call, the key, the slot and mirror piece) plays again in full;
// a seal's short shot does not.
class CutMoment : public ::testing::TestWithParam<size_t> {};

TEST_P(CutMoment, SavedWhileItPlaysItPlaysAgainOnlyIfItsEndWasStillToCome) {
    const Moment& m = kMoments[GetParam()];
    const std::string home = wmtest::MakeTestHome();
    auto first = RunGameScript(home, m.scene + m.Cut());
    ASSERT_EQ(first.exitCode, 0) << first.raw;
    ASSERT_EQ(MomentLines(first, m), std::vector<std::string>{std::string("Cutscene: ") + m.marker})
        << "cut before its end";
    auto second = RunGameScript(home, kContinue + m.again + m.Wait(m.length + 1));
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    const std::vector<std::string> whole = {std::string("Cutscene: ") + m.marker,
                                            std::string("Cutscene ") + m.marker + " ended"};
    EXPECT_EQ(MomentLines(second, m), m.whenCut == WhenCut::PlaysAgain ? whole : std::vector<std::string>{})
        << second.raw;
    NoErrors(second);
}

std::vector<size_t> CutMoments() {
    std::vector<size_t> out;
    for (size_t i = 0; i < kMoments.size(); ++i)
        if (kMoments[i].whenCut != WhenCut::NotAsked) out.push_back(i);
    return out;
}
INSTANTIATE_TEST_SUITE_P(Story, CutMoment, ::testing::ValuesIn(CutMoments()),
                         [](const auto& info) { return std::string(kMoments[info.param].name); });

}  // namespace
