#pragma once
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts {

// A ladder (the wooden stair once it is complete): used, it takes the player to
// its nearer centre point and into ladder movement; the climb ends at a finish point.
class WoodStair : public engine::Component, public IUse, public ISaveable {
public:
    engine::Ref<engine::GameObject> part1, part2;
    engine::Ref<engine::Transform> finishPositionUp, finishPositionDown, centerUpPosition, centerDownPosition;
    engine::Ref<engine::Collider> mCollider;
    float finishPointRange = 1.0f;
    float distanceToCenterUp = 0, distanceToCenterDown = 0, distanceToFinishDown = 0, distanceToFinishUp = 0;
    bool isInUse = false;
    bool isComplete = true;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    // The player reached the centre point: the climb has begun.
    void SetInUse() { isInUse = true; }

    SaveRecord OnSave() override;
    void OnLoad() override;
    std::string GetKey() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

private:
    void ShowStair();
};

}  // namespace Assets::Scripts
