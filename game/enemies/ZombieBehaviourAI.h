#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
class SphereCollider;
class Transform;
}  // namespace engine

namespace Assets::Scripts {

class PlayerController;

// A walker of the basement: patrols its waypoints, sees the player in a cone, hears
// the player's movement by path length, investigates, attacks at close range.
class ZombieBehaviourAI : public engine::Component {
public:
    enum class State { lookaround = 0, patrol = 1, chase = 2, investigate = 3, PatrolToSound = 4, MoveToPlayer = 5, attackplayer = 6 };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> player, TargetPlayer;
    engine::Ref<engine::Transform> item;
    engine::Ref<PlayerController> playerController;
    float dist = 0;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    int waypointInd = 0;
    float partrolSpeed = 0.3f;
    float RunSpeed = 1;
    float BossListen = 6;
    int targetMask = 0, obstacleMask = 0;
    float viewRadius = 10, viewAngle = 110;
    engine::Ref<engine::AudioSource> audioSource;
    bool isWalk = false, isRun = false, isAttack = false;
    bool playerInSight = false, isSoundPositonItem = false, isPlayerWalk = false, AttackPlayer = false, seePlayer = false;
    State state = State::lookaround;
    bool alive = false;
    bool isSee = false;
    engine::Ref<engine::SphereCollider> col;

    static inline engine::Event<int> OnZombieSight;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider* other) override;
    void Describe(engine::Fields& f) override;

    void LookAround();
    void EndGame();
    void FaceTarget();
    float CalculatePathLength(const engine::Vector3& target);
    // One sight search (every 0.2 s).
    void FindTargetsWithDelay();

private:
    void Invastigate();
    void InvastigateBySoundItem(const engine::Vector3& position, float speed);
    void InvastigateBySoundWolkPlayer(const engine::Vector3& position, float speed);
    void Patrol();
    void SetAnim(const char* which);
    void ClearAfter(float seconds);
    void ClearPerception();
    void LookAt(const engine::Vector3& p);
    engine::Ref<engine::NavMeshAgent> agent_;
    bool stopped_ = false;  // a look-around or investigation stop waiting for its clearing
};

}  // namespace Assets::Scripts
