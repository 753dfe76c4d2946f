// The attic ladder of the built house: mended with its rungs, climbed up into the attic
// and down again with the stick, leaving at each end within the stair's finish range.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemBase.h"
#include "game/world/puzzles/house/WoodStair.h"
#include "support/Harness.h"

namespace wmtest {
namespace {

using Assets::Scripts::PlayerController;
using Assets::Scripts::WoodStair;

// Holds the stick until the climb ends (or time runs out); false when it never ended.
bool ClimbWith(Harness& h, PlayerController* pc, float stickY) {
    engine::Input::SetJoystick({0, stickY});
    bool left = false;
    for (int i = 0; i < 600 && !left; ++i) {
        h.Step(1);
        left = pc->movermentState == PlayerController::MovementState::Normal;
    }
    engine::Input::SetJoystick({0, 0});
    h.RunFor(1.5f);
    return left;
}

TEST(AtticLadder, TheMendedLadderIsClimbedUpIntoTheAtticAndDownAgain) {
    Harness h;
    h.LoadScene("GamePlay");
    h.Step(3);
    auto* pc = PlayerController::Instance();
    ASSERT_NE(pc, nullptr);
    auto* stair = Harness::Find("Objects/stair_attic")->GetComponent<WoodStair>();
    ASSERT_TRUE(stair && stair->centerDownPosition && stair->finishPositionUp) << "the built ladder's points";
    const float floor = stair->transform()->position().y;
    pc->TelePort(stair->finishPositionDown->position());
    h.Step(5);

    stair->Use(nullptr, nullptr, pc->transform());
    h.RunFor(1);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal) << "broken: no climb";
    auto* rungs = Harness::Find("Objects/stair_part")->GetComponent<Assets::Scripts::ItemBase>();
    rungs->Use(pc->itemCaring.Get(), pc->holdItemPoint.Get(), pc->transform());
    stair->Use(pc->itemCaring.Get(), pc->holdItemPoint.Get(), pc->transform());
    ASSERT_TRUE(stair->isComplete);

    stair->Use(nullptr, nullptr, pc->transform());
    h.RunFor(1.5f);
    ASSERT_EQ(pc->movermentState, PlayerController::MovementState::Ladder) << "on the ladder, not off it at once";
    ASSERT_TRUE(ClimbWith(h, pc, 1));
    EXPECT_GT(pc->transform()->position().y, floor + 3.0f) << "standing in the attic";
    EXPECT_FALSE(stair->isInUse);

    stair->Use(nullptr, nullptr, pc->transform());
    h.RunFor(1.5f);
    ASSERT_EQ(pc->movermentState, PlayerController::MovementState::Ladder);
    ASSERT_TRUE(ClimbWith(h, pc, -1));
    EXPECT_LT(pc->transform()->position().y, floor + 1.5f) << "back on the corridor floor";
}

}  // namespace
}  // namespace wmtest
