// The smaller house puzzles of the lab: the buck and its rabbit, the rug, the ladder
// left at its lower end first, and the girl who walks after the player.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/quests/QuestObject.h"
#include "game/world/LockedItem.h"
#include "game/world/puzzles/house/BuckControl.h"
#include "game/world/puzzles/house/Carpet.h"
#include "game/world/puzzles/house/LittleGirlControl.h"
#include "game/world/puzzles/house/WoodStair.h"
#include "PuzzleLabFixture.h"

namespace wmtest {
namespace {

using Assets::Scripts::BuckControl;
using Assets::Scripts::PlayerController;
using Assets::Scripts::WoodStair;

using House = PuzzleLab;

TEST_F(House, TheBoatHookFreesTheRabbitFromTheBuckOnce) {
    auto* buck = Get<BuckControl>("buck_trophy");
    const std::string caught = Term("InteractiveRabbit");
    ASSERT_FALSE(caught.empty());
    struct Case {
        const char* inHand;
        bool frees;
    } cases[] = {{nullptr, false}, {"lighter", false}, {"stick_hook", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inHand ? c.inHand : "empty hands");
        HideHelpText();
        if (c.inHand) Take(c.inHand);
        Use("buck_trophy");
        EXPECT_EQ(buck->isDisable, c.frees);
        EXPECT_EQ(HelpText(), c.frees ? "" : caught);
    }
    EXPECT_EQ(buck->doll.Get(), nullptr);
    EXPECT_LT(engine::Vector3::Distance(Obj("rabbit_doll")->transform()->position(), Obj("stick_hook")->transform()->position()),
              1e-3f)
        << "the rabbit comes down on the hook";
    EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("buck_trophy")->isUsed);
    EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("stick_hook")->isUsed);
    HideHelpText();
    Use("buck_trophy");
    EXPECT_EQ(HelpText(), "") << "nothing more to say once the rabbit is down";
    Take("rabbit_doll");
    EXPECT_EQ(Hand(), Obj("rabbit_doll"));
}

TEST_F(House, TheRugIsTakenAwayAndItsMedalCanBeTaken) {
    Use("carpet_nursery");
    EXPECT_TRUE(Get<Assets::Scripts::Carpet>("carpet_nursery")->isCollect);
    EXPECT_FALSE(Obj("carpet_nursery")->activeSelf());
    Take("medal_goat_1");
}

// With both finish points in range, the climb ends at the lower one.
TEST_F(House, ALadderWithBothEndsInReachIsLeftAtTheBottom) {
    auto* stair = Get<WoodStair>("stair_attic");
    Use("stair_attic");
    EXPECT_FALSE(stair->isComplete) << "bare hands do not mend it";
    TakeAndUse("stair_part", "stair_attic");
    ASSERT_TRUE(stair->isComplete);
    EXPECT_TRUE(Obj("stair_attic/Rungs")->activeSelf());
    stair->finishPointRange = 10;
    Use("stair_attic");
    h.RunFor(1.5f);
    EXPECT_EQ(pc->movermentState, PlayerController::MovementState::Normal);
    EXPECT_FALSE(stair->isInUse);
    EXPECT_LT(engine::Vector3::Distance(pc->transform()->position(), stair->finishPositionDown->position()), 0.3f);
}

// The girl walks towards the player wherever the floor leads, facing where she goes.
TEST_F(House, TheGirlWalksAfterThePlayerAndTurnsTowardThem) {
    // The lab's floor as a navigation mesh (the dark floors bake theirs).
    engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>()->BuildNavMesh();
    engine::GameObject* girl = engine::GameObject::CreateInactive("girl_hollow");
    girl->transform()->SetPosition({12, 0, 5});
    auto* agent = girl->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.25f;
    auto* anim = girl->AddComponent<engine::Animator>();
    anim->SetController("Girl");
    auto* control = girl->AddComponent<Assets::Scripts::LittleGirlControl>();
    control->agentSpeed = 1.2f;
    control->stoppingDistance = 3.0f;
    girl->SetActive(true);
    h.Step(2);
    EXPECT_FLOAT_EQ(agent->speed, 1.2f);
    ASSERT_NE(control->player.Get(), nullptr);
    const float start = engine::Vector3::Distance(girl->transform()->position(), pc->transform()->position());
    h.RunFor(2);
    EXPECT_TRUE(anim->GetBool("isMoving"));
    // Facing where the agent takes her (round whatever stands between).
    const engine::Vector3 v = agent->velocity();
    EXPECT_GT(engine::Vector3::Dot(girl->transform()->forward(), engine::Vector3(v.x, 0, v.z).normalized()), 0.7f);
    h.RunFor(20);
    const float end = engine::Vector3::Distance(girl->transform()->position(), pc->transform()->position());
    EXPECT_LT(end, start - 5);
    EXPECT_LT(end, 4.0f) << "she stops a little short of the player";
}

}  // namespace
}  // namespace wmtest
