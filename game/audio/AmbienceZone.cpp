/*
 * Cross-fades one shared ambience source from clip to clip as the player walks between trigger
 * zones. Entering a zone arms it and disarms the others, and its per-frame update then lowers the
 * volume, swaps the clip and raises the volume again. The two fade flags record which of these
 * stages is done.
 */
#include "game/audio/AmbienceZone.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace Tallowby::AudioSystem {

void AmbienceZone::Describe(engine::Fields& f) {
    f.Field("AmbienceSource", AmbienceSource);
    f.Field("Ambience", Ambience);
    f.Field("TargetVolume", TargetVolume);
    f.Field("FadeSpeed", FadeSpeed);
    f.Field("triggerEnter", triggerEnter);
    f.Field("fadedOut", fadedOut);
    f.Field("fadedIn", fadedIn);
}

void AmbienceZone::OnTriggerEnter(engine::Collider* other) {
    if (other) EnterWith(other->gameObject());
}

void AmbienceZone::EnterWith(engine::GameObject* other) {
    // An armed zone ignores a second entry, so walking back in does not restart its fade.
    if (!other || !other->CompareTag("Player") || triggerEnter || !AmbienceSource) return;
    if (AmbienceSource->clip == Ambience) return;
    triggerEnter = true;
    // Clearing both flags sends Update back to the fade-out stage, which a zone that has finished
    // once would otherwise skip.
    fadedOut = false;
    fadedIn = false;
    // The latest zone entered takes the shared source over.
    for (AmbienceZone* z : engine::FindObjectsOfType<AmbienceZone>(true))
        if (z != this) z->triggerEnter = false;
}

void AmbienceZone::Update() {
    if (!triggerEnter || !AmbienceSource) return;
    engine::AudioSource* s = AmbienceSource.Get();
    const float step = engine::Time::deltaTime * FadeSpeed;
    if (!fadedOut) {
        if (s->volume > 0.01f) {
            s->volume -= step;
        } else {
            s->volume = 0;
            s->Stop();  // a new clip starts from its beginning
            s->clip = Ambience;
            fadedOut = true;
        }
    }
    // Tested in the same frame as the swap, so the new clip starts at once. With the default speed
    // of 0.5 per second, the rise from 0 to 1 takes about two seconds.
    if (fadedOut && !fadedIn) {
        if (s->volume <= TargetVolume) {
            if (!s->isPlaying()) s->Play();
            s->volume += step;
        } else {
            s->volume = TargetVolume;
            fadedIn = true;
        }
    }
}

}  // namespace Tallowby::AudioSystem

WM_REGISTER_COMPONENT(Tallowby::AudioSystem::AmbienceZone, "AmbienceZone");
