/*
 * Runs a zombie from perception flags that are written in one place and read in another. A scan
 * repeated every 0.2 s sets playerInSight and isPlayerWalk, and the trigger callback sets
 * AttackPlayer. FixedUpdate then takes the first case that applies, in the order sight, noise,
 * footsteps, patrol, and lets an attack override the outcome. Pauses for looking around hold
 * patrol off until a delayed ClearPerception drops the flags. Start has to run first, since it
 * finds the targets and registers the callbacks that are later invoked by name.
 */
#include "game/enemies/ZombieBehaviourAI.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/PlayerController.h"
#include "game/world/MakeSound.h"

namespace Assets::Scripts {

using engine::Vector3;

void ZombieBehaviourAI::Start() {
    waypoints.clear();
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Wapoints")) waypoints.emplace_back(g);
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) {
        player.Reset(p->transform());
        playerController.Reset(p->GetComponent<PlayerController>());
    }
    if (engine::GameObject* t = engine::GameObject::FindWithTag("TargetPlayer")) TargetPlayer.Reset(t->transform());
    // Without a separate aim point the player's own transform serves, so later code needs to check
    // only TargetPlayer.
    if (!TargetPlayer) TargetPlayer = player;
    agent_.Reset(GetComponent<engine::NavMeshAgent>());
    col.Reset(GetComponent<engine::SphereCollider>());
    if (!animator) animator.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
    waypointInd = waypoints.empty() ? 0 : engine::Random::Range(0, static_cast<int>(waypoints.size()));
    alive = true;
    seePlayer = false;
    isSee = false;
    RegisterInvokable("FindTargetsWithDelay", [this] { FindTargetsWithDelay(); });
    RegisterInvokable("Clear", [this] { ClearPerception(); });
    RegisterInvokable("RaiseSight", [this] { OnZombieSight.Invoke(100); });
    InvokeRepeating("FindTargetsWithDelay", 0.2f, 0.2f);
}

// Turns on the one animator bool that matches and clears the others, so two poses never compete.
// The isWalk, isRun and isAttack flags are set before the animator check and stay right without an
// animator.
void ZombieBehaviourAI::SetAnim(const char* which) {
    const std::string w = which;
    isWalk = w == "Walk";
    isRun = w == "Run";
    isAttack = w == "Attack";
    if (!animator) return;
    for (const char* b : {"Walk", "Run", "Scream", "Attack", "LookAround", "Stun"}) animator->SetBool(b, w == b);
}

void ZombieBehaviourAI::FindTargetsWithDelay() {
    // Sight has to be proved again on each scan. isPlayerWalk is not reset here: it keeps its last
    // value until the player is next measured outside the cone or ClearPerception runs.
    playerInSight = false;
    isSoundPositonItem = false;
    const Vector3 me = transform()->position(), up = Vector3::up();
    for (engine::Collider* c : engine::Physics::OverlapSphere(me, viewRadius, targetMask)) {
        item.Reset(c->transform());
        if (c->gameObject()->tag != "Player") continue;
        Vector3 toward = c->transform()->position() - me;
        Vector3 dir = toward.normalized();
        // Adding up to both directions shrinks the measured angle, so the cone is wider than
        // viewAngle suggests. On level ground a player 90 degrees to the side measures 60, and the
        // default limit of 55 is reached at a true angle of about 81 degrees.
        if (Vector3::Angle(transform()->forward() + up, dir + up) < viewAngle * 0.5f) {
            // Both ends are raised by one unit so the ray does not run along the floor.
            Vector3 from = me + up, to = c->transform()->position() + up;
            if (engine::Physics::Raycast(from, dir, Vector3::Distance(from, to), obstacleMask)) {
                playerInSight = false;
            } else {
                playerInSight = true;
                state = State::investigate;
            }
        } else if (TargetPlayer) {
            // Hearing goes by walking distance, not straight distance: a player behind a wall but
            // a long detour away is not heard.
            isPlayerWalk = CalculatePathLength(TargetPlayer->position()) <= BossListen;
        }
    }
}

// Adds up the legs from the zombie through the path corners to the target. With no corners this is
// the straight distance, and corners that repeat an end point add nothing. A missing or disabled
// agent gives 0, which callers read as very near.
float ZombieBehaviourAI::CalculatePathLength(const Vector3& target) {
    if (!agent_ || !agent_->enabled()) return 0;
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(transform()->position(), target, path);
    std::vector<Vector3> chain{transform()->position()};
    for (auto& c : path.corners) chain.push_back(c);
    chain.push_back(target);
    if (chain.size() < 2) return 0;
    float len = 0;
    for (size_t i = 1; i < chain.size(); ++i) len += Vector3::Distance(chain[i - 1], chain[i]);
    return len;
}

void ZombieBehaviourAI::LookAt(const Vector3& p) {
    Vector3 d = p - transform()->position();
    d.y = 0;
    // A flat offset this close to zero has no usable heading, so the current rotation is kept.
    if (d.sqrMagnitude() > 1e-8f) transform()->SetRotation(engine::Quaternion::LookRotation(d.normalized()));
}

// Eases toward the next steering point, unlike LookAt, which snaps round at once.
void ZombieBehaviourAI::FaceTarget() {
    if (!agent_) return;
    Vector3 d = agent_->steeringTarget() - transform()->position();
    d.y = 0;
    if (d.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), engine::Quaternion::LookRotation(d.normalized()),
                                                       5 * engine::Time::deltaTime));
}

void ZombieBehaviourAI::ClearPerception() {
    playerInSight = false;
    isSoundPositonItem = false;
    isPlayerWalk = false;
    stopped_ = false;
    // The noise mark is shared through EnvironmentSound; left set, it would send the next
    // FixedUpdate back to the same spot.
    if (EnvironmentSound* env = EnvironmentSound::_instance.Get()) env->isFirst = false;
}

void ZombieBehaviourAI::ClearAfter(float seconds) {
    // Callers ask again on every physics step, so the first request wins. The delay counts from
    // the first stop, and a pending 3 s clear is not stretched by a later request for 4.
    if (IsInvoking("Clear")) return;
    Invoke("Clear", seconds);
}

void ZombieBehaviourAI::Invastigate() {
    SetAnim("Run");
    if (agent_) {
        agent_->speed = RunSpeed;
        agent_->SetIsStopped(false);
    }
    if (audioSource && !audioSource->isPlaying()) audioSource->Play();
    if (animator) animator->speed = 1.2f;
    // In attack range this undoes the run set up above: the agent stops and the Attack pose
    // replaces Run, while the destination below still follows the player.
    if (AttackPlayer && TargetPlayer) {
        LookAt(TargetPlayer->position());
        if (agent_) agent_->SetIsStopped(true);
        SetAnim("Attack");
        if (animator) animator->SetTrigger("Attack_1");
    }
    if (agent_ && TargetPlayer) agent_->SetDestination(TargetPlayer->position());
}

void ZombieBehaviourAI::InvastigateBySoundItem(const Vector3& position, float speed) {
    if (agent_) {
        agent_->speed = speed;
        agent_->SetDestination(position);
        agent_->SetIsStopped(false);
    }
    SetAnim("Walk");
    // Arrival counts from 1.5 units. The stop is renewed on each step, because the lines above
    // release the agent, until the clear after 3 s ends the noise.
    if (Vector3::Distance(transform()->position(), position) < 1.5f && !playerInSight) {
        if (agent_) agent_->SetIsStopped(true);
        SetAnim("LookAround");
        ClearAfter(3);
    }
}

void ZombieBehaviourAI::InvastigateBySoundWolkPlayer(const Vector3& position, float speed) {
    if (audioSource) audioSource->Stop();
    if (agent_) {
        agent_->speed = speed;
        agent_->SetDestination(position);
    }
    SetAnim("Walk");
    float d = Vector3::Distance(transform()->position(), position);
    bool hiding = playerController && playerController->IsHiding();
    // A hiding player is approached to 0.5 units before the search pause starts; one in the open
    // is faced from 1.5 units.
    if (d < 0.5f && hiding) {
        if (agent_) agent_->SetIsStopped(true);
        if (!playerInSight) {
            SetAnim("LookAround");
            stopped_ = true;
            ClearAfter(4);
        }
    } else if (d < 1.5f && !hiding && TargetPlayer) {
        LookAt(TargetPlayer->position());
    }
}

// Heads for the current waypoint and draws a new index once within 2 units, so the next step sets
// off again. With four waypoints the redraw gives 0 to 2; with one, the lower bound of 1 on the
// range keeps it at 0.
void ZombieBehaviourAI::Patrol() {
    FaceTarget();
    if (!agent_ || waypoints.empty()) return;
    agent_->speed = partrolSpeed;
    // The modulo keeps the index inside the list even if waypointInd was set from elsewhere.
    engine::GameObject* wp = waypoints[static_cast<size_t>(waypointInd) % waypoints.size()].Get();
    if (!wp) return;
    if (Vector3::Distance(transform()->position(), wp->transform()->position()) >= 2) {
        agent_->SetIsStopped(false);
        if (audioSource) audioSource->Stop();
        agent_->SetDestination(wp->transform()->position());
        SetAnim("Walk");
    } else {
        // As designed: after the first pick the last waypoint is never chosen again.
        waypointInd = engine::Random::Range(0, std::max(1, static_cast<int>(waypoints.size()) - 1));
    }
}

// Runs one decision per physics step, and does nothing until Start has set alive.
void ZombieBehaviourAI::FixedUpdate() {
    if (!alive) return;
    if (player) dist = Vector3::Distance(transform()->position(), player->position());
    EnvironmentSound* env = EnvironmentSound::_instance.Get();
    if (playerInSight) {
        Invastigate();
    } else if (env && env->isFirst) {
        if (CalculatePathLength(env->soundPosition) >= 1) {
            state = State::PatrolToSound;
            isSoundPositonItem = true;
            InvastigateBySoundItem(env->soundPosition, partrolSpeed);
        } else {
            engine::Debug::LogError("ZombieBehaviourAI '" + name() + "': the noise is out of reach");
        }
    } else if (isPlayerWalk && TargetPlayer) {
        state = State::MoveToPlayer;
        InvastigateBySoundWolkPlayer(TargetPlayer->position(), partrolSpeed);
    } else if (!playerInSight && !isSoundPositonItem && !stopped_) {
        state = State::patrol;
        Patrol();
    }
    // Comes after the choice above so that its stop and Attack pose have the last word, whichever
    // case moved the agent.
    if (AttackPlayer && TargetPlayer) {
        state = State::attackplayer;
        LookAt(TargetPlayer->position());
        if (agent_) agent_->SetIsStopped(true);
        SetAnim("Attack");
    } else if (seePlayer && agent_ && TargetPlayer) {
        agent_->SetDestination(TargetPlayer->position());
        agent_->stoppingDistance = 1.7f;
    }
}

// Sets AttackPlayer when no obstacle lies between the zombie and a target inside its own sphere.
// Once set, the early return leaves it set and spares the overlap search.
void ZombieBehaviourAI::OnTriggerStay(engine::Collider* other) {
    if (!other || other->gameObject()->tag != "Player" || AttackPlayer) return;
    float r = col ? col->radius : 1.0f;
    const Vector3 me = transform()->position();
    for (engine::Collider* c : engine::Physics::OverlapSphere(me, r, targetMask)) {
        Vector3 d = c->transform()->position() - me;
        AttackPlayer = !engine::Physics::Raycast(me, d.normalized(), d.magnitude(), obstacleMask);
    }
}

// Works once per Start, because isSee is not dropped by ClearPerception. Setting stopped_ and
// clearing isPlayerWalk keeps FixedUpdate from walking off on patrol or after footsteps during the
// 4 s pause.
void ZombieBehaviourAI::LookAround() {
    if (isSee) return;
    isSee = true;
    if (agent_) agent_->SetIsStopped(true);
    SetAnim("LookAround");
    stopped_ = true;
    ClearAfter(4);
    isPlayerWalk = false;
}

// Delays the sight event by one second; its listeners receive the value 100.
void ZombieBehaviourAI::EndGame() { Invoke("RaiseSight", 1); }

// The player references and waypoints are not listed, as Start looks them up by tag.
void ZombieBehaviourAI::Describe(engine::Fields& f) {
    f.Field("animator", animator);
    f.Field("partrolSpeed", partrolSpeed);
    f.Field("RunSpeed", RunSpeed);
    f.Field("BossListen", BossListen);
    f.Field("targetMask", targetMask);
    f.Field("obstacleMask", obstacleMask);
    f.Field("viewRadius", viewRadius);
    f.Field("viewAngle", viewAngle);
    f.Field("audioSource", audioSource);
    f.Field("state", state);
    f.Field("playerInSight", playerInSight);
    f.Field("isPlayerWalk", isPlayerWalk);
    f.Field("AttackPlayer", AttackPlayer);
    f.Field("isSee", isSee);
    f.Field("waypointInd", waypointInd);
    f.Operation("LookAround", [this] { LookAround(); });
    f.Operation("FindTargetsWithDelay", [this] { FindTargetsWithDelay(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ZombieBehaviourAI, "ZombieBehaviourAI");
