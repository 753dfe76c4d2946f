/*
 * Turns a configured template source into a play request to the audio manager. The kind flags
 * choose between positioned sound, music and flat sound, and with a kind chosen but no manager
 * instance the request is dropped silently.
 */
#include "game/audio/AssignAudio.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioManager.h"

namespace Tallowby::AudioSystem {

void AssignAudio::Describe(engine::Fields& f) {
    f.Field("is3DAudio", is3DAudio);
    f.Field("is2DSound", is2DSound);
    f.Field("is2DMusic", is2DMusic);
    f.Field("audioSource", audioSource);
    f.Field("fadeInDuration", fadeInDuration);
    f.Field("fadeOutDuration", fadeOutDuration);
    f.Field("isRanDomPitch", isRanDomPitch);
    f.Field("valuePitchRange", valuePitchRange);
    f.Operation("Play", [this] { Play(); });
    f.Operation("Stop2DMusic", [this] { Stop2DMusic(); });
}

void AssignAudio::Play() {
    AudioManager* manager = AudioManager::Instance();
    // The order of the tests settles the case of several flags: 3D wins over music, and music over
    // 2D sound.
    if (is3DAudio) {
        // The pitch is drawn even when isRanDomPitch is false; the player then keeps the
        // template's own pitch.
        if (manager)
            manager->Play3DAudio(transform()->position(), audioSource.Get(), isRanDomPitch,
                                 engine::Random::Range(valuePitchRange.x, valuePitchRange.y));
    } else if (is2DMusic) {
        // The fade-out time comes before the fade-in time in this call. The pitch settings play no
        // part for music.
        if (manager) manager->Play2DMusic(audioSource.Get(), true, true, fadeOutDuration, fadeInDuration, nullptr);
    } else if (is2DSound) {
        if (manager)
            manager->Play2DSound(audioSource.Get(), isRanDomPitch,
                                 engine::Random::Range(valuePitchRange.x, valuePitchRange.y));
    } else {
        throw std::runtime_error(kNoKindMessage);
    }
}

void AssignAudio::Stop2DMusic() {
    if (AudioManager* manager = AudioManager::Instance()) manager->Stop2DMusic();
}

}  // namespace Tallowby::AudioSystem

WM_REGISTER_COMPONENT(Tallowby::AudioSystem::AssignAudio, "AssignAudio");
