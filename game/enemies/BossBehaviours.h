/*
 * Joins engine components to the IBehavior interface, so that EnemyBase can find them on its
 * object and file them by GetType. That key must be unique there: of two components with the same
 * type the first is used and the second is only reported. EnemyBase also reads the public flags
 * and the cooldown to choose the next state, so they are more than private bookkeeping.
 * EnemyAttack stands apart and implements IAttack.
 */
#pragma once
// The boss's eight behaviours, one component each on the boss object, and the attack
// the animation can call. Each acts once a frame while its state is the boss's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/enemies/IBehavior.h"

namespace engine {
class Animator;
class BoxCollider;
class NavMeshAgent;
}  // namespace engine

namespace Assets::Scripts {

class EnemyBase;

// Boss() looks on the component's own object, so a behaviour has to sit beside EnemyBase; callers
// still check for null.
class BossBehaviour : public engine::Component, public IBehavior {
protected:
    EnemyBase* Boss() const;
};

// Starts the player's death sequence: the game goes into cutscene mode and the camera turns.
class Attack : public BossBehaviour {
public:
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::Attack; }
    void ResetBehavior() override {}
};

// ResetBehavior does nothing here, so after an interruption the patrol goes on to the waypoint it
// had.
class Pantrol : public BossBehaviour {
public:
    bool isFirst = true;
    engine::Vector3 nextWayPoint;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    int currentWayPointID = 0;
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::Pantrol; }
    void ResetBehavior() override {}
    void Describe(engine::Fields& f) override;

private:
    void PickWaypoint();
};

class Idle : public BossBehaviour {
public:
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::Idle; }
    void ResetBehavior() override {}
};

class Howl : public BossBehaviour {
public:
    bool isFirst = true;
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::Howl; }
    void ResetBehavior() override { isFirst = true; }
};

class ChasePlayer : public BossBehaviour {
public:
    bool isFirst = true;
    engine::Vector3 target;
    // Keeps the chase alive after sight is lost, until the position is reached or given up.
    bool isHasPlayerPosition = false;
    void Awake() override;
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::ChasePlayer; }
    void ResetBehavior() override;
    void Describe(engine::Fields& f) override;

private:
    // The handler captures this, so it must not outlive the component.
    engine::Subscription detected_;
};

class ChaseSound : public BossBehaviour {
public:
    bool isFirst = true;
    bool isHasSound = false;
    engine::Vector3 soundPosition;
    void Awake() override;
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::ChaseSound; }
    // Leaves isHasSound and soundPosition alone, so the boss can return to a sound after another
    // state has cut in.
    void ResetBehavior() override { isFirst = true; }
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription heard_;
};

class LookAround : public BossBehaviour {
public:
    bool isFirst = true;
    float lookAroundCoolDown = 0;
    // In seconds of game time, copied into lookAroundCoolDown on entry.
    float lookAroundTime = 5;
    float LookAroundCoolDown() const { return lookAroundCoolDown; }
    void Update() override;
    void UpdateBehaviorState() override;
    TypeBehavior GetType() const override { return TypeBehavior::LookAround; }
    void ResetBehavior() override { isFirst = true; }
    void Describe(engine::Fields& f) override;
};

// Lies stunned while the boss is down.
class BossDying : public BossBehaviour {
public:
    engine::Ref<engine::Animator> bossAnimator;
    // The speed to return to after a stun; it stays 1 if Start finds no animator.
    float oldSpeedAmnim = 1;
    bool isFirst = true;
    engine::Ref<engine::BoxCollider> bossCollider;
    void Start() override;
    void UpdateBehaviorState() override;
    // The key is Die, the state EnemyBase picks at zero health or less.
    TypeBehavior GetType() const override { return TypeBehavior::Die; }
    void ResetBehavior() override;
    void Describe(engine::Fields& f) override;
};

class EnemyAttack : public engine::Component, public IAttack {
public:
    engine::Ref<engine::NavMeshAgent> navComponent;
    engine::Ref<engine::Animator> bossAnimator;
    void Start() override;
    void AttackPlayer() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
