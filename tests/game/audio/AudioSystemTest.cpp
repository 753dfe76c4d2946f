/*
 * Drives game audio frame by frame and checks volumes, players and clips as time passes. A request
 * made through AssignAudio, or directly to AudioManager, names a template AudioSource; the manager
 * copies its settings onto a pooled AudioController, keeps that player as the current 3D sound, 2D
 * sound or music, and the player goes back to the pool when it is done. AudioBackGround chooses
 * the clip and mixer group for music on top of that path. AmbienceZone works apart from it, with
 * several zones taking turns on one shared source. The mixer, the stored preferences and the tween
 * time scale are static, so the order of setup matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/AmbienceZone.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioBackGround.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioManager.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/Harness.h"

namespace {

using engine::AudioSource;
using Tallowby::AudioSystem::AmbienceZone;
using Tallowby::AudioSystem::AssignAudio;
using Tallowby::AudioSystem::AudioBackGround;
using Tallowby::AudioSystem::AudioController;
using Tallowby::AudioSystem::AudioManager;

// The manager comes last: a root that moves itself to the persistent scene while
// the scene goes live makes the root after it miss its activation.
constexpr const char* kScene = R"({"objects": [
  {"name": "Ears", "components": [{"type": "AudioListener"}]},
  {"name": "Door", "transform": {"position": [4, 1, 2]}, "components": [
    {"type": "AudioSource", "fields": {"clip": "door_open", "outputAudioMixerGroup": "Sound", "spatialBlend": 1,
                                       "volume": 0.7, "minDistance": 2, "maxDistance": 30, "rolloffMode": 1}},
    {"type": "AssignAudio", "fields": {"is3DAudio": true, "audioSource": "Door#AudioSource"}}]},
  {"name": "Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "bg_main_menu", "outputAudioMixerGroup": "Music", "loop": true}},
    {"type": "AssignAudio", "fields": {"is2DMusic": true, "audioSource": "Music#AudioSource",
                                       "fadeInDuration": 1, "fadeOutDuration": 1}}]},
  {"name": "AudioManager", "prefab": "AudioManager"}
]})";

// Tests that need the manager call Load themselves, because some must first store preferences or
// run without a manager. Until then manager is null.
class AudioSystemTest : public ::testing::Test {
protected:
    // The mixer is shared by the whole process and the tests change its volumes, so each test
    // starts from a reloaded one.
    void SetUp() override {
        engine::AudioMixer::Reload();
        engine::Resources::ClearCache();
    }
    // The frame after loading lets the manager start up. A failed ASSERT here leaves only this
    // helper, so the calling test would carry on with a null manager.
    void Load() {
        h.LoadSceneText("AudioTest", kScene);
        h.Step();
        manager = AudioManager::Instance();
        ASSERT_TRUE(manager);
    }
    // A template source on its own object with a short tone.
    AudioSource* Template(const char* name, float seconds, bool loop, const char* group = "Sound") {
        // The object goes into the current scene, so a scene must exist by now. The tone's length
        // is chosen by the caller, which lets a test work out exactly when playback ends.
        auto* go = engine::GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = wmtest::ToneClip(seconds);
        s->loop = loop;
        s->outputAudioMixerGroup = engine::AudioMixer::Main().FindGroup(group);
        return s;
    }
    // The pool is looked up by the type of the poolable on the manager's own audioController,
    // which is the key shared by the players.
    Tallowby::PoolSystem::Pool* PlayerPool() {
        auto* p = manager->audioController->GetPoolable();
        return p->poolManager->FindPool(p->poolableType.get());
    }
    static float Db(const char* param) {
        // A value far outside the mixer's range: if the parameter is not found and db stays
        // untouched, the comparisons fail instead of passing by chance.
        float db = 1234;
        engine::AudioMixer::Main().GetFloat(param, db);
        return db;
    }
    wmtest::Harness h;
    AudioManager* manager = nullptr;
};

TEST_F(AudioSystemTest, StoredVolumesReachTheMixerInDecibels) {
    struct Case {
        bool stored;
        float music, sound;
        float musicDb, soundDb;
    } cases[] = {
        {false, 0, 0, -6.0206f, -6.0206f},  // absent: 0.5
        {true, 1.0f, 0.5f, 0, -6.0206f},
        {true, 0.1f, 1.0f, -20, 0},
        {true, 0.0f, -1.0f, -80, -80},  // silence: the mixer's floor, never -inf or NaN
    };
    for (const auto& c : cases) {
        // Preferences carry over from one case to the next, so both keys are removed first. The
        // case with nothing stored depends on this to reach the default.
        engine::PlayerPrefs::DeleteKey("CurrentMusic");
        engine::PlayerPrefs::DeleteKey("CurrentSound");
        if (c.stored) {
            engine::PlayerPrefs::SetFloat("CurrentMusic", c.music);
            engine::PlayerPrefs::SetFloat("CurrentSound", c.sound);
        }
        // Without the reload, a call that set nothing could pass on values left by the case
        // before.
        engine::AudioMixer::Reload();
        // A bare object outside any scene is enough, since SetValueMixer needs only the
        // preferences and the mixer.
        AudioManager m;
        m.SetValueMixer();
        EXPECT_NEAR(Db("Music"), c.musicDb, 1e-3) << c.music;
        EXPECT_NEAR(Db("Sound"), c.soundDb, 1e-3) << c.sound;
        EXPECT_FALSE(std::isnan(Db("Music")));
    }
    // NaN fails every ordered comparison, so it slips through a simple "below the minimum" check
    // and is tested on its own.
    EXPECT_EQ(AudioManager::VolumeToDecibels(std::nanf("")), engine::AudioMixer::kMinDb);
}

TEST_F(AudioSystemTest, ManagerAppliesStoredVolumesWhenItStarts) {
    // Stored before Load because the manager reads the preferences as it starts. Sound is left
    // unset and so comes out at the default of 0.5, about -6 dB.
    engine::PlayerPrefs::SetFloat("CurrentMusic", 0.1f);
    Load();
    EXPECT_NEAR(Db("Music"), -20, 1e-3);
    EXPECT_NEAR(Db("Sound"), -6.0206f, 1e-3);
}

// The player is a child of the manager's object but is placed at the door's world position once,
// when the sound starts. The checks after that compare the settings copied from the door's
// template.
TEST_F(AudioSystemTest, ThreeDimensionalSoundPlaysAtTheOwnerAndReturnsWhenDone) {
    Load();
    auto* door = wmtest::Harness::Find("Door")->GetComponent<AssignAudio>();
    door->Play();
    AudioController* player = manager->current3DAudio.Get();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->gameObject()->parent(), manager->gameObject());
    EXPECT_EQ(player->transform()->position(), engine::Vector3(4, 1, 2));
    AudioSource* s = player->GetAudioSource();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip->name, "door_open");
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_FLOAT_EQ(s->spatialBlend, 1);
    EXPECT_FLOAT_EQ(s->minDistance, 2);
    EXPECT_FLOAT_EQ(s->maxDistance, 30);
    EXPECT_EQ(s->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(s->outputAudioMixerGroup->name, "Sound");
    EXPECT_TRUE(player->enabled());
    // It does not follow its owner.
    door->transform()->SetPosition({0, 0, 0});
    h.Step();
    EXPECT_EQ(player->transform()->position(), engine::Vector3(4, 1, 2));
    // The extra 0.1 s gives the player a few frames after the clip's end to notice it and return
    // itself.
    h.RunFor(s->clip->length() + 0.1f);
    EXPECT_FALSE(player->enabled()) << "finished: back in the pool with its update off";
    EXPECT_EQ(h.log().CountErrors(), 0);
    EXPECT_TRUE(PlayerPool()->IsDataAvailable());
    // The next sound reuses it.
    door->Play();
    // The pool had this one player free, so getting the same pointer back shows that it was reused
    // and not joined by a new one.
    EXPECT_EQ(manager->current3DAudio.Get(), player);
}

TEST_F(AudioSystemTest, BothThreeDAndTwoDSetPlaysAsThreeD) {
    Load();
    auto* door = wmtest::Harness::Find("Door")->GetComponent<AssignAudio>();
    // The scene already sets is3DAudio on the door, so both flags are now on and the 3D choice has
    // to win.
    door->is2DSound = true;
    door->Play();
    EXPECT_TRUE(manager->current3DAudio);
    EXPECT_FALSE(manager->current2DSound);
}

TEST_F(AudioSystemTest, NoKindChosenIsAnErrorWithOrWithoutAManager) {
    // ADD_FAILURE records a failure without leaving the function, so a missing exception is
    // reported and the test goes on.
    auto expectError = [](AssignAudio* a) {
        try {
            a->Play();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Vui lòng chọn loại âm thanh nếu không sẽ không có âm thanh nào được phát ra");
        }
    };
    // This scene has no AudioManager. The error is still expected, so the kind must be checked
    // before the manager is looked for.
    h.runtime().scenes().CreateScene("Bare");
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<AssignAudio>();
    expectError(bare);
    // Without a manager the other kinds do nothing and report nothing.
    bare->is2DSound = true;
    bare->Play();
    EXPECT_EQ(h.log().CountErrors(), 0);
    Load();
    auto* door = wmtest::Harness::Find("Door")->GetComponent<AssignAudio>();
    // This was the door's one chosen kind. With a manager present the result must be the same
    // error, and no player may be taken for it.
    door->is3DAudio = false;
    expectError(door);
    EXPECT_FALSE(manager->current3DAudio);
}

TEST_F(AudioSystemTest, RandomPitchReplacesTheTemplatesPitch) {
    Load();
    auto* door = wmtest::Harness::Find("Door")->GetComponent<AssignAudio>();
    door->audioSource->pitch = 0.8f;
    // Both ends of the range are equal, so the random pick has a single possible result and can be
    // compared exactly. The first Play, with the flag off, must ignore the range and keep the
    // template's 0.8.
    door->valuePitchRange = {1.25f, 1.25f};
    door->Play();
    EXPECT_FLOAT_EQ(manager->current3DAudio->GetAudioSource()->pitch, 0.8f);
    door->isRanDomPitch = true;
    door->Play();
    EXPECT_FLOAT_EQ(manager->current3DAudio->GetAudioSource()->pitch, 1.25f);
}

// A new 2D sound does not cut off a looping one. It clears the loop flag, so the old player
// finishes its current pass and returns to the pool while the new one is already playing.
TEST_F(AudioSystemTest, LoopingTwoDSoundFollowedByAnotherPlaysOutAndReturns) {
    Load();
    AudioSource* loopT = Template("LoopT", 0.5f, true);
    AudioSource* shotT = Template("ShotT", 2.0f, false);
    manager->Play2DSound(loopT, false, 1);
    AudioController* first = manager->current2DSound.Get();
    // After 1.2 s a 0.5 s loop has run twice and is about 0.2 s into its third pass.
    h.RunFor(1.2f);
    EXPECT_TRUE(first->GetAudioSource()->isPlaying()) << "looping";
    float at = first->GetAudioSource()->time();
    manager->Play2DSound(shotT, false, 1);
    AudioController* second = manager->current2DSound.Get();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->GetAudioSource()->isPlaying()) << "starts at once";
    EXPECT_FALSE(first->GetAudioSource()->loop);
    EXPECT_TRUE(first->GetAudioSource()->isPlaying()) << "plays to the end of its clip";
    // What is left of the pass, plus a small margin for whole frames. With the position near 0.2 s
    // this is about 0.36 s, well inside the 2 s of the second sound.
    h.RunFor(0.5f - at + 0.06f);
    EXPECT_FALSE(first->GetAudioSource()->isPlaying());
    EXPECT_FALSE(first->enabled());
    EXPECT_EQ(PlayerPool()->inActives.size(), 1u);
    // The pool holds its entries as IPoolable, so the player is converted to that base before the
    // pointers are compared.
    EXPECT_EQ(PlayerPool()->inActives.front().Get(), static_cast<Tallowby::PoolSystem::IPoolable*>(first));
    EXPECT_TRUE(second->GetAudioSource()->isPlaying());
}

// The scene gives this music a fade of 1 s in each direction, so 1.1 s is enough to complete
// either one.
TEST_F(AudioSystemTest, MusicCrossFades) {
    Load();
    auto* music = wmtest::Harness::Find("Music")->GetComponent<AssignAudio>();
    music->Play();
    AudioController* a = manager->current2DMusic.Get();
    EXPECT_FLOAT_EQ(a->GetAudioSource()->volume, 0) << "fades in from silence";
    h.RunFor(1.1f);
    EXPECT_FLOAT_EQ(a->GetAudioSource()->volume, 1) << "to full volume, not the template's";
    // Changing the template does not disturb the music that is playing, because the player has a
    // source of its own. The second Play needs a second player, as the first is still busy fading
    // out.
    music->audioSource->clip = engine::AudioClips::Get("bg_boss_chase");
    music->Play();
    AudioController* b = manager->current2DMusic.Get();
    ASSERT_NE(a, b);
    h.RunFor(0.5f);
    EXPECT_TRUE(a->GetAudioSource()->isPlaying()) << "the two overlap";
    EXPECT_GT(b->GetAudioSource()->volume, 0);
    EXPECT_LT(a->GetAudioSource()->volume, 1);
    // Together with the 0.5 s above this makes 1.1 s, past the end of both fades.
    h.RunFor(0.6f);
    EXPECT_FALSE(a->GetAudioSource()->isPlaying());
    EXPECT_FALSE(a->GetAudioSource()->loop);
    EXPECT_FALSE(a->enabled()) << "faded out, stopped and returned";
    EXPECT_EQ(b->GetAudioSource()->clip->name, "bg_boss_chase");
    EXPECT_FLOAT_EQ(b->GetAudioSource()->volume, 1);
}

TEST_F(AudioSystemTest, PausingLoopingMusicFreezesItAndItsFadeUntilResumed) {
    Load();
    auto* music = wmtest::Harness::Find("Music")->GetComponent<AssignAudio>();
    music->Play();
    // Stops 0.4 s into the 1 s fade, so the volume lies strictly between 0 and 1 and a frozen fade
    // can be told from a finished one.
    h.RunFor(0.4f);
    AudioController* m = manager->current2DMusic.Get();
    AudioSource* s = m->GetAudioSource();
    float vol = s->volume, at = s->time();
    ASSERT_GT(vol, 0);
    ASSERT_LT(vol, 1);
    // The freeze works through the time scale shared by all tweens, so other running tweens stop
    // as well until UnPauseMusic sets it back to 1.
    manager->PauseMusic();
    EXPECT_EQ(engine::Tweens::timeScale, 0);
    EXPECT_TRUE(s->mute);
    h.RunFor(2.0f);
    EXPECT_FLOAT_EQ(s->volume, vol) << "the fade is frozen";
    EXPECT_FLOAT_EQ(s->time(), at);
    // A paused source must not be taken for one that has finished, or the player would go back to
    // the pool and there would be nothing to resume.
    EXPECT_TRUE(m->enabled()) << "kept, not returned to the pool";
    EXPECT_EQ(wmtest::RenderLevel(441).both(), 0);
    manager->UnPauseMusic();
    EXPECT_EQ(engine::Tweens::timeScale, 1);
    EXPECT_FALSE(s->mute);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), at, 0.011f) << "continues where it stopped";
    EXPECT_GT(wmtest::RenderLevel(441).both(), 0) << "audible again";
    h.RunFor(0.3f);
    EXPECT_GT(s->volume, vol) << "the fade continues";
    // Brings the unpaused time to 0.4 + 0.3 + 0.5 = 1.2 s, beyond the 1 s fade. The 2 s spent
    // paused do not count.
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(s->volume, 1);
}

// The looping case is tested above; a one-shot is more easily mistaken for finished, since it is
// expected to end and be returned. If that happened during the pause, the next sound would take
// over the player and the music would be lost.
TEST_F(AudioSystemTest, PausedOneShotMusicIsNotHandedToAnotherSound) {
    Load();
    AudioSource* jingle = Template("Jingle", 1.0f, false, "Music");
    manager->Play2DMusic(jingle, false, false, 0, 0);
    AudioController* m = manager->current2DMusic.Get();
    h.RunFor(0.2f);
    manager->PauseMusic();
    h.RunFor(0.5f);
    EXPECT_TRUE(m->enabled());
    // One player has been created so far and it is still in use, so the pool has none to hand out.
    EXPECT_FALSE(PlayerPool()->IsDataAvailable());
    manager->UnPauseMusic();
    EXPECT_TRUE(m->GetAudioSource()->isPlaying());
}

TEST_F(AudioSystemTest, ANewSoundOnAPlayerThatWasFadingOutIsLeftAlone) {
    Load();
    // A short jingle, faded out by the next music over longer than it has left to play:
    // it ends mid-fade and its player goes back to the pool with the fade still running.
    AudioSource* jingle = Template("Jingle", 0.3f, false, "Music");
    AudioSource* next = Template("Next", 5.0f, true, "Music");
    manager->Play2DMusic(jingle, false, false, 0, 0);
    AudioController* faded = manager->current2DMusic.Get();
    h.RunFor(0.1f);
    // The jingle is 0.1 s in when a 2 s fade-out starts, so it would run until 2.1 s, but the clip
    // ends at 0.3 s. At 0.5 s the player is checked and reused, and by 2.5 s the old fade's end
    // has passed while the 3 s shot is still playing.
    manager->Play2DMusic(next, false, true, 2.0f, 0);
    h.RunFor(0.4f);
    ASSERT_FALSE(faded->enabled()) << "the jingle ended and its player was returned";

    AudioSource* shot = Template("Shot", 3.0f, false);
    // Neither 0 nor 1, so a leftover fade or a plain reset of the volume would both show up.
    shot->volume = 0.8f;
    manager->Play2DSound(shot, false, 1);
    ASSERT_EQ(manager->current2DSound.Get(), faded) << "the pool hands the same player out again";
    h.RunFor(2.0f);  // past the end of the old fade
    EXPECT_FLOAT_EQ(faded->GetAudioSource()->volume, 0.8f);
    EXPECT_TRUE(faded->GetAudioSource()->isPlaying()) << "the old fade's end does not stop the new sound";
}

// Stops the music while it is paused. Stopping has to undo the pause too: with the time scale left
// at 0 later fades would stand still, and a player returned muted would be silent for its next
// sound.
TEST_F(AudioSystemTest, StopMusicEndsTheLoopAndReturnsThePlayer) {
    Load();
    wmtest::Harness::Find("Music")->GetComponent<AssignAudio>()->Play();
    h.RunFor(0.3f);
    manager->PauseMusic();
    AudioController* m = manager->current2DMusic.Get();
    manager->Stop2DMusic();
    EXPECT_EQ(engine::Tweens::timeScale, 1);
    EXPECT_FALSE(m->GetAudioSource()->loop);
    EXPECT_FALSE(m->GetAudioSource()->mute);
    // Stopping does not itself return the player; its next update does.
    h.Step();
    EXPECT_FALSE(m->enabled());
    EXPECT_TRUE(PlayerPool()->IsDataAvailable());
}

TEST_F(AudioSystemTest, FadesDoNothingOnAPlayerThatIsNotPlaying) {
    Load();
    AudioSource* t = Template("T", 1.0f, false);
    manager->Play2DSound(t, false, 1);
    AudioController* c = manager->current2DSound.Get();
    // No frame is run after this, so the player has not yet been returned and the fades meet a
    // source that is merely stopped.
    c->GetAudioSource()->Stop();
    c->GetAudioSource()->volume = 0.6f;
    c->FadeInAudio(0.5f);
    c->FadeOutAudio(0.5f);
    EXPECT_FLOAT_EQ(c->GetAudioSource()->volume, 0.6f);
    // No tween may be left behind, since one would go on changing the volume after the player had
    // been given to another sound.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

// The clip lasts 0.2 s, yet after 0.5 s the player is still in use: a muted player is switched to
// looping instead of being returned. PauseMusic mutes its player as well.
TEST_F(AudioSystemTest, MutedOneShotIsKeptAndSetToLoop) {
    Load();
    AudioSource* t = Template("T", 0.2f, false);
    manager->Play2DSound(t, false, 1);
    AudioController* c = manager->current2DSound.Get();
    c->GetAudioSource()->mute = true;  // mute is not among the copied settings
    h.RunFor(0.5f);
    EXPECT_TRUE(c->GetAudioSource()->loop);
    EXPECT_TRUE(c->enabled());
}

// The template source has no clip, so what plays must come from the fields of AudioBackGround.
// Boss chase uses the "Sound" group where the others use "Music", which shows that the group is
// switched along with the clip. The night ambience is left unset for the last check.
constexpr const char* kBackgroundScene = R"({"objects": [
  {"name": "Background", "components": [
    {"type": "AudioSource", "fields": {"loop": true}},
    {"type": "AssignAudio", "fields": {"is2DMusic": true, "audioSource": "Background#AudioSource"}},
    {"type": "AudioBackGround", "fields": {
      "assignAudio": "Background#AssignAudio", "audioSource": "Background#AudioSource",
      "mixerGroupMainMenu": "Music", "audioClipBGMainMenu": "bg_main_menu",
      "mixerGroupGamplayAmbienceSound": "Music", "audioClipGameplayAmbienceSound": "bg_gameplay_ambience",
      "mixerGroupBossChase": "Sound", "audioClipBossChase": "bg_boss_chase",
      "mixerGroupHorrorAmbienceLOOP": "Music", "audioClipHorrorAmbienceLOOP": "bg_horror_ambience_loop"}}]},
  {"name": "AudioManager", "prefab": "AudioManager"}
]})";

TEST_F(AudioSystemTest, BackgroundSwitchesTracksAndSkipsMissingClips) {
    h.LoadSceneText("Bg", kBackgroundScene);
    h.Step();
    manager = AudioManager::Instance();
    auto* bg = AudioBackGround::Instance();
    ASSERT_TRUE(bg);
    EXPECT_FALSE(manager->current2DMusic) << "no options manager: not a gameplay scene, nothing at start";
    struct Case {
        void (AudioBackGround::*play)();
        const char* clip;
        const char* group;
    } cases[] = {
        {&AudioBackGround::PlayMainMenuMusic, "bg_main_menu", "Music"},
        {&AudioBackGround::PLayAudioBossChase, "bg_boss_chase", "Sound"},
        {&AudioBackGround::PlayBackGroundMusicInGamePlay, "bg_gameplay_ambience", "Music"},
        {&AudioBackGround::PlayMusicHomeWalkAmbince, "bg_horror_ambience_loop", "Music"},
    };
    // Each call goes through a member function pointer. The checks read the current player and not
    // the template, so they cover the whole path from the switcher through AssignAudio to the
    // manager.
    for (const auto& c : cases) {
        (bg->*c.play)();
        AudioSource* s = manager->current2DMusic->GetAudioSource();
        EXPECT_EQ(s->clip->name, c.clip);
        EXPECT_EQ(s->outputAudioMixerGroup->name, c.group);
        h.RunFor(0.2f);
    }
    AudioController* before = manager->current2DMusic.Get();
    // A track without a clip must leave the current music in place instead of replacing it with
    // silence.
    bg->PlayNightAmbientAudio();  // no clip set for the night ambience
    EXPECT_EQ(manager->current2DMusic.Get(), before);
}

// Three zones share one source that is already looping the house clip. No manager or pool is
// involved: the zones change the source's volume and clip themselves.
class AmbienceZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.runtime().scenes().CreateScene("Zones");
        auto* go = engine::GameObject::Create("Ambience");
        shared = go->AddComponent<AudioSource>();
        shared->loop = true;
        shared->clip = engine::AudioClips::Get("amb_house");
        shared->Play();
        // The shared source has to exist before the zones are built, because Zone hands it to each
        // of them. The house zone is given the clip that is already playing.
        house = Zone("HouseZone", "amb_house");
        cellar = Zone("CellarZone", "amb_basement");
        outside = Zone("OutsideZone", "amb_outdoor_wind");
        player = engine::GameObject::Create("Player");
        player->tag = "Player";
    }
    AmbienceZone* Zone(const char* name, const char* clip) {
        auto* z = engine::GameObject::Create(name)->AddComponent<AmbienceZone>();
        z->AmbienceSource.Reset(shared);
        z->Ambience = engine::AudioClips::Get(clip);
        // Differs from the source's starting volume of 1, so reaching it shows that the fade in
        // ends at the zone's own target.
        z->TargetVolume = 0.8f;
        z->FadeSpeed = 2;
        return z;
    }
    wmtest::Harness h;
    AudioSource* shared = nullptr;
    AmbienceZone *house = nullptr, *cellar = nullptr, *outside = nullptr;
    engine::GameObject* player = nullptr;
};

TEST_F(AmbienceZoneTest, EnteringFadesOutSwitchesAndFadesIn) {
    // Calls the zone's entry directly, without physics; the trigger itself is covered by the last
    // test. From here the checks bracket the change: the old clip is still there at 0.3 s, the new
    // one is on by 0.7 s, and the target volume is reached by 1.3 s.
    cellar->EnterWith(player);
    EXPECT_TRUE(cellar->triggerEnter);
    h.RunFor(0.3f);
    EXPECT_LT(shared->volume, 1);
    EXPECT_EQ(shared->clip->name, "amb_house") << "still fading out";
    h.RunFor(0.4f);
    EXPECT_TRUE(cellar->fadedOut);
    EXPECT_EQ(shared->clip->name, "amb_basement");
    EXPECT_TRUE(shared->isPlaying());
    h.RunFor(0.6f);
    EXPECT_TRUE(cellar->fadedIn);
    EXPECT_FLOAT_EQ(shared->volume, 0.8f);
}

// Entering must not even start a fade. Otherwise the volume would dip and the same clip would be
// switched to itself each time the player came back.
TEST_F(AmbienceZoneTest, ZoneWhoseClipIsAlreadyPlayingChangesNothing) {
    house->EnterWith(player);
    EXPECT_FALSE(house->triggerEnter);
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(shared->volume, 1);
    EXPECT_EQ(shared->clip->name, "amb_house");
}

TEST_F(AmbienceZoneTest, OnlyThePlayerTriggersAndTheLatestZoneTakesOver) {
    // Has no Player tag, so entering with it must leave the zone idle.
    auto* crate = engine::GameObject::Create("Crate");
    cellar->EnterWith(crate);
    EXPECT_FALSE(cellar->triggerEnter);
    cellar->EnterWith(player);
    // The cellar is still fading out when the second zone is entered. It has to let go of the
    // source, or two zones would drive the same volume and compete over the clip.
    h.RunFor(0.1f);
    outside->EnterWith(player);
    EXPECT_FALSE(cellar->triggerEnter);
    EXPECT_TRUE(outside->triggerEnter);
    h.RunFor(1.5f);
    EXPECT_EQ(shared->clip->name, "amb_outdoor_wind");
    // The cellar's change was cut short for good: it does not resume after the other zone has
    // finished.
    EXPECT_FALSE(cellar->fadedIn);
}

// The same behaviour reached through real colliders. The crate also has a CharacterController, so
// it can enter the trigger just as the player does, and the tag is what tells them apart.
TEST(AmbienceZoneTriggerTest, PlayerWalkingIntoTheTriggerTakesTheSource) {
    wmtest::Harness h;
    h.LoadSceneText("ZoneTrigger", R"({"objects": [
      {"name": "Ambience", "components": [
        {"type": "AudioSource", "fields": {"clip": "amb_house", "loop": true, "playOnAwake": true}}]},
      {"name": "Cellar", "transform": {"position": [10, 1, 0]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
        {"type": "AmbienceZone", "fields": {"AmbienceSource": "Ambience#AudioSource", "Ambience": "amb_basement",
                                            "FadeSpeed": 4}}]},
      {"name": "Player", "tag": "Player", "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}}]},
      {"name": "Crate", "transform": {"position": [0, 1, 5]}, "components": [
        {"type": "CharacterController", "fields": {"height": 1, "radius": 0.4}}]}
    ]})");
    h.Step();
    auto* zone = wmtest::Harness::Find("Cellar")->GetComponent<AmbienceZone>();
    auto* source = wmtest::Harness::Find("Ambience")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->isPlaying());
    // The trigger is 4 units wide around (10, 1, 0), so the crate now stands in its middle. The
    // player is later put at z = 1, still inside, and 1 unit away from the crate is more than the
    // two radii of 0.4 together.
    wmtest::Harness::Find("Crate")->transform()->SetPosition({10, 1, 0});
    h.Step(2);
    EXPECT_FALSE(zone->triggerEnter) << "not the player";
    wmtest::Harness::Find("Player")->transform()->SetPosition({10, 1, 1});
    h.Step(2);
    EXPECT_TRUE(zone->triggerEnter);
    // Long enough at this zone's higher FadeSpeed of 4 for the fade out, the clip change and the
    // fade in.
    h.RunFor(1.0f);
    EXPECT_EQ(source->clip->name, "amb_basement");
    EXPECT_TRUE(zone->fadedIn);
}

}  // namespace
