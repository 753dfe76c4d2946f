#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class CharacterController;
class NavMeshAgent;
}  // namespace engine

namespace Assets::Scripts {

// The Hollow Girl: walks after the player wherever the navigation mesh reaches.
class LittleGirlControl : public engine::Component {
public:
    static constexpr float kTurnRate = 5.0f;

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> player;
    // The agent's settings from the scene, applied when created; below 0 leaves the agent's own.
    float agentSpeed = -1;
    float stoppingDistance = -1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
