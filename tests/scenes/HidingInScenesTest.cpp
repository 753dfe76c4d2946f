// Hiding under every bed of the built play scenes: the eyes end up under the frame and above
// the floor, looking out; getting out puts the player back; the boss walks past a hidden player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/PlayerController.h"
#include "scenes/PlaySceneSupport.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::EnemyBase;
using Assets::Scripts::PlayerController;
using engine::Vector3;
using wmtest::Harness;

class HidingInScenes : public ::testing::TestWithParam<std::string> {};

TEST_P(HidingInScenes, EveryBedHidesThePlayerUnderItsFrame) {
    Harness h;
    const wmtest::PlayScene design = wmtest::PlayScene::Load(GetParam());
    h.LoadScene(GetParam());
    h.Step(2);
    wmtest::QuietStoryTriggers();
    PlayerController* p = PlayerController::Instance();
    ASSERT_TRUE(p);
    engine::GameObject* hiding = Harness::Find("Hiding");
    ASSERT_TRUE(hiding);
    int beds = 0;
    for (size_t i = 0; i < hiding->childCount(); ++i) {
        engine::GameObject* bed = hiding->GetChild(i);
        if (bed->tag != "Bed") continue;
        ++beds;
        const Vector3 at = bed->transform()->position();
        // Stand in the bed's room, as a player about to crawl under it.
        std::string room;
        for (const auto& l : design.plan["levels"])
            if (std::fabs(l["floorY"].get<double>() - at.y) < 0.01) room = design.RoomAt(l, at);
        ASSERT_FALSE(room.empty()) << bed->name;
        p->TelePort(design.RoomCentre(room, 1.02f));
        h.Step(2);
        const Vector3 before = p->transform()->position();
        p->interactingObject.Reset(bed);
        p->HideInBed();
        h.Step(2);
        ASSERT_TRUE(p->IsHiding()) << bed->name;
        const float eyes = p->cameraMain->position().y - at.y;
        EXPECT_GT(eyes, 0.05f) << bed->name << ": the eyes stay above the floor";
        EXPECT_LT(eyes, 0.38f) << bed->name << ": the eyes are under the frame";
        p->GetOutBed();
        h.Step(1);
        EXPECT_FALSE(p->IsHiding());
        EXPECT_LT(Vector3::Distance(p->transform()->position(), before), 0.05f) << bed->name;
    }
    EXPECT_GT(beds, 0);
}

INSTANTIATE_TEST_SUITE_P(Built, HidingInScenes, ::testing::Values("GamePlay", "DARKFLOORS"));

TEST(HidingInTheHouse, TheBossWalksPastAHiddenPlayerWithoutAttacking) {
    Harness h;
    h.LoadScene("DARKFLOORS");  // she hunts there from the start
    h.Step(2);
    for (auto* t : engine::FindObjectsOfType<Assets::Scripts::CutsceneTrigger>(true))
        t->gameObject()->SetActive(false);
    PlayerController* p = PlayerController::Instance();
    EnemyBase* boss = EnemyBase::Instance();
    ASSERT_TRUE(p && boss);
    engine::GameObject* bed = Harness::Find("Hiding/bed_boy_cot");
    ASSERT_TRUE(bed);
    p->TelePort(bed->transform()->position() + bed->transform()->rotation() * Vector3(0, 1.02f, 2.2f));
    h.Step(2);
    p->interactingObject.Reset(bed);
    p->HideInBed();
    ASSERT_TRUE(p->IsHiding());
    // She comes into the room and crosses it a step from the bed.
    auto* agent = boss->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent);
    const Vector3 by = bed->transform()->position();
    agent->Warp(by + Vector3(-1.5f, 0, 1.2f));
    h.RunFor(6.0f);
    EXPECT_FALSE(p->IsDead()) << "a hidden player is never attacked";
    EXPECT_TRUE(p->IsHiding());
    EXPECT_LT(Vector3::Distance(boss->transform()->position(), by), 12.0f) << "she was in the room";
}

}  // namespace
