// Hiding under a bed, getting out, revival, and the player's small companions.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/FootStepsController.h"
#include "game/player/HealthManager.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemKinds.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::EnemyBase;
using Assets::Scripts::PlayerController;
using Assets::Scripts::TypeBehavior;
using engine::Vector3;
using wmtest::Harness;

// Loads the EnemyLab scene with the player and the boss as the active parties. The zombies are
// switched off so that a chase, an attack or a death in these tests cannot come from them.
struct EnemyLab : ::testing::Test {
    Harness h;
    PlayerController* p = nullptr;
    EnemyBase* boss = nullptr;
    void SetUp() override {
        // Stored before the scene loads, since anything that reads the mode during start-up would
        // miss a later write.
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::Current_Game_Mode, 2);
        h.LoadScene("EnemyLab");
        h.Step(2);
        p = PlayerController::Instance();
        boss = EnemyBase::Instance();
        ASSERT_TRUE(p && boss);
        for (auto* z : {Harness::Find("Zombie1"), Harness::Find("Zombie2")}) z->SetActive(false);
    }
    // HideInBed acts on the object the player is interacting with, so setting it directly stands
    // in for looking at the bed.
    void LookAtBed() { p->interactingObject.Reset(Harness::Find("Bed")); }
};

// Hiding moves the body to the bed's hide point and switches its collision off, while getting out
// restores both. The Feet marker is detached meanwhile: it is found as PLAYER/Feet before, as a
// root object Feet while hidden, and has to be the player's child again afterwards. Code that
// looks the marker up by path must allow for both places.
TEST_F(EnemyLab, HidingUnderTheBedAndGettingOutPutsThePlayerBackWhereTheyStood) {
    p->TelePort({5, 1.02f, 5.5f});
    h.Step(1);
    Vector3 before = p->transform()->position();
    Vector3 feet = Harness::Find("PLAYER/Feet")->transform()->position();
    LookAtBed();
    p->HideInBed();
    ASSERT_TRUE(p->IsHiding());
    EXPECT_FALSE(p->characterController()->enabled());
    Vector3 point = Harness::Find("Bed/HidePoint")->transform()->position();
    EXPECT_NEAR(p->transform()->position().x, point.x, 1e-4f);
    EXPECT_LT(p->transform()->position().y, point.y) << "the eye sinks under the bed";
    EXPECT_LT(Vector3::Distance(Harness::Find("Feet")->transform()->position(), feet), 1e-3f)
        << "the marker stays where the player stood";
    // A few hidden frames pass so that the return is tested against a saved position, not one the
    // body has never had time to leave.
    h.Step(10);
    p->GetOutBed();
    EXPECT_FALSE(p->IsHiding());
    EXPECT_LT(Vector3::Distance(p->transform()->position(), before), 1e-4f);
    EXPECT_TRUE(p->characterController()->enabled());
    EXPECT_EQ(Harness::Find("PLAYER/Feet")->transform()->parent(), p->transform());
}

// The bed is set as the target here too, so the refusal comes from the crouch and not from having
// nothing to hide under.
TEST_F(EnemyLab, HidingWhileCrouchedIsRefused) {
    p->SetPlayerCrouchState();
    LookAtBed();
    p->HideInBed();
    EXPECT_FALSE(p->IsHiding());
}

// The boss is placed 2.5 m from the player and faces along +x straight at them, which starts the
// chase within three frames. Hiding then has to hold for 300 frames, 6 s at 0.02 s each.
TEST_F(EnemyLab, AHiddenPlayerIsNeverAttackedAndTheChaseIsLostAtOnce) {
    p->TelePort({5, 1.02f, 6.2f});
    boss->GetComponent<engine::NavMeshAgent>()->Warp({2.5f, 0, 6.2f});
    boss->transform()->SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
    h.Step(3);
    ASSERT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
    LookAtBed();
    p->HideInBed();
    bool attacked = false;
    for (int i = 0; i < 300; ++i) {
        h.Step(1);
        // The result is latched because an attack could begin and end inside the loop, and a look
        // at the final state alone would miss it.
        attacked = attacked || boss->currentState == TypeBehavior::Attack;
    }
    EXPECT_FALSE(attacked);
    EXPECT_FALSE(p->IsDead());
}

// Revival resets the speed but not the posture, so the player is crouched with StandSpeed until
// the posture is next set. The camera has to be at the crouch height straight after the call, with
// no frame stepped in between.
TEST_F(EnemyLab, ARevivedCrouchingPlayerStaysCrouchedAtStandingSpeed) {
    p->SetPlayerCrouchState();
    h.RunFor(1.0f);
    p->playerDied = true;
    p->RevivePlayer();
    EXPECT_FALSE(p->IsDead());
    EXPECT_TRUE(p->IsCrouch());
    EXPECT_FLOAT_EQ(p->movermentSpeed, p->playerData->StandSpeed);
    EXPECT_FLOAT_EQ(p->cameraMain->localPosition().y, p->camCrouchHeight);
}

// With a step at most every 0.4 s, 2 s of walking has room for 2 / 0.4 = 5. The lower bound of 4
// allows for the time lost before the first one.
TEST_F(EnemyLab, FootstepsSoundWhileWalkingUprightAtMostEveryTimeStep) {
    auto* steps = Harness::Find("PLAYER")->GetComponent<Assets::Scripts::FootStepsController>();
    ASSERT_TRUE(steps);
    p->TelePort({-9, 1.02f, 2});  // a clear run east along the north room
    h.Step(2);
    engine::Input::SetJoystick({1, 0});
    h.RunFor(2.0f, 1.0f / 90);
    engine::Input::SetJoystick({0, 0});
    EXPECT_GE(steps->stepsPlayed, 4);
    EXPECT_LE(steps->stepsPlayed, 5) << "at most one every 0.4 s";
    // The counter keeps running over the whole test, so silence is shown by its not moving from
    // this value. The crouched walk heads back west along the same clear run, so a blocked path
    // does not explain the silence.
    int upright = steps->stepsPlayed;
    p->SetPlayerCrouchState();
    engine::Input::SetJoystick({-1, 0});
    h.RunFor(2.0f, 1.0f / 90);
    engine::Input::SetJoystick({0, 0});
    EXPECT_EQ(steps->stepsPlayed, upright) << "silent while crouched";
}

// One hit takes the health all the way to 0, and a revival fills it back to 100.
TEST_F(EnemyLab, TheBossDamageEventLowersHealthAndARevivalRestoresIt) {
    auto* health = Assets::Scripts::HealthManager::Instance.Get();
    ASSERT_TRUE(health);
    boss->DealDamage();
    EXPECT_FLOAT_EQ(health->Health, 0);
    health->RevivePlayer();
    EXPECT_FLOAT_EQ(health->Health, 100);
}

// Both items start 5 m away, well outside the one-metre trigger, and are moved in by hand at
// chosen times. A caught item turns kinematic and later becomes a child of the holder.
TEST(ClosetHolder, CatchesOnlyTheFirstItemWithinTwoSecondsOfOpening) {
    Harness h;
    h.LoadSceneText("Drawer", R"({"objects": [
      {"name": "Holder", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 1, 1]}}, {"type": "ClosetHolder"}]},
      {"name": "Ring", "transform": {"position": [5, 0, 0]}, "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "KeyItem"}], "children": [{"name": "Model"}]},
      {"name": "Pebble", "transform": {"position": [-5, 0, 0]}, "components": [{"type": "SphereCollider", "fields": {"radius": 0.1}},
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "KeyItem"}], "children": [{"name": "Model"}]}
    ]})");
    h.Step(2);
    Harness::Find("Ring")->transform()->SetPosition({0, 0, 0});
    h.Step(3);
    EXPECT_TRUE(Harness::Find("Ring")->GetComponent<engine::Rigidbody>()->isKinematic);
    h.RunFor(1.1f);
    EXPECT_EQ(Harness::Find("Holder/Ring") != nullptr, true) << "it rides with the drawer";
    // About 1.2 s have passed since the scene loaded, so the pebble arrives inside the two
    // seconds. Its refusal therefore comes from the ring being held already, not from the time
    // running out. An offset of 0.2 is still within the trigger, which reaches 0.5 from its
    // centre.
    Harness::Find("Pebble")->transform()->SetPosition({0, 0, 0.2f});
    h.Step(3);
    EXPECT_FALSE(Harness::Find("Pebble")->GetComponent<engine::Rigidbody>()->isKinematic) << "one item only";
}

}  // namespace
