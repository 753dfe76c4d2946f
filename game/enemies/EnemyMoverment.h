#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace Assets::Scripts {

// Walks the boss along its navigation agent and keeps its animator in step.
class EnemyMoverment : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> navComponent;
    engine::Ref<engine::Animator> bossAnimator;
    float rotateSpeed = 5;

    bool MoveToPosition(const engine::Vector3& position);
    void StopMove();
    void LookAround();
    void SetSpeed(float speed);
    void Restart();

    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
