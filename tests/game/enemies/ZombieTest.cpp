// The zombies: sight behind walls, hearing by path length, hiding, closets, the simple walkers.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/enemies/ZombieBehaviourAI.h"
#include "game/enemies/ZombieKin.h"
#include "game/player/PlayerController.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::PlayerController;
using Assets::Scripts::ZombieBehaviourAI;
using engine::Vector3;
using wmtest::Harness;

// The wall spans x -1.5 to 1.5 at z 6, between the zombie at the origin and the player's starting
// spot at z 10. The floor's top lies at y 0, so the player's centre at y 1.02 puts the Feet
// marker, 1.02 below it, on the ground. The tests' distances depend on these positions, so moving
// an object here can change what a test proves.
const char* kLab = R"({"objects": [
  {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.2, "cellHeight": 0.1}}]},
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"name": "Wall", "layer": "Wall", "transform": {"position": [0, 1.5, 6]}, "components": [{"type": "BoxCollider", "fields": {"size": [3, 3, 0.3]}}]},
  {"name": "WP1", "tag": "Wapoints", "transform": {"position": [-15, 0, -15]}},
  {"name": "WP2", "tag": "Wapoints", "transform": {"position": [15, 0, -15]}},
  {"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [0, 1.02, 10]},
   "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}},
                  {"type": "PlayerController", "fields": {"cameraMain": "PLAYER/Cam"}}],
   "children": [{"name": "Cam", "transform": {"position": [0, 0.9, 0]}},
                {"name": "Feet", "tag": "TargetPlayer", "transform": {"position": [0, -1.02, 0]}}]},
  {"name": "Zombie", "layer": "Enemy", "transform": {"position": [0, 0, 0]},
   "components": [{"type": "NavMeshAgent", "fields": {"speed": 1, "updateRotation": false}},
                  {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1.0}},
                  {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                  {"type": "ZombieBehaviourAI", "fields": {"viewRadius": 12, "viewAngle": 110}}]},
  {"name": "Walker", "transform": {"position": [-18, 0, -12]},
   "components": [{"type": "NavMeshAgent", "fields": {"speed": 1}}, {"type": "ZombieObject"}]}
]})";

// Puts one zombie and one player in the lab, with the zombie facing +z. The masks are set after
// loading: sight looks for the Player layer and is blocked by the Wall layer. A later case counts
// as in front of or behind her according to the sign of its z.
struct ZombieLab : ::testing::Test {
    Harness h;
    ZombieBehaviourAI* z = nullptr;
    PlayerController* p = nullptr;
    void SetUp() override {
        h.LoadSceneText("ZombieLab", kLab);
        h.Step(2);
        z = Harness::Find("Zombie")->GetComponent<ZombieBehaviourAI>();
        p = PlayerController::Instance();
        z->targetMask = engine::LayerMask::GetMask({"Player"});
        z->obstacleMask = engine::LayerMask::GetMask({"Wall"});
        z->transform()->SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    }
    // Some tests call the zombie's senses directly, with no frame in between, so the moved
    // collider has to be pushed to physics here. Without the sync a ray or overlap query could
    // still meet the player at the old place.
    void Place(const Vector3& at) {
        p->TelePort(at);
        engine::Physics::SyncTransforms();
    }
};

// The cone is 110 degrees, 55 to either side of +z. The first spot, (3, 8), is about 21 degrees
// off and 8.5 m away, inside the radius of 12, and the line to it crosses z 6 at x 2.25, past the
// wall's end at 1.5. The second, (0, 9), is straight ahead and meets the wall. Behind her, 4 m is
// heard and 9 m is not.
TEST_F(ZombieLab, SightStopsAtWallsAndHearingFollowsThePathLength) {
    struct Case {
        const char* name;
        Vector3 at;
        bool inSight;
        bool hears;
    };
    const Case cases[] = {
        {"in the open, in the cone", {3, 1.02f, 8}, true, false},
        {"behind the wall, in the cone", {0, 1.02f, 9}, false, false},
        {"behind her, a short walk away", {0, 1.02f, -4}, false, true},
        {"behind her, far", {0, 1.02f, -9}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.at);
        // The third case leaves this flag true, so without the reset the fourth would seem to hear
        // the player too.
        z->isPlayerWalk = false;
        z->FindTargetsWithDelay();
        EXPECT_EQ(z->playerInSight, c.inSight);
        EXPECT_EQ(z->isPlayerWalk, c.hears);
    }
}

// Follows one noise through to the end: heard, walked to, searched, forgotten. The times build on
// each other, so a change of walking speed or search length means working out both waits again.
TEST_F(ZombieLab, AHiddenPlayerIsSearchedForThenGivenUp) {
    Place({0, 1.02f, -3});
    h.RunFor(0.3f);
    ASSERT_TRUE(z->isPlayerWalk) << "heard moving behind her";
    // Under a bed the player's body is out of reach of touch, as hiding leaves it.
    p->isHiding = true;
    p->characterController()->SetEnabled(false);
    // Covering 3 m at that speed takes about 10 s, so 11 s sees her arrive and stop but leaves the
    // four-second search unfinished. That is why the state is still MoveToPlayer below.
    h.RunFor(11.0f);  // 3 m at a walk of 0.3 m/s
    EXPECT_EQ(z->state, ZombieBehaviourAI::State::MoveToPlayer);
    auto* agent = z->GetComponent<engine::NavMeshAgent>();
    EXPECT_LT(Vector3::Distance(z->transform()->position(), {0, 0, -3}), 0.6f) << "she walked to where she heard it";
    EXPECT_TRUE(agent->isStopped());
    // Four seconds of looking around, then she forgets and patrols.
    p->characterController()->SetEnabled(true);
    // From z -3 this spot is 18 m away, beyond her view radius of 12 and behind the wall, so the
    // player's return does not start a new pursuit.
    Place({0, 1.02f, 15});
    h.RunFor(4.5f);
    EXPECT_FALSE(z->isPlayerWalk);
    EXPECT_EQ(z->state, ZombieBehaviourAI::State::patrol);
}

// The player waits 15 m off, outside the view radius, so a stopped agent can be put down to
// LookAround and not to a sighting. The second call is checked with no frame in between: it has to
// leave the agent moving.
TEST_F(ZombieLab, AClosetMakesHerLookAroundOnceInHerLife) {
    Place({0, 1.02f, 15});
    z->LookAround();
    EXPECT_TRUE(z->isSee);
    EXPECT_TRUE(z->GetComponent<engine::NavMeshAgent>()->isStopped());
    h.RunFor(4.5f);
    EXPECT_FALSE(z->GetComponent<engine::NavMeshAgent>()->isStopped()) << "back to patrol";
    z->LookAround();
    EXPECT_FALSE(z->GetComponent<engine::NavMeshAgent>()->isStopped()) << "only the first time";
}

// The walker at (-18, -12) starts about 28 m from the player at (0, 10). Moving the player to
// (-14, -4) cuts that to about 9 m, and at speed 1 a second is ample for the 0.3 m asked for.
TEST_F(ZombieLab, ASimpleWalkerStandsStillBeyondTwentyMetres) {
    auto* walker = Harness::Find("Walker");
    Vector3 start = walker->transform()->position();
    h.RunFor(1.0f);
    EXPECT_GT(walker->GetComponent<Assets::Scripts::ZombieObject>()->dist, 20);
    EXPECT_LT(Vector3::Distance(walker->transform()->position(), start), 0.01f);
    Place({-14, 1.02f, -4});
    h.RunFor(1.0f);
    EXPECT_GT(Vector3::Distance(walker->transform()->position(), start), 0.3f) << "it comes for a player within 20 m";
}

}  // namespace
