/*
 * Checks when doors open, which way they swing, what they tell navigation and what a save brings
 * back, along with a sliding stone door and the reading of door fields from scene text. Many tests
 * call DoorTest::Build, which sets one door between two people, and then UseAs, which hands the
 * door the transform of one of them so that it can tell its sides apart. State and colliders
 * change within Use, while the swing and the carving need frames to run. A second Build in one
 * test has to follow a Restart, and pointers into the earlier scene must be fetched again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldFixture.h"
#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/quests/QuestObject.h"
#include "game/world/DoorController.h"
#include "game/world/ElectricBoxControl.h"
#include "game/world/StoneDoor.h"

namespace wmtest {
namespace {

using Assets::Scripts::DoorController;
using engine::Vector3;
using State = DoorController::DoorState;

// Unit vector on the ground in the direction a door of this yaw faces: 0 gives +z and 90 gives +x.
Vector3 Forward(float yaw) {
    const float r = yaw * engine::Mathf::Deg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

class DoorTest : public SaveFixture {
protected:
    // Set by Build. After a Restart it has to be set by another Build before it is used.
    DoorController* door = nullptr;

    // One door facing yaw, and two people: "PLAYER" 1.5 m in front, "Boss" 1.5 m behind.
    void Build(float yaw, const std::string& fields, const std::string& more = "") {
        StartDriver();
        const Vector3 f = Forward(yaw);
        // Middle of the closed leaf, half of its 0.96 m width from the hinge: the local point
        // (-0.48, 0, 0) turned by yaw. At yaw 0 that is (-0.48, 0, 0), at 90 it is (0, 0, 0.48).
        // Both people stand on the line through it, so they face the leaf and not the hinge at
        // each yaw.
        const Vector3 c = {-0.48f * std::cos(yaw * engine::Mathf::Deg2Rad), 0, 0.48f * std::sin(yaw * engine::Mathf::Deg2Rad)};
        std::string objects = DoorJson("door_test", yaw, fields) + "," + UserJson("PLAYER", c.x + f.x * 1.5f, c.z + f.z * 1.5f) +
                              "," + UserJson("Boss", c.x - f.x * 1.5f, c.z - f.z * 1.5f) + (more.empty() ? "" : "," + more);
        Enter("GamePlay", objects);
        door = Get<DoorController>("door_test");
        ASSERT_NE(door, nullptr);
    }
    // A null item means empty hands.
    void UseAs(const std::string& who, engine::GameObject* item = nullptr) { door->Use(item, nullptr, T(who)); }
    // Where the leaf's far edge stands: > 0 in front of the door, < 0 behind it.
    float LeafSide(float yaw) {
        // The edge is given in the door's own coordinates, so it moves with the swing, and the dot
        // product leaves only its distance along the door's facing.
        Vector3 edge = T("door_test")->TransformPoint({-0.96f, 0, 0});
        Vector3 centre = T("door_test_center")->position();
        return Vector3::Dot(edge - centre, Forward(yaw));
    }
};

// The side rule holds whichever way the door faces in the house.
TEST_F(DoorTest, ALockedDoorOpensWithoutAKeyOnlyFromItsUnlockSide) {
    struct Case {
        // Goes into the scene text as a number, 0 to 2 in this order.
        int side;  // NoSide, Front, Behind
        const char* user;
        bool opens;
    };
    // Both people are tried against each of the three sides. With side 0 the door opens for
    // neither of them.
    const Case cases[] = {{1, "PLAYER", true}, {1, "Boss", false}, {2, "PLAYER", false},
                          {2, "Boss", true},   {0, "PLAYER", false}, {0, "Boss", false}};
    // At 250 degrees sine and cosine are both non-zero, so a side test that looked at one axis
    // alone would not do.
    for (float yaw : {0.f, 90.f, 180.f, 250.f})
        for (const Case& c : cases) {
            // A fresh game for each of the 24 combinations, so that a door unlocked in one case
            // cannot carry over into the next.
            Restart();
            Build(yaw, "\"doorStatus\": 1, \"sideUnlock\": " + std::to_string(c.side));
            UseAs(c.user);
            SCOPED_TRACE(std::string(c.user) + " side " + std::to_string(c.side) + " yaw " + std::to_string(yaw));
            // A Use from the right side opens, unlocks, marks as used and completes the quest in
            // one call. A refused one does none of the four.
            EXPECT_EQ(door->isDoorOpen, c.opens);
            EXPECT_EQ(door->doorStatus, c.opens ? State::Unlock : State::Lock);
            EXPECT_EQ(door->isUsed, c.opens);
            EXPECT_EQ(door->isCompleteQuest, c.opens);
        }
}

TEST_F(DoorTest, ADoorSwingsAwayFromWhoeverOpensIt) {
    for (float yaw : {0.f, 135.f, 180.f})
        for (const char* who : {"PLAYER", "Boss"}) {
            Restart();
            // Side 1 for the player in front and 2 for the boss behind, so that each can open the
            // locked door from where they stand.
            Build(yaw, "\"doorStatus\": 1, \"sideUnlock\": " + std::string(who[0] == 'P' ? "1" : "2"));
            UseAs(who);
            h->RunFor(6);
            SCOPED_TRACE(std::string(who) + " yaw " + std::to_string(yaw));
            // The pose means something only once the swing has ended, so the test stops here if
            // six seconds were not enough.
            ASSERT_TRUE(door->isTargetAngleReached);
            // At yaw 0 the player's door turns by -110 degrees, which puts the far edge at 0.96 *
            // sin(-110) = -0.90 m, behind the door. The boss's turns by +110 and ends at +0.90 m.
            // The limit of 0.5 lies well inside both.
            const float side = LeafSide(yaw);
            if (who[0] == 'P') EXPECT_LT(side, -0.5f);  // the player is in front: the leaf ends behind
            else EXPECT_GT(side, 0.5f);
            // The sign depends on who opened the door, so only the size is compared. DeltaAngle
            // keeps that right across 360: a start of 0 and an angle of 250 give -110, not 250.
            EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(door->startAngle, T("door_test")->localEulerAngles().y)), 110, 0.05f);
        }
}

TEST_F(DoorTest, APoweredDoorStaysShutFromItsUnlockSideUntilThePowerIsCut) {
    // Power comes before the other rules: while isElectricDoor is set, neither the unlock side nor
    // the door's own key opens the door.
    Build(0, "\"doorStatus\": 1, \"sideUnlock\": 1, \"isElectricDoor\": true, \"requireItemName\": \"key_gate\"",
          R"({"name": "key_gate"}, {"name": "key_box"}, {"name": "power_box", "components": [{"type": "ElectricBoxControl",
              "fields": {"requireItemName": "key_box", "doorToOpen": "door_test"}}]})");
    UseAs("PLAYER");
    UseAs("PLAYER", Harness::Find("key_gate"));
    EXPECT_FALSE(door->isDoorOpen);
    EXPECT_EQ(door->doorStatus, State::Lock);

    auto* box = Get<Assets::Scripts::ElectricBoxControl>("power_box");
    box->Use(Harness::Find("key_gate"), nullptr, T("PLAYER"));  // the wrong kit does nothing
    EXPECT_TRUE(door->isElectricDoor);
    box->Use(Harness::Find("key_box"), nullptr, T("PLAYER"));  // the player's own use forwards the item in hand
    EXPECT_FALSE(door->isElectricDoor);
    // Cutting the power already completes the door's quest, ahead of the Use below that opens it.
    EXPECT_TRUE(door->isCompleteQuest);
    EXPECT_TRUE(box->isUnlock);
    // The box's key leaves the scene altogether, so Find returns null after one more frame. A key
    // used on a door is only made inactive and can still be found.
    h->Step(1);
    EXPECT_EQ(Harness::Find("key_box"), nullptr);  // the fuse key is used up

    UseAs("PLAYER");  // now an ordinary locked door: its side opens it
    EXPECT_TRUE(door->isDoorOpen);
}

TEST_F(DoorTest, TheRightKeyIsTakenAndTheDoorOpensAsSeenFromItself) {
    Build(0, "\"doorStatus\": 1, \"requireItemName\": \"key_study\", \"openAngle\": 100",
          R"({"name": "key_other"}, {"name": "key_study", "components": [{"type": "QuestObject", "fields": {"questID": 4}}]})");
    // These fields give no sideUnlock, so standing in front does not help: a wrong key and empty
    // hands are both refused, and the wrong key is not taken.
    UseAs("PLAYER", Harness::Find("key_other"));
    UseAs("PLAYER");
    EXPECT_EQ(door->doorStatus, State::Lock);
    EXPECT_FALSE(door->isDoorOpen);
    EXPECT_TRUE(Harness::Find("key_other")->activeSelf());

    engine::GameObject* key = Harness::Find("key_study");
    UseAs("Boss", key);  // whoever holds it: the door's own position decides the side
    EXPECT_EQ(door->doorStatus, State::Unlock);
    EXPECT_TRUE(door->isDoorOpen);
    EXPECT_FALSE(key->activeSelf());
    EXPECT_TRUE(door->isUsed);
    EXPECT_TRUE(door->isCompleteQuest);
    EXPECT_TRUE(key->GetComponent<Assets::Scripts::QuestObject>()->isUsed);
    // The target is set within Use, so no frames are needed to read it; the leaf still has to
    // swing there.
    EXPECT_FLOAT_EQ(door->targetAngle, door->startAngle + 100);
}

TEST_F(DoorTest, TheLeafColliderIsOffWhileOpenAndBackAsSoonAsItCloses) {
    Build(0, "");
    auto* leaf = Get<engine::BoxCollider>("door_test/Leaf");
    UseAs("PLAYER");
    EXPECT_FALSE(leaf->enabled());
    h->RunFor(1);
    // Shut again after one second, whether or not the first swing has ended.
    UseAs("PLAYER");
    // No frame has run since the Use: the open flag and the collider change at once, and the angle
    // follows during the six seconds below.
    EXPECT_FALSE(door->isDoorOpen);
    EXPECT_TRUE(leaf->enabled());
    h->RunFor(6);
    EXPECT_TRUE(door->isTargetAngleReached);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(door->startAngle, T("door_test")->localEulerAngles().y), 0, 0.05f);
}

// Closed and unlocked: no obstacle. Open or locked: carving goes on half a second later.
TEST_F(DoorTest, TheBossNavigationSeesOpenAndLockedDoorsHalfASecondLater) {
    Build(0, "");
    auto* obstacle = Get<engine::NavMeshObstacle>("door_test/Leaf");
    // The door's own reference and the component on the leaf are one and the same obstacle, so
    // reading the leaf shows what the door controls.
    ASSERT_EQ(door->navMeshModel.Get(), obstacle);
    h->RunFor(1);
    EXPECT_FALSE(obstacle->carving);
    UseAs("PLAYER");
    // Looking at 0.4 s and again at 0.6 s brackets the half-second delay without depending on the
    // exact frame.
    h->RunFor(0.4f);
    EXPECT_FALSE(obstacle->carving);
    h->RunFor(0.2f);
    EXPECT_TRUE(obstacle->carving);
    UseAs("PLAYER");
    EXPECT_FALSE(obstacle->carving);  // closing lifts it at once

    Restart();
    // A door that starts locked carves after the same delay, here counted from entering the scene,
    // with no Use at all.
    Build(0, "\"doorStatus\": 1");
    obstacle = Get<engine::NavMeshObstacle>("door_test/Leaf");
    h->RunFor(0.4f);
    EXPECT_FALSE(obstacle->carving);
    h->RunFor(0.2f);
    EXPECT_TRUE(obstacle->carving);
}

// A door hung in a deep doorway rests open inside the opening: open, it is no obstacle at all
// (neither carved nor in an agent's way); shut it stops agents again, and locked it is carved.
TEST_F(DoorTest, ADoorThatDoesNotCarveOpenIsOutOfTheWayOpenAndCarvedLocked) {
    Build(0, "\"carveWhenOpen\": false");
    auto* obstacle = Get<engine::NavMeshObstacle>("door_test/Leaf");
    h->RunFor(1);
    // Carving and being enabled are separate: shut and unlocked, the obstacle is enabled but does
    // not carve; open, this door switches it off as a whole.
    EXPECT_TRUE(obstacle->isActiveAndEnabled());
    UseAs("PLAYER");
    h->RunFor(1);
    EXPECT_TRUE(door->isDoorOpen);
    EXPECT_FALSE(obstacle->carving);
    EXPECT_FALSE(obstacle->isActiveAndEnabled());
    UseAs("PLAYER");
    EXPECT_FALSE(door->isDoorOpen);
    // Shutting enables the obstacle again within the Use, with no frame in between.
    EXPECT_TRUE(obstacle->isActiveAndEnabled());

    Restart();
    Build(0, "\"doorStatus\": 1, \"carveWhenOpen\": false");
    obstacle = Get<engine::NavMeshObstacle>("door_test/Leaf");
    h->RunFor(0.6f);
    // carveWhenOpen concerns the open state only; the locked door carves although the field is
    // false.
    EXPECT_TRUE(obstacle->carving);
}

TEST_F(DoorTest, TheSaveKeyIsTheNameFollowedByTheDoorNumber) {
    Build(0, "\"IDDoor\": 35");
    // Name and number are joined with nothing between them, so the pair has to stay unique once
    // joined: "door_1" with 12 and "door_11" with 2 would both give "door_112".
    EXPECT_EQ(door->GetKey(), "door_test35");
}

// A continue puts the leaf straight where it was; no swing is replayed.
TEST_F(DoorTest, AContinueRestoresEachDoorInItsSavedPose) {
    // Three states to bring back: door_a is opened before the save, door_b stays locked, and the
    // gate is locked with its power cut. Each has its own IDDoor and so its own record.
    const std::string scene = DoorJson("door_a", 0, "\"IDDoor\": 1") + "," + DoorJson("door_b", 90, "\"IDDoor\": 2, \"doorStatus\": 1") +
                              "," + DoorJson("gate", 0, "\"IDDoor\": 3, \"doorStatus\": 1, \"isElectricDoor\": true") + "," +
                              UserJson("PLAYER", -0.48f, 1.5f);
    auto* handle = StartDriver();
    Enter("GamePlay", scene);
    auto* a = Get<DoorController>("door_a");
    a->Use(nullptr, nullptr, T("PLAYER"));  // swings to the back
    Get<DoorController>("gate")->DoorShutdownElectric();
    // The swing has to end before the save, since yawA is compared with the pose right after the
    // load.
    h->RunFor(6);
    const float yawA = T("door_a")->localEulerAngles().y;
    handle->SaveGame();
    engine::Value section = engine::Value::Parse(ReadSave())["GamePlay"];
    ASSERT_TRUE(section.Has("door_a1"));
    ASSERT_TRUE(section.Has("door_b2"));
    EXPECT_EQ(section["door_b2"]["doorStatus"].AsInt(), 1);
    EXPECT_TRUE(section["door_a1"]["isDoorOpen"].AsBool());
    std::vector<std::string> fields;
    for (const auto& [k, v] : section["door_a1"].AsObject()) fields.push_back(k);
    // The order of the saved fields is checked and not just their presence, so adding, renaming or
    // moving a saved door field means changing this list as well.
    const std::vector<std::string> order = {"doorStatus", "isDoorOpen",
                                            "questID", "isShowHintActive", "isHadShowAd", "isCompleteQuest",
                                            "TimeActive", "isUsed", "doorAngle"};
    EXPECT_EQ(fields, order);

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", scene);
    a = Get<DoorController>("door_a");
    EXPECT_TRUE(a->isDoorOpen);
    // No frame has run since Enter, so the leaf must have been placed by the load itself and its
    // target already counts as reached.
    EXPECT_TRUE(a->isTargetAngleReached);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(T("door_a")->localEulerAngles().y, yawA), 0, 0.05f);
    EXPECT_FALSE(Get<engine::BoxCollider>("door_a/Leaf")->enabled());
    EXPECT_EQ(Get<DoorController>("door_b")->doorStatus, State::Lock);
    EXPECT_FALSE(Get<DoorController>("door_b")->isDoorOpen);
    // The power was cut before the save: the gate does not come back powered.
    EXPECT_FALSE(Get<DoorController>("gate")->isElectricDoor);
    h->RunFor(1);
    // A second is past the half-second delay. door_a carves because it is open, door_b because it
    // is locked.
    EXPECT_TRUE(Get<engine::NavMeshObstacle>("door_a/Leaf")->carving);
    EXPECT_TRUE(Get<engine::NavMeshObstacle>("door_b/Leaf")->carving);
}

TEST_F(DoorTest, AStoneDoorSlidesOnceUnlockedAndStopsOfferingItsUse) {
    StartDriver();
    // The stone slides along its local z towards targetOpen. While it is locked it stays at 0, and
    // UnlockDoor alone sets it moving, with no Use. The slab keeps the tag "Door" while the stone
    // is locked and is "Untagged" after the slide, so a search for that tag no longer finds it.
    Enter("GamePlay", R"({"name": "stone", "components": [{"type": "StoneDoor", "fields": {"IDDoor": 14, "doorStatus": 1,
        "targetOpen": 1.2, "speedStoneDoor": 2}}], "children": [{"name": "Slab", "tag": "Door"}]})");
    auto* stone = Get<Assets::Scripts::StoneDoor>("stone");
    h->RunFor(1);
    EXPECT_FLOAT_EQ(T("stone")->localPosition().z, 0);
    EXPECT_EQ(Harness::Find("stone/Slab")->tag, "Door");
    stone->UnlockDoor();
    h->RunFor(4);
    EXPECT_NEAR(T("stone")->localPosition().z, 1.2f, 0.01f);
    EXPECT_EQ(Harness::Find("stone/Slab")->tag, "Untagged");
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// A door built without references (as a template may build it): its first child is the leaf,
// its closed pose is its front.
TEST_F(SaveFixture, ADoorWithoutReferencesFindsItsLeafAndItsFront) {
    StartDriver();
    // Turned by 90 degrees, the door faces +x, so the objects at x 1.5 and -1.5 stand on its front
    // and its back. The sideUnlock of 1 is Front.
    Enter("GamePlay", R"({"name": "door_plain", "transform": {"rotation": [0, 90, 0]},
        "components": [{"type": "DoorController", "fields": {"doorStatus": 1, "sideUnlock": 1}}],
        "children": [{"name": "Leaf", "transform": {"position": [-0.48, 1.05, 0]}, "components": [
            {"type": "BoxCollider", "fields": {"size": [0.96, 2.1, 0.06]}}, {"type": "NavMeshObstacle"}]}]},
        {"name": "behind", "transform": {"position": [-1.5, 1, -0.48]}},
        {"name": "front", "transform": {"position": [1.5, 1, -0.48]}})");
    auto* door = Get<Assets::Scripts::DoorController>("door_plain");
    EXPECT_EQ(door->DoorModel(), Harness::Find("door_plain/Leaf"));
    // The obstacle on the leaf is picked up as well, though no field of the door names it.
    EXPECT_NE(door->navMeshModel.Get(), nullptr);
    // The refusal is tried first, because the door is unlocked once the front has opened it.
    door->Use(nullptr, nullptr, T("behind"));
    EXPECT_FALSE(door->isDoorOpen);
    door->Use(nullptr, nullptr, T("front"));
    EXPECT_TRUE(door->isDoorOpen);
    EXPECT_FALSE(Get<engine::BoxCollider>("door_plain/Leaf")->enabled());
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// Scene files may name the states as the level design does; anything else is a load error.
TEST(DoorFields, StatesAndSidesReadAsNumbersOrNames) {
    // A harness of its own, with no driver and no save, is enough to check how fields are read.
    Harness h;
    h.LoadSceneText("Doors", R"({"objects": [
        {"name": "a", "components": [{"type": "DoorController", "fields": {"doorStatus": "Lock", "sideUnlock": "Behind"}}]},
        {"name": "b", "components": [{"type": "DoorController", "fields": {"doorStatus": 1, "sideUnlock": 1}}]}]})");
    auto* a = Get<Assets::Scripts::DoorController>("a");
    auto* b = Get<Assets::Scripts::DoorController>("b");
    EXPECT_EQ(a->doorStatus, DoorController::DoorState::Lock);
    EXPECT_EQ(a->sideUnlock, DoorController::SideUnLock::Behind);
    EXPECT_EQ(b->doorStatus, DoorController::DoorState::Lock);
    EXPECT_EQ(b->sideUnlock, DoorController::SideUnLock::Front);
    // "Locked" is not the state's name, which is "Lock", and 3 lies past the last side, Behind,
    // which is 2.
    for (const char* bad : {R"("doorStatus": "Locked")", R"("sideUnlock": 3)"}) {
        std::vector<std::string> errors;
        h.LoadSceneText("Bad", std::string(R"({"objects": [{"name": "c", "components": [{"type": "DoorController", "fields": {)") +
                                   bad + "}}]}]}",
                        &errors);
        ASSERT_EQ(errors.size(), 1u) << bad;
        // bad[0] is the opening quote, so bad[1] is the first letter of the field name, and the
        // error has to name that field.
        EXPECT_NE(errors[0].find(bad[1] == 'd' ? "doorStatus" : "sideUnlock"), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace wmtest

namespace wmtest {
namespace {

// A door with only its own collider still tells the boss's navigation about an open leaf.
TEST_F(SaveFixture, ADoorWithoutAnObstacleCarvesWithItsOwnCollider) {
    StartDriver();
    Enter("GamePlay", R"({"name": "door_bare", "components": [{"type": "BoxCollider", "fields": {"size": [0.05, 2.1, 0.9],
        "center": [0, 1.05, -0.45]}}, {"type": "DoorController"}], "children": [{"name": "Model"}]})");
    auto* door = Get<Assets::Scripts::DoorController>("door_bare");
    // The scene text holds no NavMeshObstacle, so the door must have provided one from its box
    // collider. The thin side comes out as 0.4 where the collider has 0.05, while the 0.9 of the
    // width is kept.
    ASSERT_NE(door->navMeshModel.Get(), nullptr);
    EXPECT_FLOAT_EQ(door->navMeshModel->size.x, 0.4f);
    EXPECT_FLOAT_EQ(door->navMeshModel->size.z, 0.9f);
    // An unlocked door opens even when no user is passed, and 0.6 s is just past the carving
    // delay.
    door->Use(nullptr, nullptr, nullptr);
    h->RunFor(0.6f);
    EXPECT_TRUE(door->navMeshModel->carving);
}

}  // namespace
}  // namespace wmtest
