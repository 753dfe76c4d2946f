/*
 * Renders the mix into memory and measures its level per ear to check playback state, volume,
 * distance, panning, mixer groups and pitch. The fixture puts a listener in a fresh scene, Source
 * adds tone sources to it, and RenderLevel both advances playback and returns what was heard. One
 * test lets game time move the sources instead, another reads the state through the console, and
 * the last builds a mixer from text without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Console.h"
#include "tests/engine/audio/AudioTestUtil.h"
#include "tests/support/Harness.h"

namespace {

using engine::AudioSource;
using engine::Vector3;

class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Main() is shared by the whole process, so levels set by one test would carry into the
        // next; the console test, for one, expects Sound back at 0 dB.
        engine::AudioMixer::Reload();
        h.runtime().scenes().CreateScene("Mix");
        ears = engine::GameObject::Create("Ears");
        ears->AddComponent<engine::AudioListener>();
    }
    // The source is returned stopped, so a test can set its fields before Play. A blend of 0 is
    // flat and 1 fully positional; without a group the source keeps its default output. The
    // default two seconds outlast many calls of RenderLevel, which take 0.1 s each.
    AudioSource* Source(const char* name, Vector3 pos, float blend, const char* group = nullptr, float seconds = 2) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = wmtest::ToneClip(seconds);
        s->spatialBlend = blend;
        if (group) s->outputAudioMixerGroup = engine::AudioMixer::Main().FindGroup(group);
        return s;
    }
    wmtest::Harness h;
    engine::GameObject* ears = nullptr;
};

TEST_F(AudioMixTest, PlayingHasEnergyPausedAndStoppedAreSilent) {
    AudioSource* s = Source("A", {}, 0);
    EXPECT_EQ(wmtest::RenderLevel().both(), 0) << "not started";
    s->Play();
    auto playing = wmtest::RenderLevel();
    // A sine's RMS is its peak over the square root of 2, here about 0.354. The 0.1 s stretch
    // holds 44 whole cycles of 440 Hz, so where it starts hardly matters.
    EXPECT_NEAR(playing.left, 0.5 / std::sqrt(2.0), 0.02) << "a 0.5 sine at full volume, centred";
    EXPECT_NEAR(playing.right, playing.left, 1e-6);
    float at = s->time();
    s->Pause();
    EXPECT_EQ(wmtest::RenderLevel().both(), 0);
    EXPECT_FLOAT_EQ(s->time(), at) << "paused playback does not move";
    s->UnPause();
    EXPECT_GT(wmtest::RenderLevel().both(), 0.1);
    s->mute = true;
    EXPECT_EQ(wmtest::RenderLevel().both(), 0);
    EXPECT_TRUE(s->isPlaying()) << "a muted source keeps playing";
    s->mute = false;
    s->Stop();
    EXPECT_EQ(wmtest::RenderLevel().both(), 0);
}

TEST_F(AudioMixTest, VolumeScalesTheSignal) {
    AudioSource* s = Source("A", {}, 0);
    s->Play();
    double full = wmtest::RenderLevel().both();
    s->volume = 0.25f;
    // Volume is a linear factor on the amplitude, not a decibel value.
    EXPECT_NEAR(wmtest::RenderLevel().both(), full * 0.25, full * 0.01);
}

TEST_F(AudioMixTest, FarBeyondMaxDistanceIsQuieterForEveryRolloff) {
    for (auto mode : {engine::AudioRolloffMode::Logarithmic, engine::AudioRolloffMode::Linear}) {
        // Near lies inside minDistance and far at eight times maxDistance, both straight ahead so
        // that panning plays no part. They play one after the other because RenderLevel measures
        // the whole mix.
        AudioSource* near = Source("Near", {0, 0, 0.5f}, 1);
        AudioSource* far = Source("Far", {0, 0, 400}, 1);
        for (AudioSource* s : {near, far}) {
            s->rolloffMode = mode;
            s->minDistance = 1;
            s->maxDistance = 50;
        }
        near->Play();
        double nearLevel = wmtest::RenderLevel().both();
        near->Stop();
        far->Play();
        double farLevel = wmtest::RenderLevel().both();
        far->Stop();
        EXPECT_GT(nearLevel, 0.3) << int(mode);
        EXPECT_LT(farLevel, nearLevel * 0.05) << int(mode);
        if (mode == engine::AudioRolloffMode::Linear) {
            // Linear rolloff reaches exactly zero; the logarithmic curve only has to fall below 5
            // percent of the near level.
            EXPECT_EQ(farLevel, 0);
        }
        engine::Object::DestroyImmediate(near->gameObject());
        engine::Object::DestroyImmediate(far->gameObject());
    }
}

TEST_F(AudioMixTest, TwoDimensionalIgnoresDistance) {
    AudioSource* s = Source("Far2D", {0, 0, 400}, 0);
    s->maxDistance = 10;
    s->Play();
    EXPECT_GT(wmtest::RenderLevel().both(), 0.3);
}

TEST_F(AudioMixTest, PansFromTheListenersOrientation) {
    AudioSource* s = Source("RightOfListener", {5, 0, 0}, 1);
    // At distance 5 the source is inside minDistance, so the levels below show direction alone.
    s->minDistance = 10;
    s->Play();
    auto facingZ = wmtest::RenderLevel();
    EXPECT_GT(facingZ.right, 0.2);
    EXPECT_LT(facingZ.left, 0.01);
    ears->transform()->SetEulerAngles({0, 180, 0});  // turned round: the source is now on the left
    auto turned = wmtest::RenderLevel();
    EXPECT_GT(turned.left, 0.2);
    EXPECT_LT(turned.right, 0.01);
    s->spread = 180;  // fully spread: no direction left
    auto spread = wmtest::RenderLevel();
    EXPECT_NEAR(spread.left, spread.right, 1e-6);
}

TEST_F(AudioMixTest, StereoPanOnFlatSources) {
    AudioSource* s = Source("Left", {}, 0);
    s->panStereo = -1;
    s->Play();
    auto l = wmtest::RenderLevel();
    EXPECT_GT(l.left, 0.3);
    EXPECT_EQ(l.right, 0);
}

TEST_F(AudioMixTest, MusicParameterAtFloorSilencesMusicGroupOnly) {
    AudioSource* music = Source("Music", {}, 0, "Music");
    AudioSource* sound = Source("Sound", {}, 0, "Sound");
    ASSERT_TRUE(engine::AudioMixer::Main().SetFloat("Music", -80));
    music->Play();
    // -80 dB as a plain gain would be 0.0001 and still leave a trace; an exact 0 shows that the
    // floor means off.
    EXPECT_EQ(wmtest::RenderLevel().both(), 0);
    music->Stop();
    sound->Play();
    EXPECT_GT(wmtest::RenderLevel().both(), 0.3);
    // 10^(-6.0206 / 20) is 0.5, so the level should halve from 0.354 to about 0.177.
    ASSERT_TRUE(engine::AudioMixer::Main().SetFloat("Sound", -6.0206f));
    EXPECT_NEAR(wmtest::RenderLevel().both(), 0.5 / std::sqrt(2.0) * 0.5, 0.01);
}

TEST_F(AudioMixTest, PitchResamples) {
    AudioSource* s = Source("A", {}, 0, nullptr, 1);
    s->pitch = 2;
    s->Play();
    wmtest::RenderLevel(22050);  // half a second of output at double speed
    EXPECT_FALSE(s->isPlaying()) << "a one-second clip at pitch 2 ends after half a second";
}

TEST_F(AudioMixTest, SilentDeviceAdvancesWithGameTime) {
    AudioSource* once = Source("Once", {}, 0, nullptr, 0.5f);
    AudioSource* looped = Source("Loop", {}, 0, nullptr, 0.5f);
    looped->loop = true;
    once->Play();
    looped->Play();
    // Nothing calls Render here: the frames themselves must move playback on. After 0.6 s in all,
    // the 0.5 s clip has ended, while the looped one stands at 0.6 - 0.5 = 0.1 s.
    h.RunFor(0.3f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.3f, 0.03f);
    h.RunFor(0.3f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.1f, 0.03f) << "wrapped round";
}

TEST_F(AudioMixTest, ClipSwappedWhilePlayingDoesNotReadPastItsEnd) {
    AudioSource* s = Source("A", {}, 0, nullptr, 2);
    s->Play();
    // The position is now far beyond the 0.2 s clip swapped in next. The mixer has to check it
    // against the current clip and end playback.
    s->SetTime(1.5f);
    s->clip = wmtest::ToneClip(0.2f);
    wmtest::RenderLevel();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMixTest, ConsoleDumpShowsParametersAndPlayingSources) {
    AudioSource* s = Source("Speaker", {1, 2, 3}, 1, "Sound");
    s->volume = 0.5f;
    // Never played, so it must not appear among the dumped sources.
    Source("Idle", {}, 0);
    s->Play();
    engine::AudioMixer::Main().SetFloat("Music", -20);
    std::ostringstream out;
    engine::Console console(h.runtime(), out, 0.02f);
    ASSERT_TRUE(console.RunLine("audio dump")) << out.str();
    engine::Value reply = engine::Value::Parse(out.str());
    EXPECT_FLOAT_EQ(reply["mixer"]["Music"].AsFloat(), -20);
    EXPECT_FLOAT_EQ(reply["mixer"]["Sound"].AsFloat(), 0);
    ASSERT_EQ(reply["sources"].size(), 1u);
    const engine::Value& e = reply["sources"][0];
    EXPECT_EQ(e["clip"].AsString(), "tone");
    EXPECT_EQ(e["group"].AsString(), "Sound");
    EXPECT_FLOAT_EQ(e["volume"].AsFloat(), 0.5f);
    EXPECT_FLOAT_EQ(e["position"][2].AsFloat(), 3);
    EXPECT_FALSE(console.RunLine("audio play"));
}

TEST(AudioMixerFile, LevelsFromAFileAreHeldToTheRangeOfLevelsSetInPlay) {
    // 1e39 is beyond the largest float, about 3.4e38, and would turn into infinity if narrowed
    // unchecked. Levels are held to at most 20 dB, a gain of 10, and at least kMinDb, where the
    // gain is exactly 0.
    auto m = engine::AudioMixer::FromText(R"({"groups": [{"name": "Master", "volume": 1e39},
        {"name": "Music", "volumeParameter": "Music"}], "parameters": {"Music": -1e39}})",
                                          "test");
    ASSERT_NE(m->master(), nullptr);
    EXPECT_TRUE(std::isfinite(m->GroupGain(m->master())));
    EXPECT_FLOAT_EQ(m->GroupGain(m->master()), engine::AudioMixer::DbToLinear(20.0f));
    float db = 0;
    ASSERT_TRUE(m->GetFloat("Music", db));
    EXPECT_EQ(db, engine::AudioMixer::kMinDb);
    EXPECT_EQ(m->GroupGain(m->FindGroup("Music")), 0.0f);
}

}  // namespace
