#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "game/audio/AssignAudio.h"
#include "game/core/SingletonSingle.h"

namespace Tallowby::AudioSystem {

// Switches the background track of a scene; each switch goes through one AssignAudio
// (as 2D music it cross-fades).
class AudioBackGround : public Assets::Scripts::SingletonSingle<AudioBackGround> {
public:
    engine::Ref<AssignAudio> assignAudio;
    engine::Ref<engine::AudioSource> audioSource;  // assignAudio's template
    engine::AudioMixerGroup* mixerGroupMainMenu = nullptr;
    std::shared_ptr<engine::AudioClip> audioClipBGMainMenu;
    engine::AudioMixerGroup* mixerGroupNightAmbient = nullptr;
    std::shared_ptr<engine::AudioClip> audioClipNightAmbient;
    engine::AudioMixerGroup* mixerGroupGamplayAmbienceSound = nullptr;
    std::shared_ptr<engine::AudioClip> audioClipGameplayAmbienceSound;
    engine::AudioMixerGroup* mixerGroupHorrorAmbienceLOOP = nullptr;
    std::shared_ptr<engine::AudioClip> audioClipHorrorAmbienceLOOP;
    engine::AudioMixerGroup* mixerGroupBossChase = nullptr;
    std::shared_ptr<engine::AudioClip> audioClipBossChase;

    void Describe(engine::Fields& f) override;
    void Start() override;

    void PlayMainMenuMusic();
    void PlayBackGroundMusicInGamePlay();
    void PlayNightAmbientAudio();
    void PlayMusicHomeWalkAmbince();
    void PLayAudioBossChase();

    // Whether the scene's game-options manager reports a gameplay scene (false without one).
    static bool IsGameplayScene();

private:
    void PlayPair(engine::AudioMixerGroup* group, const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace Tallowby::AudioSystem
