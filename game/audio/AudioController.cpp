/*
 * Plays one sound on a pooled object's own source and hands the object back once the sound is
 * over. PlayAudio copies the settings, starts the source and enables the component. The late
 * update then polls the source until it has finished, disables the component and returns it to the
 * pool. Fades are tweens tagged with this component, so a new sound or fade can cancel the
 * previous one.
 */
#include "game/audio/AudioController.h"

#include "engine/anim/Tween.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Tallowby::AudioSystem {

// Looked up on demand as well as in Awake, so the pool manager can also ask a template whose Awake
// has not run.
PoolSystem::Poolable* AudioController::GetPoolable() {
    if (!poolable) poolable.Reset(GetComponent<PoolSystem::Poolable>());
    return poolable.Get();
}

engine::AudioSource* AudioController::GetAudioSource() {
    if (!audioSource) audioSource.Reset(GetComponent<engine::AudioSource>());
    return audioSource.Get();
}

void AudioController::Describe(engine::Fields& f) {
    f.Field("poolable", poolable);
    f.Field("audioSource", audioSource);
    f.Operation("FadeInAudio", [this](float s) { FadeInAudio(s); });
    f.Operation("FadeOutAudio", [this](float s) { FadeOutAudio(s); });
}

void AudioController::Awake() {
    GetPoolable();
    GetAudioSource();
}

void AudioController::CheckReturnToPool() {
    engine::AudioSource* s = GetAudioSource();
    if (!s) return;
    // A paused player is not finished: it keeps its place until resumed or stopped.
    if (!s->clip || s->loop || s->isPlaying() || s->mute || s->isPaused()) {
        // A muted player is made to loop, so its clip cannot run out while it is muted.
        if (s->mute && !s->loop) s->loop = true;
        return;
    }
    PoolSystem::Poolable* p = GetPoolable();
    // Disabled before the hand-over so that the next late update does not return the same player
    // again, which would put it in the free queue twice. PlayAudio enables it on reuse.
    SetEnabled(false);
    if (!p || !p->poolManager) {
        engine::Debug::LogError("AudioController '" + name() + "' has no pool manager to return to");
        return;
    }
    p->poolManager->EndPool(this);
}

void AudioController::PlayAudio(engine::AudioSource* t, bool randomPitch, float pitch) {
    if (!t) {
        engine::Debug::LogError("AudioController.PlayAudio: no template source");
        return;
    }
    // Only the pitch can differ from the template: the passed value replaces it when randomPitch
    // is set.
    PlayAudio(t->clip, t->outputAudioMixerGroup, t->loop, t->priority, t->volume, randomPitch ? pitch : t->pitch,
              t->panStereo, t->spatialBlend, t->reverbZoneMix, t->dopplerLevel, t->spread, t->rolloffMode,
              t->minDistance, t->maxDistance);
}

void AudioController::PlayAudio(std::shared_ptr<engine::AudioClip> clip, engine::AudioMixerGroup* group, bool loop,
                                int priority, float volume, float pitch, float stereoPan, float spatialBlend,
                                float reverbZoneMix, float dopplerLevel, float spread,
                                engine::AudioRolloffMode rolloffMode, float minDistance, float maxDistance) {
    engine::AudioSource* s = GetAudioSource();
    if (!s) {
        engine::Debug::LogError("AudioController '" + name() + "' has no audio source");
        return;
    }
    // A reused player must not keep a fade of its previous sound.
    engine::Tweens::KillAll(this);
    s->clip = std::move(clip);
    s->outputAudioMixerGroup = group;
    s->loop = loop;
    s->priority = priority;
    s->volume = volume;
    s->pitch = pitch;
    s->panStereo = stereoPan;
    s->spatialBlend = spatialBlend;
    s->reverbZoneMix = reverbZoneMix;
    s->dopplerLevel = dopplerLevel;
    s->spread = spread;
    s->rolloffMode = rolloffMode;
    s->minDistance = minDistance;
    s->maxDistance = maxDistance;
    s->Play();
    // Switches the late-update check back on after an earlier return to the pool turned it off.
    SetEnabled(true);
}

void AudioController::FadeInAudio(float seconds) {
    engine::AudioSource* s = GetAudioSource();
    // A fade needs a playing source, so this has to be called after PlayAudio.
    if (!s || !s->isPlaying()) return;
    engine::Tweens::KillAll(this);
    s->volume = 0;
    // The tween callbacks hold a Ref instead of the bare pointer, so each can check that the
    // source still exists before touching it.
    engine::Ref<engine::AudioSource> src(s);
    engine::Tweens::To([src] { return src ? src->volume : 0.f; }, [src](float v) { if (src) src->volume = v; }, 1.0f,
                       seconds, engine::Tweens::kDefaultEase, this);
}

void AudioController::FadeOutAudio(float seconds) {
    engine::AudioSource* s = GetAudioSource();
    if (!s || !s->isPlaying() || !(s->volume > 0)) return;
    engine::Tweens::KillAll(this);
    engine::Ref<engine::AudioSource> src(s);
    engine::Tweens::To([src] { return src ? src->volume : 0.f; }, [src](float v) { if (src) src->volume = v; }, 0.0f,
                       seconds, engine::Tweens::kDefaultEase, this)
        .OnComplete([src] {
            if (src && src->isPlaying()) {
                // Stopping and clearing loop together let the player go home: CheckReturnToPool
                // keeps a looping source even when it is silent.
                src->Stop();
                src->loop = false;
            }
        });
}

}  // namespace Tallowby::AudioSystem

WM_REGISTER_COMPONENT(Tallowby::AudioSystem::AudioController, "AudioController");
