// Ways through the built house that only a use opens: the attic ladder from above, and the
// power box behind its locked cover.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"
#include "game/world/CabinetMulti.h"
#include "game/world/Chest.h"
#include "game/world/ItemLockBase.h"
#include "game/world/DoorController.h"
#include "game/world/puzzles/house/WoodStair.h"
#include "scenes/PlaySceneSupport.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::DoorController;
using Assets::Scripts::PlayerController;
using Assets::Scripts::WoodStair;
using engine::Vector3;
using wmtest::Harness;

// The built house with its story triggers quiet and the player in it.
class HouseWays : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("GamePlay");
        h.Step(2);
        wmtest::QuietStoryTriggers();
        p = PlayerController::Instance();
        ASSERT_TRUE(p);
    }
    Harness h;
    PlayerController* p = nullptr;
};

// Turns the view onto a point and lets the look settle.
void LookAt(Harness& h, PlayerController* p, const Vector3& point) {
    for (int i = 0; i < 3; ++i) {
        const Vector3 d = point - p->cameraMain->position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        p->yRot = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
        p->xRot = std::atan2(d.y, flat) * engine::Mathf::Rad2Deg;
        h.Step(10);
    }
}

// Up in the attic the only way out is the mended ladder: standing at its top, the player
// looks down at it, uses it and climbs down to the corridor.
TEST_F(HouseWays, TheMendedAtticLadderIsUsedFromAboveAndClimbedDown) {
    engine::GameObject* stairObj = Harness::Find("Objects/stair_attic");
    ASSERT_TRUE(stairObj);
    auto* stair = stairObj->GetComponent<WoodStair>();
    ASSERT_TRUE(stair && stair->finishPositionUp && stair->finishPositionDown);
    stair->isComplete = true;
    p->TelePort(stair->finishPositionUp->position());
    h.Step(10);
    engine::GameObject* grip = stairObj->FindChild("Grip");
    ASSERT_TRUE(grip) << "the ladder has something to look at above the attic floor";
    LookAt(h, p, grip->transform()->position());
    ASSERT_TRUE(p->hit.any);
    EXPECT_EQ(p->hit.object.Get(), stairObj) << "the look ray finds the stair from the attic";
    p->UseItem();
    h.Step(5);
    EXPECT_EQ(p->movermentState, PlayerController::MovementState::Ladder);
    engine::Input::SetJoystick({0, -1});
    h.RunFor(6.0f);
    engine::Input::SetJoystick({0, 0});
    h.RunFor(1.0f);
    EXPECT_EQ(p->movermentState, PlayerController::MovementState::Normal);
    EXPECT_LT(Vector3::Distance(p->transform()->position(), stair->finishPositionDown->position()), 0.3f)
        << "off the ladder in the corridor below";
}

// The power box has no lever of its own: unlocking its cover with the small key cuts the
// iron gate's power, and the gate then opens with its own key.
TEST_F(HouseWays, UnlockingTheFuseboxCoverCutsTheIronGatesPower) {
    auto* cover = Harness::Find("Doors/door_fusebox_cover")->GetComponent<DoorController>();
    auto* gate = Harness::Find("Doors/gate_iron")->GetComponent<DoorController>();
    ASSERT_TRUE(cover && gate);
    ASSERT_TRUE(gate->isElectricDoor);
    engine::GameObject* key = Harness::Find("Objects/key_fusebox");
    ASSERT_TRUE(key);
    p->interactingObject.Reset(key);
    p->UseItem();
    ASSERT_EQ(p->itemCaring.Get(), key);
    p->interactingObject.Reset(cover->gameObject());
    p->UseItem();
    h.Step(2);
    EXPECT_TRUE(cover->isDoorOpen);
    EXPECT_FALSE(gate->isElectricDoor) << "the cover's unlock hands its key to the power box";
}


// Each built cabinet opens its drawers one at a time, in turn, with no error.
TEST_F(HouseWays, EachBuiltCabinetSlidesItsDrawersOutInTurn) {
    for (const char* name : {"Objects/cabinet_dining", "Objects/cabinet_sewing"}) {
        SCOPED_TRACE(name);
        engine::GameObject* cab = Harness::Find(name);
        ASSERT_TRUE(cab);
        auto* c = cab->GetComponent<Assets::Scripts::CabinetMulti>();
        ASSERT_TRUE(c);
        ASSERT_EQ(c->drawersList.size(), 3u);
        auto out = [&](int i) { return c->drawersList[static_cast<size_t>(i)]->transform()->localPosition().z; };
        const float shut = out(0);
        for (int open = 0; open < 3; ++open) {
            c->Use(nullptr, nullptr, nullptr);
            h.RunFor(1.0f);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out(i), shut + (i == open ? 0.35f : 0.0f), 0.02f) << "drawer " << i + 1 << " after use " << open + 1;
        }
    }
    EXPECT_EQ(h.log().CountErrors(), 0);
}

// The study's chest, once its code is right, lifts its lid (it logged "no drawers" and stayed shut).
TEST_F(HouseWays, TheOpenedStudyChestLiftsItsLid) {
    auto* chest = Harness::Find("Objects/chest_study")->GetComponent<Assets::Scripts::Chest>();
    ASSERT_TRUE(chest);
    ASSERT_EQ(chest->drawersList.size(), 1u);
    engine::Transform* hinge = chest->drawersList[0]->transform();
    const engine::Vector3 shut = hinge->forward();
    chest->itemLock.Reset();  // as after the right code
    chest->Use(nullptr, nullptr, nullptr);
    h.RunFor(1.5f);
    EXPECT_GT(Vector3::Angle(hinge->forward(), shut), 80.0f) << "the lid swung";
    // The lid lies along the hinge's -z, from its back edge to its front one.
    EXPECT_GT((hinge->forward() * -1.0f).y, 0.5f) << "its front edge up, not into the chest";
    EXPECT_EQ(h.log().CountErrors(), 0);
}

// An open door is shut as it was opened: look at its leaf, Use. (The leaf's solid box is off
// while the door stands open; its grip is what the look ray finds.)
TEST_F(HouseWays, AnOpenDoorIsShutByLookingAtItsLeaf) {
    engine::GameObject* doorObj = Harness::Find("Doors/door_corridor");
    ASSERT_TRUE(doorObj);
    auto* door = doorObj->GetComponent<DoorController>();
    ASSERT_TRUE(door);
    ASSERT_EQ(door->doorStatus, DoorController::DoorState::Unlock);
    engine::GameObject* leaf = doorObj->FindChild("Model");
    ASSERT_TRUE(leaf);
    // The door's origin is its hinge at the jamb; the shut leaf runs along the door's own -x
    // across the doorway, and the way through runs along its z.
    const Vector3 middle = doorObj->transform()->position() - doorObj->transform()->right() * 0.49f + Vector3(0, 1.02f, 0);
    p->TelePort(middle + doorObj->transform()->forward() * 1.4f);
    h.Step(5);
    p->interactingObject.Reset(doorObj);
    p->UseItem();
    h.RunFor(2.0f);
    ASSERT_TRUE(door->isDoorOpen);
    // Where the swung leaf now is: the middle of its box.
    engine::GameObject* grip = leaf->FindChild("Grip");
    ASSERT_TRUE(grip);
    // The swung leaf lies edge-on along its jamb: aimed at twice, so the look has settled on it.
    LookAt(h, p, grip->GetComponent<engine::Collider>()->bounds().center);
    LookAt(h, p, grip->GetComponent<engine::Collider>()->bounds().center);
    ASSERT_TRUE(p->hit.any);
    EXPECT_EQ(p->hit.object.Get(), doorObj) << "the open leaf is looked at, not " << (p->hit.object ? p->hit.object->name : std::string("nothing")) << " from " << p->transform()->position().x << "," << p->transform()->position().z;
    p->UseItem();
    h.RunFor(2.0f);
    EXPECT_FALSE(door->isDoorOpen);
}

}  // namespace
