#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace Tallowby::AudioSystem {

// A trigger volume: when the player walks in, the shared ambience source fades
// out, switches to this zone's clip and fades back in.
class AmbienceZone : public engine::Component {
public:
    engine::Ref<engine::AudioSource> AmbienceSource;
    std::shared_ptr<engine::AudioClip> Ambience;
    float TargetVolume = 1;
    float FadeSpeed = 0.5f;  // volume per second
    bool triggerEnter = false;
    bool fadedOut = false;
    bool fadedIn = false;

    void Describe(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Update() override;

    // What entering does for the object that owns the entering collider.
    void EnterWith(engine::GameObject* other);
};

}  // namespace Tallowby::AudioSystem
