/*
 * Carries out the boss's states: strike, patrol, stand, howl, chase a player or a sound, look
 * around, lie down. While the game is not paused, EnemyBase picks a state each frame and calls
 * UpdateBehaviorState on the component filed under it; when its pick changes, it calls
 * ResetBehavior on the one being left. Movement goes through the boss's EnemyMoverment, and entry
 * work is guarded by isFirst. ChasePlayer and ChaseSound subscribe to events in Awake, so they
 * collect a target even while another state is running.
 */
#include "game/enemies/BossBehaviours.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/SceneLookup.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyMoverment.h"
#include "game/player/PlayerController.h"
#include "game/world/MakeSound.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
// Null for a missing boss as well as for an unset mover, so callers have one pointer to test.
EnemyMoverment* Mover(EnemyBase* b) { return b ? b->enemyMoverment.Get() : nullptr; }
float Dist(const engine::Component* c, const Vector3& p) { return Vector3::Distance(c->transform()->position(), p); }
}  // namespace

EnemyBase* BossBehaviour::Boss() const { return GetComponent<EnemyBase>(); }

// ---- Attack ----
void Attack::UpdateBehaviorState() {
    // Cutscene mode pauses the game and with it the boss, so this runs in one frame.
    if (engine::Component* cut = SceneLookup::FindByTypeName("CutSceneManager"))
        SceneLookup::Call(cut, "DuringPlayCutScene");
    else if (GameManager* gm = GameManager::Instance())
        gm->DuringPlayCutScene();
    if (PlayerController* p = PlayerController::Instance()) p->TurnToAttacker();
}

// ---- Pantrol ----
void Pantrol::PickWaypoint() {
    if (!waypoints.empty()) currentWayPointID = engine::Random::Range(0, static_cast<int>(waypoints.size()));
}

void Pantrol::UpdateBehaviorState() {
    EnemyBase* boss = Boss();
    if (waypoints.empty() || !boss) return;
    if (isFirst) {
        PickWaypoint();
        isFirst = false;
    }
    // The modulo keeps a stored id inside the list: id 7 with 5 waypoints gives index 2.
    engine::GameObject* wp = waypoints[static_cast<size_t>(currentWayPointID) % waypoints.size()].Get();
    // An empty reference costs one frame: another point is drawn and the next call tries that one.
    if (!wp) {
        PickWaypoint();
        return;
    }
    nextWayPoint = wp->transform()->position();
    // A new pick changes only the id. This frame still steers to nextWayPoint, and the next call
    // reads the position of the new point.
    if (!boss->CalculatePath(nextWayPoint)) PickWaypoint();
    if (Dist(this, nextWayPoint) < 2) PickWaypoint();
    if (EnemyMoverment* m = Mover(boss)) {
        m->SetSpeed(boss->partrolSpeed);
        m->MoveToPosition(nextWayPoint);
    }
}

void Pantrol::Describe(engine::Fields& f) {
    f.Field("waypoints", waypoints);
    f.Field("currentWayPointID", currentWayPointID);
    f.Field("nextWayPoint", nextWayPoint);
}

// ---- Idle, Howl ----
void Idle::UpdateBehaviorState() {
    if (EnemyMoverment* m = Mover(Boss())) m->StopMove();
}
void Howl::UpdateBehaviorState() {
    if (EnemyMoverment* m = Mover(Boss())) m->StopMove();
}

// ---- ChasePlayer ----
void ChasePlayer::Awake() {
    // EnemyBase raises this from the checks in Decide, which run before the behaviour in the same
    // frame, so a seen player keeps moving the target.
    detected_ = EnemyBase::OnDetectPlayer.Subscribe([this](const Vector3& at) {
        target = at;
        isHasPlayerPosition = true;
    });
}

void ChasePlayer::UpdateBehaviorState() {
    EnemyBase* boss = Boss();
    if (!boss) return;
    EnemyMoverment* m = Mover(boss);
    if (isFirst) {
        // The speed is set once on entry; ResetBehavior arms this again for the next chase.
        if (m) m->SetSpeed(boss->runSpeed);
        isFirst = false;
    }
    // Coming within 2 units, or having no complete path, ends the hunt. Clearing the flag matters
    // most: Decide would otherwise go on choosing the chase from memory alone.
    if (Dist(this, target) < 2 || !boss->CheckNavMesh()) {
        target = Vector3{};
        isHasPlayerPosition = false;
        return;
    }
    // A refused move also forgets the player, though the state itself changes only at the next
    // Decide.
    if (m && !m->MoveToPosition(target)) isHasPlayerPosition = false;
}

// The remembered position is dropped on leaving, so an old sighting cannot pull the boss back into
// a chase.
void ChasePlayer::ResetBehavior() {
    isHasPlayerPosition = false;
    isFirst = true;
}

void ChasePlayer::Describe(engine::Fields& f) {
    f.Field("target", target);
    f.Field("isHasPlayerPosition", isHasPlayerPosition);
}

// ---- ChaseSound ----
void ChaseSound::Awake() {
    // Each new sound overwrites the last one, so only the latest position is kept.
    heard_ = MakeSound::OnMakeSound.Subscribe([this](const Vector3& at) {
        soundPosition = at;
        isHasSound = true;
    });
}

void ChaseSound::UpdateBehaviorState() {
    EnemyBase* boss = Boss();
    if (!boss) return;
    EnemyMoverment* m = Mover(boss);
    if (isFirst) {
        if (m) m->SetSpeed(boss->runSpeed);
        isFirst = false;
    }
    // CheckNavMesh can reset the agent's path, so it stands last and is skipped when one of the
    // other tests already ends the chase.
    if (Dist(this, soundPosition) < 2 || !boss->CheckCanReachSound() || !boss->CheckNavMesh()) {
        isHasSound = false;
        soundPosition = Vector3{};
        return;
    }
    if (m) m->MoveToPosition(soundPosition);
}

void ChaseSound::Describe(engine::Fields& f) {
    f.Field("isHasSound", isHasSound);
    f.Field("soundPosition", soundPosition);
}

// ---- LookAround ----
void LookAround::Update() {
    // The cooldown runs whatever the state, and stands still while the boss is paused.
    EnemyBase* boss = Boss();
    if (boss && boss->isPauseGame) return;
    // Counts to just below zero and stops there; EnemyBase treats only values above zero as still
    // looking.
    if (lookAroundCoolDown >= 0) lookAroundCoolDown -= engine::Time::deltaTime;
}

void LookAround::UpdateBehaviorState() {
    if (!isFirst) return;
    isFirst = false;
    // This sets how long the state lasts: with 5, Decide keeps choosing it for about five seconds
    // unless death, a dead player or an attack comes first.
    lookAroundCoolDown = lookAroundTime;
    if (EnemyMoverment* m = Mover(Boss())) m->LookAround();
}

void LookAround::Describe(engine::Fields& f) {
    f.Field("lookAroundTime", lookAroundTime);
    f.Field("LookAroundCoolDown", lookAroundCoolDown);
}

// ---- BossDying ----
void BossDying::Start() {
    if (!bossAnimator) bossAnimator.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
    // Remembered before any stun scales it, so that ResetBehavior can put it back.
    if (bossAnimator) oldSpeedAmnim = bossAnimator->speed;
    if (!bossCollider) bossCollider.Reset(GetComponent<engine::BoxCollider>());
}

void BossDying::UpdateBehaviorState() {
    // Runs once per fall. Without this guard the multiplication below would repeat each frame, and
    // a factor of 2 would give 2, 4, 8 and so on.
    if (!isFirst) return;
    isFirst = false;
    EnemyBase* boss = Boss();
    if (EnemyMoverment* m = Mover(boss)) m->StopMove();
    if (bossAnimator) {
        bossAnimator->SetBool("isDie", true);
        bossAnimator->speed *= boss ? boss->speedBossStun : 1.0f;
    }
    // Stays off while the boss is down; ResetBehavior switches it on again.
    if (bossCollider) bossCollider->SetEnabled(false);
}

void BossDying::ResetBehavior() {
    isFirst = true;
    if (bossAnimator) bossAnimator->speed = oldSpeedAmnim;
    if (bossCollider) bossCollider->SetEnabled(true);
}

void BossDying::Describe(engine::Fields& f) {
    f.Field("bossAnimator", bossAnimator);
    f.Field("bossCollider", bossCollider);
}

// ---- EnemyAttack ----
void EnemyAttack::Start() {
    if (!navComponent) navComponent.Reset(GetComponent<engine::NavMeshAgent>());
    if (!bossAnimator) bossAnimator.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
}

void EnemyAttack::AttackPlayer() {
    if (bossAnimator) {
        bossAnimator->SetBool("isWalking", false);
        bossAnimator->ResetTrigger("LookAround");
        bossAnimator->SetTrigger("Attack");
    }
    // A destination equal to the agent's own position gives it nowhere further to walk.
    if (navComponent) navComponent->SetDestination(transform()->position());
}

void EnemyAttack::Describe(engine::Fields& f) {
    f.Field("navComponent", navComponent);
    f.Field("bossAnimator", bossAnimator);
    f.Operation("AttackPlayer", [this] { AttackPlayer(); });
}

}  // namespace Assets::Scripts

using namespace Assets::Scripts;
WM_REGISTER_COMPONENT(Attack, "Attack");
WM_REGISTER_COMPONENT(Pantrol, "Pantrol");
WM_REGISTER_COMPONENT(Idle, "Idle");
WM_REGISTER_COMPONENT(Howl, "Howl");
WM_REGISTER_COMPONENT(ChasePlayer, "ChasePlayer");
WM_REGISTER_COMPONENT(ChaseSound, "ChaseSound");
WM_REGISTER_COMPONENT(LookAround, "LookAround");
WM_REGISTER_COMPONENT(BossDying, "BossDying");
WM_REGISTER_COMPONENT(EnemyAttack, "EnemyAttack");
