/*
 * Checks drawers, chests, wardrobes, locks, breakable glass, a hidden door and a valve in small
 * scenes written as JSON text. A test composes its scene from Cabinet and raw strings, enters it
 * through the fixture, calls Use on components, and lets frames run where an animation or a delay
 * has to play out. The continue tests save through the handle from StartDriver, then call Restart,
 * StartDriver, SetContinue and Enter in that order, and look their objects up again, as pointers
 * from the first run belong to the old scene. References have the form path#Component, so renaming
 * an object means changing every path through it.
 */
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/quests/QuestObject.h"
#include "game/world/BigWardrobe.h"
#include "game/world/CabinetMulti.h"
#include "game/world/Chest.h"
#include "game/world/DoorController.h"
#include "game/world/DoorHidden.h"
#include "game/world/GlassBreak.h"
#include "game/world/LockControl.h"
#include "game/world/LockPassWheel.h"
#include "game/world/LockUsePass.h"
#include "game/world/TheRope.h"
#include "game/world/TubeControl.h"

namespace wmtest {
namespace {

using namespace Assets::Scripts;

// A child object whose Animator runs the "Drawer" controller, the one OpenDrawers reads back. The
// name is pasted into the JSON as it is, so it must not hold quotes or backslashes.
std::string Drawer(const std::string& name) {
    return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"Animator\", \"fields\": {\"controller\": \"Drawer\"}}]}";
}

// Which drawer of the cabinet stands open after each frame of animation settles.
std::string OpenDrawers(const std::string& cabinet, int count) {
    std::string s;
    for (int i = 1; i <= count; ++i) {
        auto* a = Get<engine::Animator>(cabinet + "/D" + std::to_string(i));
        // One character per drawer, D1 first: "-O" means that D2 of two is open. Whatever state is
        // not "Opening" counts as shut, also that of a drawer that has not moved yet.
        s += a->GetCurrentAnimatorStateInfo().name == "Opening" ? "O" : "-";
    }
    return s;
}

// Builds a container with a box collider, a quest object of quest 17 and a component of the given
// type, whose drawersList points at the children D1 to Dn. With "cab" and 2 drawers the list reads
// "cab/D1#Animator", "cab/D2#Animator". Both fields and children are raw JSON and must not begin
// with a comma, as the separator is added here. The paths start at the container's own name, so it
// has to stand at the top of the scene and not inside another object.
std::string Cabinet(const std::string& name, int drawers, const std::string& type = "CabinetMulti",
                    const std::string& fields = "", const std::string& children = "") {
    std::string list, kids;
    for (int i = 1; i <= drawers; ++i) {
        list += std::string(i > 1 ? ", " : "") + "\"" + name + "/D" + std::to_string(i) + "#Animator\"";
        kids += std::string(i > 1 ? ", " : "") + Drawer("D" + std::to_string(i));
    }
    // With no drawers kids is still empty, and a comma in front of the extra children would make
    // the JSON invalid.
    if (!children.empty()) kids += (kids.empty() ? "" : ", ") + children;
    return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"BoxCollider\"}, {\"type\": \"QuestObject\", \"fields\": {\"questID\": 17}}, {\"type\": \"" +
           type + "\", \"fields\": {\"drawersList\": [" + list + "]" + (fields.empty() ? "" : ", " + fields) +
           "}}], \"children\": [" + kids + "]}";
}

class ContainerTest : public SaveFixture {
protected:
    // Drops the handle that StartDriver returns. A test that saves calls StartDriver and Enter
    // itself to keep it.
    void Build(const std::string& objects) {
        StartDriver();
        Enter("GamePlay", objects);
    }
};

// With two drawers each Use shuts the open one and opens the next, so the third call is back at
// D1. drawersActive counts from 1: after the fourth call D2 is open and it reads 2.
TEST_F(ContainerTest, OneDrawerIsOpenAtATimeAndTheCycleWrapsAround) {
    Build(Cabinet("cab", 2) + "," + Cabinet("empty", 0));
    auto* cab = Get<CabinetMulti>("cab");
    const char* expected[] = {"O-", "-O", "O-", "-O"};
    for (const char* want : expected) {
        cab->Use(nullptr, nullptr, nullptr);
        // The animators need frames to leave their old state, so the drawers are read a second
        // after the Use.
        h->RunFor(1);
        EXPECT_EQ(OpenDrawers("cab", 2), want);
    }
    EXPECT_EQ(cab->drawersActive, 2);
    // A cabinet with an empty list answers Use with a logged error, and the text of that error is
    // part of what is checked.
    Get<CabinetMulti>("empty")->Use(nullptr, nullptr, nullptr);
    EXPECT_TRUE(h->log().ContainsError("drawersList is null or not assign any drawers"));
}

// 3 wheels at 5,5,5; the code is read in wheel order.
TEST_F(ContainerTest, TheCodeLockOpensItsChestOnlyOnTheRightCode) {
    // The references run both ways: the lock knows its chest and its wheels, and each wheel knows
    // the lock. That is how a turned wheel can open the chest although the test calls nothing but
    // the wheel. The order of the lockPassWheel array decides which wheel gives which digit.
    const std::string lock = R"({"name": "lock", "components": [{"type": "LockUsePass", "fields": {"passsword": "407",
        "chestObj": "chest#Chest", "lockPassWheel": ["chest/lock/w1#LockPassWheel", "chest/lock/w2#LockPassWheel", "chest/lock/w3#LockPassWheel"]}}],
        "children": [{"name": "w1", "components": [{"type": "LockPassWheel", "fields": {"mLockUsePass": "chest/lock#LockUsePass"}}]},
                     {"name": "w2", "components": [{"type": "LockPassWheel", "fields": {"mLockUsePass": "chest/lock#LockUsePass"}}]},
                     {"name": "w3", "components": [{"type": "LockPassWheel", "fields": {"mLockUsePass": "chest/lock#LockUsePass"}}]}]})";
    // Body is the modelCollider and the chest itself carries mBoxCollider, so the two effects of
    // opening can be told apart below: one collider is disabled, the other object changes its
    // layer.
    Build(Cabinet("chest", 1, "Chest", R"("itemLock": "chest/lock#LockUsePass", "mBoxCollider": "chest#BoxCollider", "modelCollider": "chest/Body#BoxCollider")",
                  lock + R"(, {"name": "Body", "components": [{"type": "BoxCollider"}]})"));
    h->Step(1);
    auto* pass = Get<LockUsePass>("chest/lock");
    auto* chest = Get<Chest>("chest");
    auto* w1 = Get<LockPassWheel>("chest/lock/w1");
    auto* w2 = Get<LockPassWheel>("chest/lock/w2");
    auto* w3 = Get<LockPassWheel>("chest/lock/w3");
    EXPECT_EQ(pass->CurrentCode(), "555");

    chest->Use(nullptr, nullptr, nullptr);  // locked: refuses
    EXPECT_EQ(chest->drawersActive, 0);
    EXPECT_FALSE(chest->isUnLock);

    // A turn counts down by one, 5 to 4, and rotates the wheel by 36 degrees, a tenth of a circle
    // for each of the ten digits. The 4 is already right for w1, but "455" is not "407" and the
    // lock stays shut. isFirst turns false with this first turn.
    w1->Use(nullptr, nullptr, nullptr);
    EXPECT_EQ(pass->CurrentCode(), "455");
    EXPECT_FALSE(pass->isFirst);
    const float turned = w1->transform()->localEulerAngles().x;
    EXPECT_NEAR(turned, 36, 0.01f);
    w1->Use(nullptr, nullptr, nullptr);  // 3: past the code
    for (int i = 0; i < 9; ++i) w1->Use(nullptr, nullptr, nullptr);  // 3 → 2 1 0 9 8 7 6 5 4
    EXPECT_EQ(w1->numberShown, 4);
    for (int i = 0; i < 5; ++i) w2->Use(nullptr, nullptr, nullptr);  // 5 → 0
    // The wheels now show 4, 0 and 5: two right digits out of three do not open the lock.
    EXPECT_TRUE(pass->IsLock());
    // The eighth turn brings up the 7 and completes the code. The lock opens within that call;
    // there is no separate step to confirm the code.
    for (int i = 0; i < 8; ++i) w3->Use(nullptr, nullptr, nullptr);  // 5 → 7 through 0 and 9
    EXPECT_EQ(pass->CurrentCode(), "407");
    EXPECT_FALSE(pass->IsLock());
    // Opening reaches beyond the lock: its object goes inactive, and the chest opens its first
    // drawer without a Use of its own. The chest's box is disabled and Body moves to the layer
    // that rays skip by default, so neither stands between the look ray and the contents.
    EXPECT_FALSE(Harness::Find("chest/lock")->activeSelf());
    EXPECT_TRUE(chest->isUnLock);
    EXPECT_EQ(chest->drawersActive, 1);
    EXPECT_FALSE(Get<engine::BoxCollider>("chest")->enabled());
    EXPECT_EQ(Harness::Find("chest/Body")->layer, engine::LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_TRUE(Get<QuestObject>("chest")->isUsed);
}

// After a continue the chest is open but shut, its ray collider back and its lock gone;
// a lock that was still shut shows 5 on every wheel again.
TEST_F(ContainerTest, AContinueKeepsTheChestUnlockedWithItsDrawersShutAndWheelsBackAtFive) {
    // Both runs enter the same text, so whatever differs from the scene's own values after the
    // continue comes from the save.
    auto scene = [] {
        return Cabinet("chest", 1, "Chest", R"("itemLock": "chest/lock#LockUsePass", "mBoxCollider": "chest#BoxCollider")",
                       R"({"name": "lock", "components": [{"type": "LockUsePass", "fields": {"passsword": "4", "chestObj": "chest#Chest",
                           "lockPassWheel": ["chest/lock/w#LockPassWheel"]}}],
                           "children": [{"name": "w", "components": [{"type": "LockPassWheel", "fields": {"mLockUsePass": "chest/lock#LockUsePass"}}]}]})") +
               "," +
               R"({"name": "lock2", "components": [{"type": "LockUsePass", "fields": {"passsword": "0", "lockPassWheel": ["lock2/w#LockPassWheel"]}}],
                  "children": [{"name": "w", "components": [{"type": "LockPassWheel", "fields": {"mLockUsePass": "lock2#LockUsePass"}}]}]})";
    };
    auto* handle = StartDriver();
    Enter("GamePlay", scene());
    h->Step(1);
    // One turn, 5 to 4, is the whole code of the chest's lock. Two turns leave lock2 at 3, short
    // of its 0.
    Get<LockPassWheel>("chest/lock/w")->Use(nullptr, nullptr, nullptr);
    Get<LockPassWheel>("lock2/w")->Use(nullptr, nullptr, nullptr);
    Get<LockPassWheel>("lock2/w")->Use(nullptr, nullptr, nullptr);
    ASSERT_TRUE(Get<Chest>("chest")->isUnLock);
    handle->SaveGame();
    // Records are filed under the name of the scene given to Enter, then under a key for each
    // object.
    EXPECT_TRUE(engine::Value::Parse(ReadSave())["GamePlay"].Has("ItemLockBaselock"));

    Restart();
    StartDriver();
    // The flag has to be set before Enter, so that it is in place when the scene's objects load.
    SetContinue(true);
    Enter("GamePlay", scene());
    h->Step(2);
    auto* chest = Get<Chest>("chest");
    // Unlocked and open are separate states: the restored chest has isUnLock set while no drawer
    // is active.
    EXPECT_TRUE(chest->isUnLock);
    EXPECT_TRUE(Get<engine::BoxCollider>("chest")->enabled());
    EXPECT_EQ(chest->drawersActive, 0);
    EXPECT_FALSE(Harness::Find("chest/lock")->activeSelf());
    // The wheel stood at 3 when the game was saved. The digit is not restored, so the code has to
    // be dialled from the start.
    EXPECT_EQ(Get<LockPassWheel>("lock2/w")->numberShown, 5);
    EXPECT_TRUE(Get<LockUsePass>("lock2")->IsLock());
}

// The first wheel turn unlocks the chest's hint; opening the chest marks the first object of
// quest 17 (the clipping, before the chest in the hierarchy) used.
TEST_F(ContainerTest, TheCodeChestTellsTheHintManager) {
    // Cabinet gives each container quest 17, so the clipping has to carry the same number to be
    // reached through the chest.
    Build(R"({"name": "hints", "components": [{"type": "HintManager"}]},
             {"name": "clipping", "components": [{"type": "QuestObject", "fields": {"questID": 17}}]},)" +
          Cabinet("chest", 1, "Chest", R"("itemLock": "chest/lock#LockUsePass")",
                  R"({"name": "lock", "components": [{"type": "LockUsePass", "fields": {"passsword": "3", "chestObj": "chest#Chest",
                      "lockPassWheel": ["chest/lock/w#LockPassWheel"]}}],
                      "children": [{"name": "w", "components": [{"type": "LockPassWheel", "fields": {"mLockUsePass": "chest/lock#LockUsePass"}}]}]})"));
    h->Step(1);
    auto* clipping = Get<QuestObject>("clipping");
    auto* wheel = Get<LockPassWheel>("chest/lock/w");
    // From 5 to 4, a wrong digit: the hint is unlocked although the chest stays shut.
    wheel->Use(nullptr, nullptr, nullptr);
    EXPECT_TRUE(clipping->isShowHintActive) << "the hint of quest 17 is unlocked at the first turn";
    EXPECT_FALSE(clipping->isUsed);
    wheel->Use(nullptr, nullptr, nullptr);  // 3: the code
    EXPECT_TRUE(Get<Chest>("chest")->isUnLock);
    // Nothing used the clipping itself. It is marked through the quest number it shares with the
    // chest.
    EXPECT_TRUE(clipping->isUsed);
}

// The rope is the wardrobe's itemLock and compares what is held with itemNameRequire, so the knife
// fails and the shears pass. The code lock opens its chest by itself, while here the wardrobe is
// used once more after the cut before a drawer is expected to be open.
TEST_F(ContainerTest, TheRopeNeedsItsBladeAndThenTheWardrobeOpens) {
    Build(Cabinet("wardrobe", 2, "BigWardrobe", R"("itemLock": "wardrobe/rope#TheRope")",
                  R"({"name": "rope", "components": [{"type": "QuestObject", "fields": {"questID": 16}},
                      {"type": "TheRope", "fields": {"itemNameRequire": "shears"}}]})") +
          R"(, {"name": "knife"}, {"name": "shears", "components": [{"type": "QuestObject", "fields": {"questID": 16}}]})");
    auto* wardrobe = Get<BigWardrobe>("wardrobe");
    auto* rope = Get<TheRope>("wardrobe/rope");
    wardrobe->Use(nullptr, nullptr, nullptr);
    rope->Use(Harness::Find("knife"), nullptr, nullptr);
    EXPECT_TRUE(rope->IsLock());
    EXPECT_EQ(wardrobe->drawersActive, 0);

    rope->Use(Harness::Find("shears"), nullptr, nullptr);
    EXPECT_FALSE(rope->IsLock());
    EXPECT_FALSE(Harness::Find("wardrobe/rope")->activeSelf());
    // Rope and shears both carry quest 16, and the cut marks both of them, not just the first
    // object of the quest.
    EXPECT_TRUE(Get<QuestObject>("wardrobe/rope")->isUsed);
    EXPECT_TRUE(Get<QuestObject>("shears")->isUsed);
    EXPECT_TRUE(Harness::Find("shears")->activeSelf());  // the blade stays in hand
    wardrobe->Use(nullptr, nullptr, nullptr);
    EXPECT_EQ(wardrobe->drawersActive, 1);
    EXPECT_FALSE(Get<engine::BoxCollider>("wardrobe")->enabled());
}

// Opened before the save, the wardrobe is open after a continue: its box no longer hides what
// it holds from the look ray.
TEST_F(ContainerTest, AContinueLeavesAnOpenedWardrobeOpen) {
    // No itemLock is given, so the first Use already opens the wardrobe.
    const std::string scene = Cabinet("wardrobe", 2, "BigWardrobe");
    auto* handle = StartDriver();
    Enter("GamePlay", scene);
    h->Step(1);
    Get<BigWardrobe>("wardrobe")->Use(nullptr, nullptr, nullptr);
    ASSERT_FALSE(Get<engine::BoxCollider>("wardrobe")->enabled());
    handle->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", scene);
    h->Step(2);
    // The chest comes back with its drawers shut and its box enabled; the wardrobe keeps its first
    // drawer active and its box off.
    EXPECT_EQ(Get<BigWardrobe>("wardrobe")->drawersActive, 1);
    EXPECT_FALSE(Get<engine::BoxCollider>("wardrobe")->enabled());
}

TEST_F(ContainerTest, TheHammerBreaksTheGlassTheShardsFallAndItStopsBlocking) {
    // The shard is kinematic, so it hangs in place until the glass breaks, and the doll is
    // inactive until then.
    Build(R"({"name": "glass_box_doll", "components": [{"type": "BoxCollider"}, {"type": "QuestObject", "fields": {"questID": 11}},
                {"type": "GlassBreak", "fields": {"ObjectSpawn": "doll"}}],
              "children": [{"name": "Shard", "components": [{"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.01]}},
                                                            {"type": "Rigidbody", "fields": {"isKinematic": true}}]}]},
             {"name": "doll", "active": false},
             {"name": "stick", "components": [{"type": "StickItem"}]},
             {"name": "hammer", "components": [{"type": "HammerItem", "fields": {"questID": 10}}]})");
    h->Step(1);
    auto* glass = Get<GlassBreak>("glass_box_doll");
    // Neither another item nor empty hands break the glass, and its collider goes on blocking.
    glass->Use(Harness::Find("stick"), nullptr, nullptr);
    glass->Use(nullptr, nullptr, nullptr);
    EXPECT_FALSE(glass->isBreaked);
    EXPECT_TRUE(Get<engine::BoxCollider>("glass_box_doll")->enabled());

    glass->Use(Harness::Find("hammer"), nullptr, nullptr);
    // All of this has happened by the time Use returns, with no frame in between; only the removal
    // of the glass object is delayed.
    EXPECT_TRUE(glass->isBreaked);
    EXPECT_TRUE(Harness::Find("doll")->activeSelf());
    EXPECT_FALSE(Get<engine::BoxCollider>("glass_box_doll")->enabled());
    EXPECT_FALSE(Get<engine::Rigidbody>("glass_box_doll/Shard")->isKinematic);
    EXPECT_TRUE(Get<QuestObject>("glass_box_doll")->isUsed);
    EXPECT_TRUE(Get<QuestObject>("hammer")->isUsed);
    // The glass object has to be there at 1.5 s and gone by 2.5 s, which leaves the exact delay
    // open between the two.
    h->RunFor(1.5f);
    EXPECT_TRUE(Harness::Find("glass_box_doll")->activeSelf());  // the shards are still falling
    h->RunFor(1);
    EXPECT_FALSE(Harness::Find("glass_box_doll")->activeSelf());
}

TEST_F(ContainerTest, AContinuedGameWithoutARecordOfTheGlassCountsItBroken) {
    auto* handle = StartDriver();
    // The saved scene holds no object called "glass", so the later load finds no record for it. It
    // then takes the broken state: the glass goes inactive and the key it would have released is
    // switched on, which keeps the key within reach.
    Enter("GamePlay", R"({"name": "other", "components": [{"type": "TubeControl"}]})");
    handle->SaveGame();
    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", R"({"name": "glass", "components": [{"type": "GlassBreak", "fields": {"ObjectSpawn": "key"}}]}, {"name": "key", "active": false})");
    h->Step(1);
    EXPECT_TRUE(Get<GlassBreak>("glass")->isBreaked);
    EXPECT_FALSE(Harness::Find("glass")->activeSelf());
    EXPECT_TRUE(Harness::Find("key")->activeSelf());
}

TEST_F(ContainerTest, ThePadlockTakesItsKeyAndUnlocksItsDoor) {
    // A doorStatus of 1 is Lock. The padlock finds its door through doorToOpen, and the right key
    // both unlocks and opens that door in one call on the padlock.
    Build(DoorJson("door_cellar", 0, "\"doorStatus\": 1") + R"(,
          {"name": "padlock", "components": [{"type": "QuestObject", "fields": {"questID": 28}},
              {"type": "LockControl", "fields": {"requireKeyName": "key_blood", "doorToOpen": "door_cellar#DoorController"}}]},
          {"name": "key_other"}, {"name": "key_blood", "components": [{"type": "KeyItem", "fields": {"questID": 28}}],
              "children": [{"name": "Model"}]})");
    auto* padlock = Get<LockControl>("padlock");
    auto* door = Get<DoorController>("door_cellar");
    padlock->Use(Harness::Find("key_other"), nullptr, nullptr);
    padlock->Use(nullptr, nullptr, nullptr);
    EXPECT_TRUE(padlock->isLock);
    EXPECT_EQ(door->doorStatus, DoorController::DoorState::Lock);

    padlock->Use(Harness::Find("key_blood"), T("padlock"), nullptr);
    EXPECT_FALSE(padlock->isLock);
    EXPECT_EQ(door->doorStatus, DoorController::DoorState::Unlock);
    EXPECT_TRUE(door->isDoorOpen);
    // The key is switched off once used, while the shears that cut the rope stay active.
    EXPECT_FALSE(Harness::Find("key_blood")->activeSelf());
    EXPECT_TRUE(Get<QuestObject>("padlock")->isUsed);
}

TEST_F(ContainerTest, TheHiddenDoorNeedsItsKnobThenOpensAndShutsAndKeepsItsFlag) {
    // Two objects differ only in case: door_hidden/Knob is the model on the door, inactive at
    // first, and knob is the loose item. Using the item swaps them, one going off as the other
    // comes on.
    const std::string scene = R"({"name": "door_hidden", "components": [{"type": "Animator", "fields": {"controller": "SwingDoor"}},
            {"type": "DoorHidden", "fields": {"anim": "door_hidden#Animator", "knobModel": "door_hidden/Knob"}}],
          "children": [{"name": "Knob", "active": false}]},
         {"name": "key"}, {"name": "knob", "components": [{"type": "KnobDoorHidden"}], "children": [{"name": "Model"}]})";
    auto* handle = StartDriver();
    Enter("GamePlay", scene);
    auto* hidden = Get<DoorHidden>("door_hidden");
    auto* anim = Get<engine::Animator>("door_hidden");
    // A wrong item leaves the door locked and its animator in "Closed".
    hidden->Use(Harness::Find("key"), nullptr, nullptr);
    h->RunFor(1);
    EXPECT_TRUE(hidden->isLock);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Closed");
    hidden->Use(Harness::Find("knob"), nullptr, nullptr);
    h->RunFor(1);
    EXPECT_FALSE(hidden->isLock);
    EXPECT_TRUE(Harness::Find("door_hidden/Knob")->activeSelf());
    EXPECT_FALSE(Harness::Find("knob")->activeSelf());
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Opening");
    // Once the door is unlocked, empty hands are enough, and the same call now shuts it.
    hidden->Use(nullptr, nullptr, nullptr);
    h->RunFor(1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo().name, "Closing");
    handle->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", scene);
    // Read straight after Enter with no frame run, so the flag and the knob model have to be
    // restored during the load.
    EXPECT_FALSE(Get<DoorHidden>("door_hidden")->isLock);
    EXPECT_TRUE(Harness::Find("door_hidden/Knob")->activeSelf());
}

TEST_F(ContainerTest, TheValveFlipsAndAContinueLeavesItWhereItWas) {
    const std::string scene = R"({"name": "tube", "components": [{"type": "Animator", "fields": {"controller": "Valve"}},
        {"type": "TubeControl", "fields": {"mAnim": "tube#Animator"}}]})";
    auto* handle = StartDriver();
    Enter("GamePlay", scene);
    auto* tube = Get<TubeControl>("tube");
    tube->Use(nullptr, nullptr, nullptr);
    EXPECT_TRUE(tube->isOpen);
    EXPECT_TRUE(Get<engine::Animator>("tube")->GetBool("IsOpen"));
    // Three uses in all, open, shut and open again, so the valve is saved open.
    tube->Use(nullptr, nullptr, nullptr);
    tube->Use(nullptr, nullptr, nullptr);
    // The turn gets two seconds to finish, so that openZ is the angle at rest and not one from
    // midway.
    h->RunFor(2);
    const float openZ = T("tube")->localEulerAngles().z;
    handle->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", scene);
    h->Step(1);
    EXPECT_TRUE(Get<TubeControl>("tube")->isOpen);
    // A single frame has run since the load, so the valve has to be placed at its angle and not
    // turned there again. DeltaAngle takes the shorter way round: 359.8 and 0.1 count as 0.3
    // apart, not 359.7.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(T("tube")->localEulerAngles().z, openZ), 0, 0.5f);
}

}  // namespace
}  // namespace wmtest
