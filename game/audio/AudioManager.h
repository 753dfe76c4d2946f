#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "game/audio/AudioController.h"
#include "game/core/SingletonPersistent.h"

namespace Tallowby::AudioSystem {

// Plays every sound and the music through pooled players, and applies the stored
// volumes to the mixer.
class AudioManager : public Assets::Scripts::SingletonPersistent<AudioManager> {
public:
    engine::Ref<AudioController> audioController;  // the player template
    engine::AudioMixer* audioMixer = nullptr;       // the game's mixer (Main unless set)
    engine::Ref<AudioController> current2DSound;
    engine::Ref<AudioController> current2DMusic;
    engine::Ref<AudioController> current3DAudio;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    // Stored volume (1 = full) to mixer decibels. 0 or less is silence: the
    // mixer's floor of -80 dB rather than minus infinity.
    static float VolumeToDecibels(float volume);
    void SetValueMixer();

    void Play3DAudio(engine::Vector3 worldPosition, engine::AudioSource* audioSource, bool ramdomPitch, float pitch);
    void Play2DSound(engine::AudioSource* audioSource, bool ramdomPitch, float pitch);
    // The clip argument is not used: the clip comes from the template.
    void Play2DMusic(engine::AudioSource* audioSource, bool fadeIn, bool fadeOut, float fadeOutDuration,
                     float fadeInDuration, std::shared_ptr<engine::AudioClip> audioClip = nullptr);
    void PauseMusic();
    void UnPauseMusic();
    void Stop2DMusic();

private:
    AudioController* TakePlayer();
    bool appliedVolumes_ = false;
};

}  // namespace Tallowby::AudioSystem
