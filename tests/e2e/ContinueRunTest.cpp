// A game saved by one run of the executable and continued by the next from the real save
// file: what the player carried comes back as it was, and the story's one-off moments
// (cutscenes, scares) neither play again once played nor go missing when not yet played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/RunGame.h"

namespace {

using wmtest::GameRun;
using wmtest::RunGameScript;

std::string Scene(const engine::Value& reply) { return reply["scene"].AsString(); }

void NoErrors(const GameRun& run) {
    for (const auto& l : run.logs) EXPECT_NE(l["log"].AsString(), "error") << l["text"].AsString();
}

const char* kNewHouseGame = R"(wait 3
prefs set skipIntro int 1
call SceneFlow#SceneFlow.NewGame
wait 1.5
)";
// Into the dark floors through the scene flow, as a continue does.
const char* kToDarkFloors = R"(wait 3
prefs set CurrentScenePlaying string DARKFLOORS
call SceneFlow#SceneFlow.ContinueGame
wait 1.5
)";
const char* kSaveAndQuit = R"(press HUD/SafeArea/GamePlayUI/Pause
press HUD/PauseGameUI/SafeArea/Quit
press HUD/PauseGameUI/SafeArea/Confirm/Yes
wait 1.5
scene active
)";
const char* kContinue = R"(wait 3
call SceneFlow#SceneFlow.ContinueGame
wait 2
scene active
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
    const char* carry;                    // what the first run takes and holds
    const char* inHand;                   // expected in hand after the continue
    std::vector<std::string> carried;     // expected carried list, in order
    const char* pistol;                   // where the pistol is at the save and after
};

const CarryCase kCarryCases[] = {
    // The flare pistol is handed over on entering the house; the key takes its one slot
    // and the pistol is dropped. A continue must not hand the pistol over again.
    {"pistol_dropped_for_a_key", "call Objects/key_wood_library#WoodKey.Take\n",
     "key_wood_library", {"Item_KeyLibrary"}, "Objects/gun_special"},
    // Two slots, the pistol taken back into the hand: the scene lists the key after the
    // pistol, so restoring in scene order would leave the key in hand.
    // (A new game starts with one slot; the second is granted as the rewarded one is.)
    {"pistol_back_in_hand_of_two",
     "prefs set SlotInventory int 2\ncall PLAYER#PlayerController.RefreshSlotInventoryCount\n"
     "call Objects/key_wood_library#WoodKey.Take\ncall PLAYER#PlayerController.SetAcitveItemCaring Item_GunSpecial\n",
     "gun_special", {"Item_GunSpecial", "Item_KeyLibrary"}, "PLAYER/Main Camera/HoldItemPoint/gun_special"},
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

struct Moment {
    const char* name;
    const char* scene;   // how the first run gets there
    const char* play;    // what sets it off, to its end, the player then stepping aside
    const char* again;   // what a player could do again after the continue (walk back in)
    const char* marker;  // the cutscene object, or the scare's trigger
    bool scare;
};

const Moment kMoments[] = {
    {"meet_mom", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [17.5, 4.22, -8.5]\nwait 13\ncall PLAYER#PlayerController.TelePort "
     "[14.5, 4.22, -10.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [17.5, 4.22, -8.5]\n", "cs_meet_mom", false},
    {"lost_daughter", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [14.5, 1.02, -20.5]\nwait 10\ncall PLAYER#PlayerController.TelePort "
     "[15.5, 1.02, -17.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [14.5, 1.02, -20.5]\n", "cs_lost_daughter", false},
    // The talking board: three candles and four places filled.
    {"key_blood", kNewHouseGame,
     "call Objects/ouija_table#OuijaTable.CandelUpdate\ncall Objects/ouija_table#OuijaTable.CandelUpdate\n"
     "call Objects/ouija_table#OuijaTable.CandelUpdate\ncall Objects/ouija_table#OuijaTable.UpdateItemOnChair\n"
     "call Objects/ouija_table#OuijaTable.UpdateItemOnChair\ncall Objects/ouija_table#OuijaTable.UpdateItemOnChair\n"
     "call Objects/ouija_table#OuijaTable.UpdateItemOnChair\nwait 16\n",
     "", "cs_key_blood", false},
    // The cellar padlock opened with the blood key: the first ending and the wake-up.
    {"ending_beta", kNewHouseGame,
     "call Objects/key_blood#KeyItem.Take\nset PLAYER#PlayerController.interactingObject Objects/padlock_cellar\n"
     "call PLAYER#PlayerController.UseItem\nwait 24\n",
     "", "cs_ending_beta", false},
    {"scare_bath", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [7.5, 4.22, -9.5]\nwait 1\ncall PLAYER#PlayerController.TelePort "
     "[14.5, 4.22, -10.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [7.5, 4.22, -9.5]\n", "scare_bath_trigger", true},
    {"scare_nursery", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [14.5, 4.22, -5.5]\nwait 1\ncall PLAYER#PlayerController.TelePort "
     "[14.5, 4.22, -10.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [14.5, 4.22, -5.5]\n", "scare_nursery_trigger", true},
    {"scare_priest", kNewHouseGame,
     "call PLAYER#PlayerController.TelePort [28.5, 1.02, -9.5]\nwait 1\ncall PLAYER#PlayerController.TelePort "
     "[15.5, 1.02, -17.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [28.5, 1.02, -9.5]\n", "scare_priest_trigger", true},
    {"fresh_look", kToDarkFloors,
     "call PLAYER#PlayerController.TelePort [20.5, -10.98, -29.5]\nwait 9\ncall PLAYER#PlayerController.TelePort "
     "[22.5, -10.98, -28.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [20.5, -10.98, -29.5]\n", "cs_freshlook_df", false},
    {"meet_boy", kToDarkFloors,
     "call PLAYER#PlayerController.TelePort [17.5, -10.98, -28.5]\nwait 41\ncall PLAYER#PlayerController.TelePort "
     "[22.5, -10.98, -28.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [17.5, -10.98, -28.5]\n", "cs_meet_boy", false},
    // The bodies' seal takes three offerings; a fourth must not open it again.
    {"satan_blood", kToDarkFloors,
     "call Objects/blood_bodies#Blood1.UpdateConditions\ncall Objects/blood_bodies#Blood1.UpdateConditions\n"
     "call Objects/blood_bodies#Blood1.UpdateConditions\nwait 6\n",
     "call Objects/blood_bodies#Blood1.UpdateConditions\n", "cs_satan_blood", false},
    {"dungeon_blood", kToDarkFloors, "call Objects/demon_hand#DemonHand.Take\nwait 6\n", "", "cs_dungeon_blood", false},
    {"scare_dungeon", kToDarkFloors,
     "call PLAYER#PlayerController.TelePort [28.5, -10.98, -23.5]\nwait 1\ncall PLAYER#PlayerController.TelePort "
     "[22.5, -10.98, -28.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [28.5, -10.98, -23.5]\n", "scare_dungeon_trigger", true},
    {"scare_ossuary", kToDarkFloors,
     "call PLAYER#PlayerController.TelePort [31.5, -10.98, -11.5]\nwait 1\ncall PLAYER#PlayerController.TelePort "
     "[22.5, -10.98, -28.5]\nwait 0.5\n",
     "call PLAYER#PlayerController.TelePort [31.5, -10.98, -11.5]\n", "scare_ossuary_trigger", true},
};

// The log lines that tell the moment started or, for a cutscene, ran its ending.
std::vector<std::string> MomentLines(const GameRun& run, const Moment& m) {
    const std::string marks[] = {m.scare ? std::string("Jump scare: ") + m.marker : std::string("Cutscene: ") + m.marker,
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
    auto first = PlayAndSave(home, std::string(m.scene) + m.play);
    ASSERT_FALSE(MomentLines(first, m).empty()) << "the first run set it off: " << first.raw;
    auto second = RunGameScript(home, std::string(kContinue) + m.again + "wait 2\nget GameManager#GameManager.isGamePause\n");
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    ASSERT_EQ(second.replies.size(), 4u + (m.again[0] ? 1 : 0) + 2) << second.raw;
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
    auto second = RunGameScript(home, std::string(kContinue) + m.play);
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    EXPECT_FALSE(MomentLines(second, m).empty()) << second.raw;
    NoErrors(second);
}

INSTANTIATE_TEST_SUITE_P(Story, OneOffMoment, ::testing::Range<size_t>(0, std::size(kMoments)),
                         [](const auto& info) { return std::string(kMoments[info.param].name); });

}  // namespace
