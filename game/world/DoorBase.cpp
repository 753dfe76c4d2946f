/*
 * Gives doors their shared sound playback and field list. Both lock sounds go through one helper
 * that swaps the clip on a single audio source.
 */
#include "game/world/DoorBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/audio/AssignAudio.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

// Uses the object's name, not the Name field. DoorController builds its save key from it, so
// renaming an object loses its earlier record.
std::string DoorBase::GetName() const { return gameObject()->name; }

void DoorBase::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip || !audioSource || !assignAudio) return;
    // The clip must be set first, because Play receives only assignAudio.
    audioSource->clip = clip;
    WorldUse::Play(assignAudio.Get());
}

void DoorBase::PlaySoundLock() { PlayClip(audioClipLock); }
void DoorBase::PlaySoundUnlock() { PlayClip(audioClipUnLock); }

void DoorBase::Describe(engine::Fields& f) {
    QuestObject::Describe(f);
    f.Field("IDDoor", IDDoor);
    f.Field("audioSource", audioSource);
    f.Field("assignAudio", assignAudio);
    f.Field("audioClipLock", audioClipLock);
    f.Field("audioClipUnLock", audioClipUnLock);
    f.Field("Name", Name);
    f.Operation("PlaySoundLock", [this] { PlaySoundLock(); });
    f.Operation("PlaySoundUnlock", [this] { PlaySoundUnlock(); });
}

}  // namespace Assets::Scripts
