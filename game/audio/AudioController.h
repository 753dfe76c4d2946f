#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/audio/IPoolable.h"
#include "game/audio/Poolable.h"

namespace Tallowby::AudioSystem {

// A pooled player: copies a template source's settings onto its own source, plays,
// and goes back to its pool once the clip has ended.
class AudioController : public engine::Component, public PoolSystem::IPoolable {
public:
    engine::Ref<PoolSystem::Poolable> poolable;
    engine::Ref<engine::AudioSource> audioSource;

    PoolSystem::Poolable* GetPoolable() override;
    engine::AudioSource* GetAudioSource();

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override { CheckReturnToPool(); }

    // Runs each frame after every other update while enabled: a finished player returns to its pool.
    virtual void CheckReturnToPool();

    void PlayAudio(engine::AudioSource* templateSource, bool randomPitch, float pitch);
    void PlayAudio(std::shared_ptr<engine::AudioClip> clip, engine::AudioMixerGroup* group, bool loop, int priority,
                   float volume, float pitch, float stereoPan, float spatialBlend, float reverbZoneMix,
                   float dopplerLevel, float spread, engine::AudioRolloffMode rolloffMode, float minDistance,
                   float maxDistance);
    void FadeInAudio(float seconds);
    void FadeOutAudio(float seconds);
};

}  // namespace Tallowby::AudioSystem
