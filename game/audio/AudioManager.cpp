/*
 * Serves the game's play calls by taking a player from the pool, remembering it as the current one
 * of its kind and letting it copy the template source. The remembered player lets a later call end
 * a looping sound, cross-fade the music or pause it. Stored volumes go to the mixer once from
 * Start and again on each SetValueMixer call. Pausing music also stops the global tween clock, so
 * a pause must be followed by a resume or a stop.
 */
#include "game/audio/AudioManager.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

namespace Tallowby::AudioSystem {

using Assets::Scripts::PlayerPrefsKey;
using Assets::Scripts::Prefs;

void AudioManager::Describe(engine::Fields& f) {
    f.Field("audioController", audioController);
    f.Field("current2DSound", current2DSound);
    f.Field("current2DMusic", current2DMusic);
    f.Field("current3DAudio", current3DAudio);
    f.Operation("PauseMusic", [this] { PauseMusic(); });
    f.Operation("UnPauseMusic", [this] { UnPauseMusic(); });
    f.Operation("Stop2DMusic", [this] { Stop2DMusic(); });
    f.Operation("SetValueMixer", [this] { SetValueMixer(); });
}

void AudioManager::Awake() {
    SingletonPersistent<AudioManager>::Awake();
    if (!audioMixer) audioMixer = &engine::AudioMixer::Main();
}

void AudioManager::Start() {
    // A second manager from a later scene is on its way out; the first one applied the volumes.
    if (Instance() != this || appliedVolumes_) return;
    appliedVolumes_ = true;
    SetValueMixer();
}

float AudioManager::VolumeToDecibels(float volume) {
    // Written as a negated test so that NaN also ends at the floor.
    if (!(volume > 0)) return engine::AudioMixer::kMinDb;
    // A volume of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. A tiny 0.00001 would give
    // -100 dB and is raised to the floor.
    return std::max(engine::AudioMixer::kMinDb, 20.f * std::log10(volume));
}

void AudioManager::SetValueMixer() {
    if (!audioMixer) audioMixer = &engine::AudioMixer::Main();
    // A volume that was never stored counts as 0.5.
    auto stored = [](const char* key) { return Prefs::Exist(key) ? Prefs::GetFloat(key) : 0.5f; };
    audioMixer->SetFloat("Music", VolumeToDecibels(stored(PlayerPrefsKey::Current_Music)));
    audioMixer->SetFloat("Sound", VolumeToDecibels(stored(PlayerPrefsKey::Current_Sound)));
}

AudioController* AudioManager::TakePlayer() {
    AudioController* t = audioController.Get();
    PoolSystem::Poolable* p = t ? t->GetPoolable() : nullptr;
    if (!p || !p->poolManager) {
        engine::Debug::LogError("AudioManager has no player template with a pool manager");
        return nullptr;
    }
    // The parent matters only when a new copy is made; a reused player stays where it was.
    return p->poolManager->DePool(t, transform());
}

void AudioManager::Play3DAudio(engine::Vector3 worldPosition, engine::AudioSource* audioSource, bool ramdomPitch,
                               float pitch) {
    // A looping source never counts as finished. Clearing loop lets the earlier sound play its
    // current pass to the end, after which its player returns to the pool.
    if (current3DAudio && current3DAudio->GetAudioSource() && current3DAudio->GetAudioSource()->loop)
        current3DAudio->GetAudioSource()->loop = false;
    AudioController* c = TakePlayer();
    if (!c) return;
    current3DAudio.Reset(c);
    // Moved before playing, so the sound starts at the right place and not where a reused player
    // last stood.
    c->transform()->SetPosition(worldPosition);
    c->PlayAudio(audioSource, ramdomPitch, pitch);
}

void AudioManager::Play2DSound(engine::AudioSource* audioSource, bool ramdomPitch, float pitch) {
    if (current2DSound && current2DSound->GetAudioSource() && current2DSound->GetAudioSource()->loop)
        current2DSound->GetAudioSource()->loop = false;
    AudioController* c = TakePlayer();
    if (!c) return;
    current2DSound.Reset(c);
    c->PlayAudio(audioSource, ramdomPitch, pitch);
}

void AudioManager::Play2DMusic(engine::AudioSource* audioSource, bool fadeIn, bool fadeOut, float fadeOutDuration,
                               float fadeInDuration, std::shared_ptr<engine::AudioClip>) {
    // The cross-fade needs two players: the old one fades out on its own source while the new one,
    // taken below, fades in.
    if (current2DMusic && current2DMusic->GetAudioSource() && current2DMusic->GetAudioSource()->isPlaying() && fadeOut)
        current2DMusic->FadeOutAudio(fadeOutDuration);
    AudioController* c = TakePlayer();
    if (!c) return;
    // From here on pause, resume and stop act on the new track, and the outgoing one ends through
    // its own fade.
    current2DMusic.Reset(c);
    c->PlayAudio(audioSource, false, 1);
    if (fadeIn) c->FadeInAudio(fadeInDuration);
}

void AudioManager::PauseMusic() {
    if (current2DMusic) {
        engine::AudioSource* s = current2DMusic->GetAudioSource();
        if (s && s->isPlaying()) {
            s->Pause();
            // Muting is kept to looping tracks, because CheckReturnToPool would turn a muted
            // one-shot into a loop.
            if (s->loop) s->mute = true;
        }
    }
    // Done even when no music is current, and it holds fades of other sounds too. UnPauseMusic and
    // Stop2DMusic set the scale back to 1.
    engine::Tweens::timeScale = 0;
}

void AudioManager::UnPauseMusic() {
    if (current2DMusic)
        if (engine::AudioSource* s = current2DMusic->GetAudioSource()) {
            s->mute = false;
            s->UnPause();
        }
    engine::Tweens::timeScale = 1;
}

void AudioManager::Stop2DMusic() {
    if (current2DMusic)
        if (engine::AudioSource* s = current2DMusic->GetAudioSource()) {
            // Loop and mute each keep CheckReturnToPool from taking the player back, so a track
            // paused by PauseMusic needs both cleared.
            if (s->loop) {
                s->loop = false;
                s->mute = false;
            }
            s->Stop();
        }
    // A stop during a pause has to restart the tween clock as well, or later fades would stand
    // still.
    engine::Tweens::timeScale = 1;
}

}  // namespace Tallowby::AudioSystem

WM_REGISTER_COMPONENT(Tallowby::AudioSystem::AudioManager, "AudioManager");
