/*
 * Declares three enemies that move by a navigation agent and three helpers for closet contact,
 * footstep sound and animation hashes. The enemies keep their working state in fields that Start
 * fills, so Update depends on Start having run. Several engine classes are only forward declared,
 * which spares users of this header the animation, audio and navigation headers.
 */
#pragma once
// The simpler walkers and the zombies' small companions.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class ZombieBehaviourAI;

// Patrols its waypoints, then chases whoever touched it.
class BasicAI : public engine::Component {
public:
    // The numbers are written out because state passes through Describe; renumbering would change
    // what a value kept as a number means.
    enum class State { patrol = 0, chase = 1 };
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    State state = State::patrol;
    // False until Start has finished; Update returns at once while it is false.
    bool alive = false;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    int waypointInd = 0;
    float partrolSpeed = 0.3f, chaseSpeed = 1;
    // Set on contact with the player, together with the chase state.
    engine::Ref<engine::GameObject> target;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Describe(engine::Fields& f) override;
};

// Walks toward the player when within 20 m.
class ZombieObject : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> player;
    // Distance at the last Update that had a player. It is 0 before the first measurement, so 0
    // alone does not mean contact.
    float dist = 0;
    engine::Ref<engine::NavMeshAgent> navComponent;
    float moveSpeed = 0, minMoveSpeed = 0.1f, maxMoveSpeed = 0.3f;
    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
};

// A sentry that stands investigating its spot.
class EnemySight : public engine::Component {
public:
    enum class State { patrol = 0, chase = 1, investigate = 2 };
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> player;
    State state = State::investigate;
    bool alive = false;
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    int waypointInd = 0;
    float partrolSpeed = 0.3f, fieldOfViewAngle = 110, chaseSpeed = 1;
    engine::Ref<engine::GameObject> target;
    // Only the horizontal direction to this point is used; if it lies straight above or below the
    // sentry, the facing is left alone.
    engine::Vector3 investigateSpot;
    // Despite its name heightMultilier acts as an offset in world units: with the object at height
    // 0 the ray starts at 1.36.
    float timer = 0, investigateWait = 10, heightMultilier = 1.36f, sightDist = 10;
    int raycastLayer = 0;
    float range = 10;
    // Shared by all sentries, so a listener hears an event without learning which one raised it.
    static inline engine::Event<int> OnEnemySight;
    void Start() override;
    void Update() override;
    void EndGame();
    void Describe(engine::Fields& f) override;

private:
    void Investigate();
    void Patrol();
};

// Makes its zombie look around when it brushes a closet.
class ZombieOpenDoor : public engine::Component {
public:
    engine::Ref<ZombieBehaviourAI> _ZombieBehaviourAI;
    bool openDoor = false;
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void Describe(engine::Fields& f) override;
};

// The zombie's footstep, called by its walk.
class FootStepsZombie : public engine::Component {
public:
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> clipsWalk;
    std::vector<std::shared_ptr<engine::AudioClip>> clipsRun;
    void Step();
    void Describe(engine::Fields& f) override;
};

// The zombie controller's state hashes, by full path.
class HashIDs : public engine::Component {
public:
    // All are 0 until Awake has computed them.
    int Walk = 0, Run = 0, Attack_1 = 0, Death = 0;
    void Awake() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
