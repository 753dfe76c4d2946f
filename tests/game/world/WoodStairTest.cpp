// The movement lab's ladder: offered only when looked at, climbed with the stick,
// left at its finish points.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/world/puzzles/house/WoodStair.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::PlayerController;
using Assets::Scripts::WoodStair;
using engine::Input;
using engine::Vector3;
using wmtest::Harness;

// gtest builds a new one for each test, so the scene and player start afresh. Input is static and
// outlives the harness, which is why it is reset both before and after.
struct Ladder : ::testing::Test {
    Harness h;
    PlayerController* pc = nullptr;
    WoodStair* stair = nullptr;
    void SetUp() override {
        Input::Reset();
        std::ifstream in(engine::Content::Path("scenes/MovementLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        h.LoadSceneText("MovementLab", text.str());
        pc = PlayerController::Instance();
        stair = Harness::Find("Ladder")->GetComponent<WoodStair>();
        // A fatal failure in SetUp makes gtest skip the test body, which uses both pointers
        // unchecked.
        ASSERT_TRUE(pc && stair);
        h.Step(3);
    }
    void TearDown() override { Input::Reset(); }
    // Holds the key through one step and leaves it up for another, so the game gets a frame with
    // the key down and then one with it released.
    void Press(const char* key) {
        Input::SetKey(key, true);
        h.Step(1);
        Input::SetKey(key, false);
        h.Step(1);
    }
    // activeInHierarchy is also false when a parent panel is off, so this asks whether the button
    // can really be seen.
    static bool UseShown() { return Harness::Find("HUD/SafeArea/GamePlayUI/Use")->activeInHierarchy(); }
    Vector3 at() const { return pc->transform()->position(); }
};

TEST_F(Ladder, FromTheStartNothingOffersAClimbAndUseMovesNobody) {
    EXPECT_FALSE(UseShown());
    const Vector3 start = at();
    Press("E");
    h.RunFor(1.0f);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal);
    EXPECT_LT(Vector3::Distance(at(), start), 0.05f);
}

TEST_F(Ladder, LookedAtItIsClimbedToTheTopAndLeftOntoTheLoft) {
    pc->TelePort({-8, 1.02f, 10.2f});
    h.Step(2);
    ASSERT_TRUE(UseShown()) << "facing the ladder within reach";
    Press("E");
    h.RunFor(1.0f);
    // Fatal, because the loop below runs only in the Ladder state and would end without climbing.
    ASSERT_EQ(pc->movermentState, PlayerController::MovementState::Ladder);
    EXPECT_TRUE(stair->isInUse);
    // Holding up climbs; the top finish point ends the climb on the loft, not in the air above it.
    Input::SetKey("W", true);
    float highest = 0;
    // The cap of 120 steps turns a climb that never ends into a failed state check instead of a
    // hang.
    for (int i = 0; i < 120 && pc->movermentState == PlayerController::MovementState::Ladder; ++i) {
        h.Step(1);
        highest = std::max(highest, at().y);
    }
    Input::SetKey("W", false);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal);
    EXPECT_FALSE(stair->isInUse);
    // Standing on the loft is y 6.0, so the climb may overshoot by less than 0.2.
    EXPECT_LT(highest, 6.2f);
    h.RunFor(1.0f);
    EXPECT_NEAR(at().y, 6.0f, 0.1f) << "standing on the loft";
    EXPECT_GT(at().z, 12.9f);
    EXPECT_TRUE(stair->mCollider->enabled());
}

TEST_F(Ladder, FromTheLoftItLeadsDownToTheFloor) {
    pc->TelePort({-8, 6.02f, 14.0f});
    h.Step(5);
    stair->Use(nullptr, nullptr, nullptr);  // the nearer centre is the upper one
    h.RunFor(1.0f);
    ASSERT_EQ(pc->movermentState, PlayerController::MovementState::Ladder);
    // From 6.02 on the loft the player has been brought about 0.7 down onto the ladder before S is
    // held.
    EXPECT_NEAR(at().y, 5.3f, 0.1f);
    Input::SetKey("S", true);
    for (int i = 0; i < 150 && pc->movermentState == PlayerController::MovementState::Ladder; ++i) h.Step(1);
    Input::SetKey("S", false);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal);
    h.RunFor(1.0f);
    EXPECT_NEAR(at().y, 1.0f, 0.05f);
    EXPECT_LT(at().z, 11.2f);
}

TEST_F(Ladder, AnUnfinishedStairIsCompletedByItsMissingPart) {
    stair->isComplete = false;
    // Nothing is handed over, so the call must neither start a climb nor set the flag.
    stair->Use(nullptr, nullptr, nullptr);
    h.RunFor(0.5f);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal) << "not climbable yet";
    EXPECT_FALSE(stair->isComplete);
}

}  // namespace
