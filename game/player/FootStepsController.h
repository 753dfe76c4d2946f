#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class PlayerController;

// The player's steps: a sound at most every timeStep while walking upright.
class FootStepsController : public engine::Component {
public:
    float timeStep = 0.4f;
    float errorVariation = 0.01f;
    engine::Ref<PlayerController> playerController;
    float startTime = 0;
    engine::Vector3 oldPlayerPosition;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<std::shared_ptr<engine::AudioClip>> defaultFootsteps, waterFootsteps;

    void Start() override;
    void LateUpdate() override;
    void Describe(engine::Fields& f) override;
    int stepsPlayed = 0;
};

// Shakes the object it is on, about its own origin, for a while.
class CameraShake : public engine::Component {
public:
    void Shake(float duration, float magnitude);
    void Describe(engine::Fields& f) override;
};

// Catches the item resting in a drawer or closet as it opens, so the item rides with it.
class ClosetHolder : public engine::Component {
public:
    bool isFirst = true;
    float waitTime = 1;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
