#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "game/player/PlayerController.h"
#include "game/world/DoorController.h"
#include "game/world/ElectricBoxControl.h"
#include "game/world/JumpScareDoor.h"
#include "support/Harness.h"
#include "support/RunGame.h"

namespace wmtest {
namespace {

using Assets::Scripts::DoorController;

void LoadLab(Harness& h) {
    std::ifstream in(engine::Content::Path("scenes/DoorLab.json"));
    std::stringstream text;
    text << in.rdbuf();
    h.LoadSceneText("DoorLab", text.str());
}

// The cover door's unlock hands its key to the power box, as the level design wires it.
TEST(DoorLab, TheFuseCoverUnlockCutsTheGatePower) {
    Harness h;
    LoadLab(h);
    h.Step(5);
    EXPECT_FALSE(h.log().ContainsError("")) << "the lab loads and starts without errors";
    auto* cover = Harness::Find("door_fusebox_cover")->GetComponent<DoorController>();
    auto* gate = Harness::Find("gate_electric")->GetComponent<DoorController>();
    auto* box = Harness::Find("power_box")->GetComponent<Assets::Scripts::ElectricBoxControl>();
    engine::Transform* player = Harness::Find("PLAYER")->transform();
    gate->Use(nullptr, nullptr, player);
    EXPECT_FALSE(gate->isDoorOpen);
    ASSERT_TRUE(gate->isElectricDoor);

    cover->Use(Harness::Find("table_lab/key_fusebox_lab"), nullptr, player);
    EXPECT_TRUE(cover->isDoorOpen);
    EXPECT_TRUE(box->isUnlock);
    EXPECT_FALSE(gate->isElectricDoor);
    h.Step(1);
    EXPECT_EQ(Harness::Find("table_lab/key_fusebox_lab"), nullptr);
    gate->Use(Harness::Find("table_lab/key_gate_lab"), nullptr, player);
    EXPECT_TRUE(gate->isDoorOpen);
}

// The player's own use: the key is taken, then the door takes it out of the hand and the list.
TEST(DoorLab, ThePlayersKeyLeavesTheHandAndTheListWhenItOpensItsDoor) {
    Harness h;
    LoadLab(h);
    h.Step(3);
    auto* player = Assets::Scripts::PlayerController::Instance();
    ASSERT_NE(player, nullptr);
    engine::GameObject* key = Harness::Find("table_lab/key_lab");
    player->interactingObject.Reset(key);
    player->UseItem();
    ASSERT_EQ(player->itemCaring.Get(), key);
    ASSERT_EQ(player->listItemCaring.size(), 1u);

    auto* door = Harness::Find("door_key")->GetComponent<DoorController>();
    player->interactingObject.Reset(door->gameObject());
    player->UseItem();
    EXPECT_EQ(door->doorStatus, DoorController::DoorState::Unlock);
    EXPECT_TRUE(door->isDoorOpen);
    EXPECT_FALSE(key->activeSelf());
    EXPECT_TRUE(player->listItemCaring.empty());
    EXPECT_EQ(player->itemCaring.Get(), nullptr);
    EXPECT_TRUE(door->isUsed);
}

// The boss's way through a closed door: her agent stops at the shut leaf, she uses the
// door, and once it is open she walks on through the doorway.
TEST(DoorLab, AnAgentStopsAtTheClosedDoorAndGoesThroughOnceItIsOpened) {
    Harness h;
    LoadLab(h);
    h.Step(3);
    engine::GameObject* boss = engine::GameObject::Create("boss_test");
    boss->transform()->SetPosition({0.2f, 0, 6});
    auto* agent = boss->AddComponent<engine::NavMeshAgent>();
    agent->speed = 2.5f;
    agent->radius = 0.3f;
    h.Step(1);
    ASSERT_TRUE(agent->SetDestination({0.2f, 0, -5}));
    for (int i = 0; i < 400 && !agent->isBlocked(); ++i) h.Step(1);
    auto* door = Harness::Find("door_boss")->GetComponent<DoorController>();
    ASSERT_TRUE(agent->isBlocked()) << "the closed door is in the way";
    EXPECT_EQ(agent->blockingObstacle(), door->navMeshModel.Get());
    EXPECT_GT(boss->transform()->position().z, 0.2f);

    door->Use(nullptr, nullptr, boss->transform());
    ASSERT_TRUE(door->isDoorOpen);
    for (int i = 0; i < 1500 && boss->transform()->position().z > -4.5f; ++i) h.Step(1);
    EXPECT_LT(boss->transform()->position().z, -4.5f) << "she went through";
    EXPECT_TRUE(door->navMeshModel->isCarved());
}

// The clips of the last voice started after each action.
TEST(DoorLab, DoorsSoundLockedOpenAndShutDrawersWhenTheyShutAndTheScareStings) {
    auto run = RunGameScript(MakeTestHome(), R"(wait 3
scene load DoorLab
step 2
call cabinet_lab#CabinetMulti.Use
step 1
audio dump
call cabinet_lab#CabinetMulti.Use
step 1
audio dump
wait 1
call door_key#DoorController.UseFrom PLAYER
step 1
audio dump
call door_boss#DoorController.UseFrom PLAYER
step 1
audio dump
wait 2
call door_boss#DoorController.UseFrom PLAYER
step 1
audio dump
call scare_figure#JumpScareHeat.JumpScare
step 1
audio dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.raw;
    std::vector<std::string> latest;
    for (const auto& r : run.replies)
        if (r.Has("sources")) {
            std::string clip;
            for (const auto& src : r["sources"].AsArray()) clip = src["clip"].AsString();
            latest.push_back(clip);
        }
    // A cabinet sounds only when a drawer shuts.
    const std::vector<std::string> expected = {"", "door_close", "door_locked", "door_open", "door_close",
                                               "jumpscare_sting_2"};
    EXPECT_EQ(latest, expected) << run.raw;
}

// The look ray finds the door, open or shut, but not while a scare keeps it out of reach.
TEST(DoorLab, ThePlayerAimsAtTheDoorItselfAndNotWhileItIsOutOfReach) {
    Harness h;
    LoadLab(h);
    h.Step(3);
    auto* player = Assets::Scripts::PlayerController::Instance();
    engine::GameObject* door = Harness::Find("door_plain");
    player->cameraMain->SetLocalEulerAngles({0, 0, 0});
    player->TelePort({-7.5f, 1.02f, -1.4f});
    h.Step(2);
    player->RaycastItem();
    ASSERT_TRUE(player->hit.any);
    EXPECT_EQ(player->hit.object.Get(), door);
    door->GetComponent<DoorController>()->Use(nullptr, nullptr, player->transform());
    h.RunFor(0.5f);
    player->transform()->SetEulerAngles({0, -19, 0});  // toward the middle of the open leaf
    h.Step(1);
    player->RaycastItem();
    EXPECT_EQ(player->hit.object.Get(), door) << "the open leaf can be aimed at to shut it";

    player->transform()->SetEulerAngles({0, 0, 0});
    h.RunFor(0.2f);
    Harness::Find("scare_door")->GetComponent<Assets::Scripts::JumpScareDoor>()->JumpScare();
    h.RunFor(6);
    player->RaycastItem();
    EXPECT_FALSE(player->hit.any && player->hit.object.Get() == door) << "slammed: out of reach";
    EXPECT_FALSE(door->GetComponent<DoorController>()->isDoorOpen);
}

double Yaw(const engine::Value& findReply) { return findReply["rotation"].AsArray()[1].AsDouble(); }

// Saved by one run of the game, continued by the next: every door, lock and container
// comes back from the file, the leaves already where they were.
TEST(DoorLab, AContinueInANewProcessRestoresDoorsLocksAndContainersFromTheFile) {
    const std::string home = MakeTestHome();
    auto first = RunGameScript(home, R"(wait 3
scene load DoorLab
step 2
call door_side#DoorController.UseFrom PLAYER
call door_boss#DoorController.UseFrom boss_spawn
call cabinet_lab#CabinetMulti.Use
call cabinet_lab#CabinetMulti.Use
call tube_lab#TubeControl.Use
call chest_lab/lock_code_lab/wheel_lab_1#LockPassWheel.Use
call chest_lab/lock_code_lab/wheel_lab_1#LockPassWheel.Use
wait 6
find door_side
find door_boss
call SaveLoadGameHandle#SaveLoadGameHandle.SaveGame
wait 1
)");
    ASSERT_EQ(first.exitCode, 0) << first.raw;
    const auto& r1 = first.replies;
    ASSERT_GE(r1.size(), 14u) << first.raw;
    const double sideYaw = Yaw(r1[11]), bossYaw = Yaw(r1[12]);
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(static_cast<float>(sideYaw), static_cast<float>(bossYaw))), 130)
        << "opened from opposite sides, the two leaves stand on opposite sides";

    auto second = RunGameScript(home, R"(wait 3
scene load DoorLab
call SaveLoadGameHandle#SaveLoadGameHandle.LoadSceneObjects
find door_side
find door_boss
get door_side#DoorController.isTargetAngleReached
get door_side#DoorController.doorStatus
get door_key#DoorController.doorStatus
get cabinet_lab#CabinetMulti.drawersActive
get tube_lab#TubeControl.isOpen
step 3
get chest_lab/lock_code_lab/wheel_lab_1#LockPassWheel.numberShown
get chest_lab/lock_code_lab#LockUsePass.isLock
get door_side#DoorController.isDoorOpen
)");
    ASSERT_EQ(second.exitCode, 0) << second.raw;
    const auto& r2 = second.replies;
    ASSERT_EQ(r2.size(), 14u) << second.raw;
    // No frame has run since the restore: the leaves did not swing there.
    EXPECT_NEAR(Yaw(r2[3]), sideYaw, 0.1);
    EXPECT_NEAR(Yaw(r2[4]), bossYaw, 0.1);
    EXPECT_TRUE(r2[5]["value"].AsBool());
    EXPECT_EQ(r2[6]["value"].AsInt(), 0);  // unlocked from its side
    EXPECT_EQ(r2[7]["value"].AsInt(), 1);
    EXPECT_EQ(r2[8]["value"].AsInt(), 2);
    EXPECT_TRUE(r2[9]["value"].AsBool());
    EXPECT_EQ(r2[11]["value"].AsInt(), 5);  // wheels are not saved: 5 again
    EXPECT_TRUE(r2[12]["value"].AsBool());
    EXPECT_TRUE(r2[13]["value"].AsBool());
}

}  // namespace
}  // namespace wmtest
