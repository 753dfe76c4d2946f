// The goat head: its medals unlock the stone door, in any order; a continued game
// applies the unlock again without using the door a second time.
#include <gtest/gtest.h>

#include <string>

#include "game/audio/AssignAudio.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/SaveFixture.h"  // tests/game/saveload
#include "game/world/DoorController.h"
#include "game/world/StoneDoor.h"
#include "game/world/puzzles/house/GoatHead.h"
#include "PuzzleLabFixture.h"
#include "game/world/WorldFixture.h"

namespace wmtest {
namespace {

using Assets::Scripts::DoorController;
using Assets::Scripts::GoatHead;
using State = DoorController::DoorState;

using Goat = PuzzleLab;

// In the level design's order (horn, hoof, eye), each medal found where the house hides it.
TEST_F(Goat, TheThirdMedalOpensTheStoneDoor) {
    {
        const std::vector<int> order = {1, 3, 2};
        auto* head = Get<GoatHead>("goat_head_chapel");
        auto* door = Get<Assets::Scripts::StoneDoor>("door_stone_frame/door_stone_chapel");
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == 1) Use("carpet_nursery");  // the first medal lies under the rug
            if (order[i] == 3) {                          // the third behind the crooked picture
                TakeAndUse("screwdriver", "picture_loose");
                h.RunFor(0.6f);
            }
            EXPECT_EQ(door->doorStatus, State::Lock);
            const std::string medal = "medal_goat_" + std::to_string(order[i]);
            TakeAndUse(medal, "goat_head_chapel");
            EXPECT_FALSE(Obj(medal)->activeSelf());
            EXPECT_EQ(head->lstPartActive.size(), i + 1);
            if (i < 2) {
                EXPECT_TRUE(Obj("goat_head_chapel/Model/Medal" + std::to_string(order[i]))->activeSelf());
                EXPECT_TRUE(Obj("goat_head_chapel")->activeSelf());
            }
        }
        EXPECT_FALSE(Obj("goat_head_chapel")->activeSelf()) << "the head is put away";
        EXPECT_EQ(door->doorStatus, State::Unlock);
        EXPECT_TRUE(door->isDoorOpen);
        EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("goat_head_chapel")->isUsed);
        h.RunFor(3);
        EXPECT_GT(Obj("door_stone_frame/door_stone_chapel")->transform()->localPosition().z, 0.9f) << "slid open";
    }
}

TEST_F(Goat, MedalsCanBeSetInAnotherOrder) {
    auto* door = Get<Assets::Scripts::StoneDoor>("door_stone_frame/door_stone_chapel");
    TakeAndUse("medal_goat_2", "goat_head_chapel");
    Use("carpet_nursery");
    TakeAndUse("medal_goat_1", "goat_head_chapel");
    EXPECT_EQ(door->doorStatus, State::Lock);
    TakeAndUse("screwdriver", "picture_loose");
    h.RunFor(0.6f);
    TakeAndUse("medal_goat_3", "goat_head_chapel");
    EXPECT_EQ(door->doorStatus, State::Unlock);
    EXPECT_EQ(Get<GoatHead>("goat_head_chapel")->lstPartActive, (std::vector<int>{2, 1, 3}));
}

// A goat head with four places beside a hinged door, saved and continued in a new run.
struct GoatContinue : SaveFixture {
    static std::string Scene(int places) {
        std::string parts, refs;
        for (int i = 1; i <= places; ++i) {
            parts += std::string(i > 1 ? "," : "") + "{\"name\": \"Medal" + std::to_string(i) + "\", \"active\": false}";
            refs += std::string(i > 1 ? "," : "") + "\"head/Medal" + std::to_string(i) + "\"";
        }
        std::string medals;
        for (int i = 1; i <= 4; ++i)
            medals += ",{\"name\": \"medal_" + std::to_string(i) + "\", \"components\": [{\"type\": \"ItemName\", \"fields\": "
                      "{\"itemNameKey\": \"Item_Medal" + std::to_string(i) + "\"}}, {\"type\": \"GoatHeadPart\", \"fields\": {\"partID\": " +
                      std::to_string(i) + "}}], \"children\": [{\"name\": \"Model\"}]}";
        return DoorJson("door", 0, "\"IDDoor\": 14, \"doorStatus\": 1") +
               ",{\"name\": \"head\", \"transform\": {\"position\": [2, 1.4, 1]}, \"components\": ["
               // A sound of no kind: each play is logged, so the plays can be counted.
               "{\"type\": \"AssignAudio\"},"
               "{\"type\": \"GoatHead\", \"fields\": {\"doorToUnLock\": \"door#DoorController\", \"assignAudio\": \"head#AssignAudio\", "
               "\"headParts\": [" + refs + "]}}], \"children\": [" + parts + "]}" + medals;
    }
    int SoundsPlayed() {
        int n = 0;
        for (const auto& l : h->log().Lines())
            if (l.text.find(Tallowby::AudioSystem::AssignAudio::kNoKindMessage) != std::string::npos) ++n;
        return n;
    }
    GoatHead* Head() { return Get<GoatHead>("head"); }
    DoorController* Door() { return Get<DoorController>("door"); }
    void Set(int id) { Head()->Use(Harness::Find("medal_" + std::to_string(id)), nullptr, nullptr); }
};

// Only the first three medals sound; the third unlocks though the head has a fourth place.
TEST_F(GoatContinue, OnlyThreeMedalsSoundAndTheThirdUnlocksWithFourPlaces) {
    StartDriver();
    Enter("GamePlay", Scene(4));
    for (int id = 1; id <= 3; ++id) {
        Set(id);
        EXPECT_EQ(SoundsPlayed(), id) << "medal " << id;
    }
    EXPECT_EQ(Door()->doorStatus, State::Unlock);
    EXPECT_TRUE(Door()->isDoorOpen);
    EXPECT_FALSE(Harness::Find("head")->activeSelf());
    // Shown again (a continued game does this), the fourth place takes its medal in silence.
    Harness::Find("head")->SetActive(true);
    Set(4);
    EXPECT_EQ(SoundsPlayed(), 3);
    EXPECT_TRUE(Door()->isDoorOpen) << "a door already unlocked is not used again";
}

// Every medal set, the door opened, saved: the continue puts the head away again 1.5 s in
// and leaves the door open (using it again would have shut it).
TEST_F(GoatContinue, AContinueWithEveryMedalSetLeavesTheOpenDoorOpen) {
    auto* handle = StartDriver();
    Enter("GamePlay", Scene(3));
    for (int id : {3, 1, 2}) Set(id);
    h->RunFor(2);
    ASSERT_TRUE(Door()->isDoorOpen);
    handle->SaveGame();
    const engine::Value rec = engine::Value::Parse(ReadSave())["GamePlay"]["head"];
    EXPECT_EQ(rec["numOfPart"].AsInt(), 3);
    EXPECT_EQ(rec["ListPartActive"].Dump(), "[3, 1, 2]");

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", Scene(3));
    for (int id = 1; id <= 3; ++id) EXPECT_TRUE(Harness::Find("head/Medal" + std::to_string(id))->activeSelf());
    EXPECT_TRUE(Door()->isDoorOpen);
    h->RunFor(1.0f);
    EXPECT_TRUE(Harness::Find("head")->activeSelf());
    h->RunFor(1.0f);
    EXPECT_FALSE(Harness::Find("head")->activeSelf()) << "the unlock is applied again";
    EXPECT_EQ(Door()->doorStatus, State::Unlock);
    EXPECT_TRUE(Door()->isDoorOpen) << "and the door is not used again";
}

// Three of four places set: the head is shown after the continue, and its next use puts it
// away whatever is in hand, the door left as it is.
TEST_F(GoatContinue, ThreeMedalsOfFourPlacesShowTheHeadAgainAndItsNextUseUnlocks) {
    auto* handle = StartDriver();
    Enter("GamePlay", Scene(4));
    for (int id : {1, 2, 3}) Set(id);
    h->RunFor(2);
    handle->SaveGame();
    ReadSave();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", Scene(4));
    h->RunFor(2);
    EXPECT_TRUE(Harness::Find("head")->activeSelf());
    EXPECT_FALSE(Harness::Find("head/Medal4")->activeSelf());
    Head()->Use(nullptr, nullptr, nullptr);
    EXPECT_FALSE(Harness::Find("head")->activeSelf());
    EXPECT_TRUE(Door()->isDoorOpen);
}

}  // namespace
}  // namespace wmtest
