/*
 * Moves three kinds of enemy by giving destinations to a navigation agent, and adds small helpers
 * for doors, footsteps and animation hashes. The walkers look up their agent, animator and
 * waypoints or player in Start, then decide again in each Update where to go. The agent finds the
 * path; BasicAI turns the body itself through TurnToSteering. A lookup may find nothing, so the
 * frame code tests its references before using them.
 */
#include "game/enemies/ZombieKin.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/audio/AssignAudio.h"
#include "game/enemies/ZombieBehaviourAI.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
// The tag text has to equal the one on the scene objects, spelling included. With no match the
// list is empty, which both patrol routines accept by giving no destination.
std::vector<engine::Ref<engine::GameObject>> Waypoints() {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Wapoints")) out.emplace_back(g);
    return out;
}
// Turns the body a little each frame toward the next corner of the agent's path. The factor 5 *
// deltaTime is the share of the remaining turn: 0.02 s gives 0.1, so a tenth of it, which makes
// the turn fast at first and gentle at the end.
void TurnToSteering(engine::Component* self, engine::NavMeshAgent* agent) {
    if (!agent) return;
    Vector3 d = agent->steeringTarget() - self->transform()->position();
    // Dropping the height keeps the body upright on slopes and stairs.
    d.y = 0;
    // A direction shorter than 0.0001 units (squared, 1e-8) has no usable heading, so the old
    // rotation stays.
    if (d.sqrMagnitude() < 1e-8f) return;
    self->transform()->SetRotation(engine::Quaternion::Slerp(
        self->transform()->rotation(), engine::Quaternion::LookRotation(d.normalized()), 5 * engine::Time::deltaTime));
}
}  // namespace

// ---- BasicAI ----
void BasicAI::Start() {
    agent.Reset(GetComponent<engine::NavMeshAgent>());
    anim.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
    waypoints = Waypoints();
    // The empty check avoids asking for a random index when there is nothing to choose from.
    waypointInd = waypoints.empty() ? 0 : engine::Random::Range(0, static_cast<int>(waypoints.size()));
    // TurnToSteering writes the rotation every frame; with the agent also writing it, the two
    // would work against each other.
    if (agent) agent->updateRotation = false;
    state = State::patrol;
    alive = true;
}

void BasicAI::Update() {
    if (!alive || !agent) return;
    if (state == State::patrol && !waypoints.empty()) {
        // The remainder keeps the index inside the list even if the list is shorter than when the
        // index was drawn: index 4 with 3 waypoints reads entry 1. The empty test above must come
        // first, or this would divide by zero.
        engine::GameObject* wp = waypoints[static_cast<size_t>(waypointInd) % waypoints.size()].Get();
        if (wp && Vector3::Distance(transform()->position(), wp->transform()->position()) >= 2) {
            agent->SetDestination(wp->transform()->position());
            if (anim) anim->SetBool("Walk", true);
        } else {
            // Reached when the waypoint is closer than 2 units or gone. Only the index changes
            // here, and the new destination is sent on the next frame. If the same waypoint is
            // drawn again, the next frame simply draws once more.
            waypointInd = engine::Random::Range(0, static_cast<int>(waypoints.size()));
        }
    } else if (state == State::chase && target) {
        agent->speed = chaseSpeed;
        // Sent again each frame because the target moves.
        agent->SetDestination(target->transform()->position());
    }
    TurnToSteering(this, agent.Get());
}

// Touching the player starts the chase. No other method here goes back to patrol, so leaving the
// trigger does not end it.
void BasicAI::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->tag == "Player") {
        state = State::chase;
        target.Reset(other->gameObject());
    }
}

void BasicAI::Describe(engine::Fields& f) {
    f.Field("state", state);
    f.Field("partrolSpeed", partrolSpeed);
    f.Field("chaseSpeed", chaseSpeed);
}

// ---- ZombieObject ----
void ZombieObject::Start() {
    if (!animator) animator.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) player.Reset(p->transform());
    navComponent.Reset(GetComponent<engine::NavMeshAgent>());
    moveSpeed = engine::Random::Range(minMoveSpeed, maxMoveSpeed);
}

void ZombieObject::Update() {
    // The player may not exist when this starts, so the search is repeated each frame until it
    // succeeds, and following begins on the frame after that.
    if (!player) {
        if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) player.Reset(p->transform());
        return;
    }
    dist = Vector3::Distance(transform()->position(), player->position());
    // Exactly 20 still counts as near. Farther away no new destination is sent, and nothing here
    // cancels the last one.
    if (dist <= 20) {
        if (navComponent) navComponent->SetDestination(player->position());
        if (animator) animator->SetTrigger("Walk");
    }
}

void ZombieObject::Describe(engine::Fields& f) {
    f.Field("dist", dist);
    f.Field("minMoveSpeed", minMoveSpeed);
    f.Field("maxMoveSpeed", maxMoveSpeed);
}

// ---- EnemySight ----
void EnemySight::Start() {
    agent.Reset(GetComponent<engine::NavMeshAgent>());
    anim.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
    if (engine::GameObject* p = engine::GameObject::FindWithTag("Player")) player.Reset(p->transform());
    waypoints = Waypoints();
    state = State::investigate;
    // Runs one pass at once, before the first Update; Investigate does not look at alive, so it
    // may run this early.
    Investigate();
    heightMultilier = 1.36f;
    alive = true;
    // EndGame asks for this callable by name, so both strings must stay equal. The lambda needs no
    // object because the event is static.
    RegisterInvokable("RaiseSight", [] { OnEnemySight.Invoke(100); });
}

// Casts a ray forward from eye height, then turns to face investigateSpot. The turn comes last, so
// each ray uses the facing left by the previous pass.
void EnemySight::Investigate() {
    timer += engine::Time::deltaTime;
    const Vector3 eye = transform()->position() + Vector3::up() * heightMultilier;
    engine::RaycastHit results[8];
    // Hits go into the fixed array on the stack, so no memory is allocated per frame. At most 8
    // are kept, and only the first n entries are filled.
    int n = engine::Physics::RaycastNonAlloc(eye, transform()->forward(), results, 8, range, raycastLayer);
    for (int i = 0; i < n; ++i)
        if (results[i].collider && results[i].collider->gameObject()->tag == "Player")
            engine::Debug::Log("EnemySight '" + name() + "' sees the player");
    Vector3 d = investigateSpot - transform()->position();
    d.y = 0;
    if (d.sqrMagnitude() > 1e-8f) transform()->SetRotation(engine::Quaternion::LookRotation(d.normalized()));
    if (timer >= investigateWait) timer = 0;
}

void EnemySight::Patrol() {
    // An empty list must leave here, since the remainder below would divide by zero.
    if (!agent || waypoints.empty()) return;
    engine::GameObject* wp = waypoints[static_cast<size_t>(waypointInd) % waypoints.size()].Get();
    if (wp && Vector3::Distance(transform()->position(), wp->transform()->position()) >= 2) {
        agent->SetDestination(wp->transform()->position());
        if (anim) {
            anim->SetBool("Walk", true);
            anim->SetBool("Run", false);
        }
    } else {
        waypointInd = engine::Random::Range(0, static_cast<int>(waypoints.size()));
    }
}

void EnemySight::Update() {
    if (!alive) return;
    switch (state) {
        case State::investigate: Investigate(); break;
        case State::chase:
            // Without a target the sentry stays in this state and does nothing.
            if (!agent || !target) break;
            agent->speed = chaseSpeed;
            if (Vector3::Distance(transform()->position(), target->transform()->position()) < 2) {
                agent->SetIsStopped(true);
                if (anim) anim->SetBool("Walk", false);
            } else {
                // Undoes the stop set within 2 units; otherwise the agent would stay halted once
                // the target moved off again.
                agent->SetIsStopped(false);
                agent->SetDestination(target->transform()->position());
            }
            break;
        case State::patrol: Patrol(); break;
    }
}

// Relies on Start having registered the name.
void EnemySight::EndGame() { Invoke("RaiseSight", 1); }

void EnemySight::Describe(engine::Fields& f) {
    f.Field("state", state);
    f.Field("investigateSpot", investigateSpot);
    f.Field("raycastLayer", raycastLayer);
    f.Field("range", range);
    f.Field("timer", timer);
}

// ---- ZombieOpenDoor ----
void ZombieOpenDoor::Start() {
    // A reference that is already set is kept; otherwise the search goes up the hierarchy, as this
    // component may sit on a child of the zombie.
    if (!_ZombieBehaviourAI) _ZombieBehaviourAI.Reset(gameObject()->GetComponentInParent<ZombieBehaviourAI>());
}

void ZombieOpenDoor::OnTriggerStay(engine::Collider* other) {
    // The stay callback repeats while the two overlap, so LookAround is called again and again and
    // not just on first contact.
    if (other && other->gameObject()->tag == "Closet" && _ZombieBehaviourAI) _ZombieBehaviourAI->LookAround();
}

void ZombieOpenDoor::Describe(engine::Fields& f) { f.Field("_ZombieBehaviourAI", _ZombieBehaviourAI); }

// ---- FootStepsZombie ----
void FootStepsZombie::Step() {
    if (!assignAudio || !clipsWalk || !audioSource) return;
    // The clip and volume have to be on the source before Play is called.
    audioSource->clip = clipsWalk;
    audioSource->volume = 1;
    assignAudio->Play();
}

void FootStepsZombie::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Field("audioSource", audioSource);
    f.Field("clipsWalk", clipsWalk);
    f.Field("clipsRun", clipsRun);
    f.Operation("Step", [this] { Step(); });
}

// ---- HashIDs ----
void HashIDs::Awake() {
    // The hash depends on the exact text, so a state or layer renamed in the controller must be
    // renamed here too; nothing here reports a mismatch.
    Walk = engine::StringToHash("Base Player.ZombieOldCrone_OneHanded_Walk");
    Run = engine::StringToHash("Base Player.ZombieOldCrone_OneHanded_Run");
    Attack_1 = engine::StringToHash("Base Player.ZombieOldCrone_OneHanded_Attack_1");
    Death = engine::StringToHash("Base Player.ZombieOldCrone_OneHanded_Death");
}

void HashIDs::Describe(engine::Fields& f) {
    f.Field("Walk", Walk);
    f.Field("Run", Run);
    f.Field("Attack_1", Attack_1);
    f.Field("Death", Death);
}

}  // namespace Assets::Scripts

using namespace Assets::Scripts;
WM_REGISTER_COMPONENT(BasicAI, "BasicAI");
WM_REGISTER_COMPONENT(ZombieObject, "ZombieObject");
WM_REGISTER_COMPONENT(EnemySight, "EnemySight");
WM_REGISTER_COMPONENT(ZombieOpenDoor, "ZombieOpenDoor");
WM_REGISTER_COMPONENT(FootStepsZombie, "FootStepsZombie");
WM_REGISTER_COMPONENT(HashIDs, "HashIDs");
