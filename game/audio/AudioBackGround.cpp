/*
 * Switches a scene's background track by writing a mixer group and a clip into one template source
 * and then playing it through AssignAudio. The public play methods differ only in the pair they
 * pass to PlayPair. On start, a gameplay scene gets its ambience track by itself, while other
 * scenes wait for a play call.
 */
#include "game/audio/AudioBackGround.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Lookup.h"

namespace Tallowby::AudioSystem {

void AudioBackGround::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Field("audioSource", audioSource);
    f.Field("mixerGroupMainMenu", mixerGroupMainMenu);
    f.Field("audioClipBGMainMenu", audioClipBGMainMenu);
    f.Field("mixerGroupNightAmbient", mixerGroupNightAmbient);
    f.Field("audioClipNightAmbient", audioClipNightAmbient);
    f.Field("mixerGroupGamplayAmbienceSound", mixerGroupGamplayAmbienceSound);
    f.Field("audioClipGameplayAmbienceSound", audioClipGameplayAmbienceSound);
    f.Field("mixerGroupHorrorAmbienceLOOP", mixerGroupHorrorAmbienceLOOP);
    f.Field("audioClipHorrorAmbienceLOOP", audioClipHorrorAmbienceLOOP);
    f.Field("mixerGroupBossChase", mixerGroupBossChase);
    f.Field("audioClipBossChase", audioClipBossChase);
    f.Operation("PlayMainMenuMusic", [this] { PlayMainMenuMusic(); });
    f.Operation("PlayBackGroundMusicInGamePlay", [this] { PlayBackGroundMusicInGamePlay(); });
    f.Operation("PlayNightAmbientAudio", [this] { PlayNightAmbientAudio(); });
    f.Operation("PlayMusicHomeWalkAmbince", [this] { PlayMusicHomeWalkAmbince(); });
    f.Operation("PLayAudioBossChase", [this] { PLayAudioBossChase(); });
}

// The first component with the matching type name decides the answer. If its field is missing or
// is not a bool, the result is false and the search does not go on.
bool AudioBackGround::IsGameplayScene() {
    // Read by name so this does not depend on the options manager's header.
    for (engine::Component* c : engine::FindObjectsOfType<engine::Component>())
        if (c->TypeName() == "GameOptionsManager") {
            engine::Value v;
            if (engine::GetField(*c, "isSceneGameplay", v) && v.IsBool()) return v.AsBool();
            return false;
        }
    return false;
}

void AudioBackGround::Start() {
    // A duplicate that is not the registered instance must not start a track over the one already
    // chosen.
    if (Instance() != this) return;
    if (IsGameplayScene()) PlayBackGroundMusicInGamePlay();
}

void AudioBackGround::PlayPair(engine::AudioMixerGroup* group, const std::shared_ptr<engine::AudioClip>& clip) {
    // Without a clip nothing is touched, so the current track goes on. A null mixer group is not
    // checked and is simply written to the source.
    if (!assignAudio || !audioSource || !clip) return;
    // Group and clip must be in place before Play, because the pooled player copies them from the
    // template during that call. The track already playing runs on its player's own source, so
    // changing the template does not disturb it.
    audioSource->outputAudioMixerGroup = group;
    audioSource->clip = clip;
    assignAudio->Play();
}

void AudioBackGround::PlayMainMenuMusic() { PlayPair(mixerGroupMainMenu, audioClipBGMainMenu); }
void AudioBackGround::PlayBackGroundMusicInGamePlay() {
    PlayPair(mixerGroupGamplayAmbienceSound, audioClipGameplayAmbienceSound);
}
void AudioBackGround::PlayNightAmbientAudio() { PlayPair(mixerGroupNightAmbient, audioClipNightAmbient); }
void AudioBackGround::PlayMusicHomeWalkAmbince() { PlayPair(mixerGroupHorrorAmbienceLOOP, audioClipHorrorAmbienceLOOP); }
void AudioBackGround::PLayAudioBossChase() { PlayPair(mixerGroupBossChase, audioClipBossChase); }

}  // namespace Tallowby::AudioSystem

WM_REGISTER_COMPONENT(Tallowby::AudioSystem::AudioBackGround, "AudioBackGround");
