/*
 * Keeps a navigation agent and an animator in step, so the walking animation plays while the boss
 * is told to move. Start fills in the two references, the move and stop calls set the agent's stop
 * flag together with isWalking, and Update turns the body toward the agent's steering point. Each
 * call tolerates a missing agent or animator.
 */
#include "game/enemies/EnemyMoverment.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"

namespace Assets::Scripts {

void EnemyMoverment::Start() {
    // References that are already set are kept; only empty ones are looked up.
    if (!navComponent) navComponent.Reset(GetComponent<engine::NavMeshAgent>());
    if (!bossAnimator) bossAnimator.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
}

bool EnemyMoverment::MoveToPosition(const engine::Vector3& position) {
    if (!navComponent) return false;
    // Lifts the stop left by StopMove or LookAround, which would otherwise hold the agent still
    // despite its new destination.
    navComponent->SetIsStopped(false);
    navComponent->SetDestination(position);
    if (bossAnimator) bossAnimator->SetBool("isWalking", true);
    return navComponent->hasPath();
}

void EnemyMoverment::StopMove() {
    if (navComponent) navComponent->SetIsStopped(true);
    if (bossAnimator) bossAnimator->SetBool("isWalking", false);
}

void EnemyMoverment::LookAround() {
    if (navComponent) navComponent->SetIsStopped(true);
    if (bossAnimator) {
        bossAnimator->SetBool("isWalking", false);
        bossAnimator->SetTrigger("LookAround");
    }
}

void EnemyMoverment::SetSpeed(float speed) {
    if (navComponent) navComponent->speed = speed;
}

void EnemyMoverment::Restart() {
    if (bossAnimator) bossAnimator->SetBool("isDie", false);
}

void EnemyMoverment::Update() {
    if (!navComponent) return;
    engine::Vector3 dir = navComponent->steeringTarget() - transform()->position();
    // Dropping the height keeps the boss upright when the path climbs or falls.
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-8f) return;
    engine::Quaternion want = engine::Quaternion::LookRotation(dir.normalized());
    // With rotateSpeed 5 and a 0.02 s frame the factor is 0.1, so each frame closes about a tenth
    // of the remaining turn.
    transform()->SetRotation(engine::Quaternion::Lerp(transform()->rotation(), want, rotateSpeed * engine::Time::deltaTime));
}

void EnemyMoverment::Describe(engine::Fields& f) {
    f.Field("navComponent", navComponent);
    f.Field("bossAnimator", bossAnimator);
    f.Field("rotateSpeed", rotateSpeed);
    f.Operation("StopMove", [this] { StopMove(); });
    f.Operation("LookAround", [this] { LookAround(); });
    f.Operation("MoveToPosition", [this](engine::Vector3 p) { return MoveToPosition(p); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::EnemyMoverment, "EnemyMoverment");
