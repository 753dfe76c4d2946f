#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"

namespace engine {
class BoxCollider;
}

namespace Assets::Scripts {

class JumpScareBase;

// A volume that sets its scare off the first time the player walks in, once per game.
class JumpScareTrigger : public engine::Component, public ISaveable {
public:
    engine::Ref<engine::BoxCollider> mBoxCollider;
    engine::Ref<JumpScareBase> jumpScareObj;
    bool isPlayed = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
