// Timelines played by a director: play/pause/resume/stop, time, wrap modes, tracks, bindings.
#include <gtest/gtest.h>

#include "engine/anim/AnimTestUtil.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"

namespace {

using engine::GameObject;
using engine::PlayableDirector;
using engine::PlayState;

struct TimelineFixture : wmtest::AnimFixture {
    // A director "Cut" (inactive until Start() unless active) with a camera, a ghost and a probe to bind.
    PlayableDirector* Director(const std::string& timeline, const std::string& wrap = "None", bool active = true) {
        // The timeline file must be written before this loads the scene. Cam starts at (9, 9, 9),
        // a place kCutscene never takes it, so an untouched camera can be recognised; Ghost starts
        // inactive for the activation track to switch on.
        Scene(R"([{"name": "Cut", "active": )" + std::string(active ? "true" : "false") +
              R"(, "components": [{"type": "PlayableDirector", "fields": {"playableAsset": ")" + timeline +
              R"(", "wrapMode": ")" + wrap + R"("}}]},
                  {"name": "Cam", "transform": {"position": [9, 9, 9]}},
                  {"name": "Ghost", "active": false},
                  {"name": "Boss", "components": [{"type": "TestAnimProbe"}]}])");
        cut = wmtest::Harness::Find("Cut");
        return cut->GetComponent<PlayableDirector>();
    }
    wmtest::AnimProbe* Boss() { return wmtest::Harness::Find("Boss")->GetComponent<wmtest::AnimProbe>(); }
    GameObject* cut = nullptr;
};

// The camera moves linearly, so at time t its x is 2t and its yaw 45t degrees. Ghost is on from
// 0.5 to 1.5 s. Hit falls in the middle and Step exactly on the end.
constexpr const char* kCutscene = R"({"duration": 2, "tracks": [
  {"name": "ghost", "type": "activation", "binding": "Ghost", "items": [{"start": 0.5, "duration": 1}]},
  {"name": "camera", "type": "transform", "binding": "Cam", "interpolation": "linear", "keys": [
     {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]},
     {"time": 2, "position": [4, 0, 0], "rotation": [0, 90, 0]}]},
  {"type": "signal", "signals": [{"time": 1, "call": "Boss#TestAnimProbe.Hit", "argument": 3},
                                 {"time": 2, "call": "Boss#TestAnimProbe.Step"}]}
]})";

TEST_F(TimelineFixture, PausedAndResumedItEndsAfterItsDurationOfPlayingTime) {
    Timeline("cut", kCutscene);
    PlayableDirector* d = Director("cut");
    int stops = 0;
    auto sub = d->stopped.Subscribe([&](PlayableDirector*) { ++stops; });
    EXPECT_EQ(d->state(), PlayState::Playing) << "plays when activated";
    EXPECT_DOUBLE_EQ(d->duration(), 2.0);
    h.RunFor(0.5f, 0.05f);
    d->Pause();
    h.RunFor(3.f, 0.05f);
    EXPECT_EQ(d->state(), PlayState::Paused);
    EXPECT_NEAR(d->time(), 0.5, 1e-4);
    d->Resume();
    h.RunFor(1.45f, 0.05f);
    EXPECT_EQ(stops, 0) << "1.95 s of playing time";
    EXPECT_EQ(d->state(), PlayState::Playing);
    // The last 0.05 s frame takes the playing time from 1.95 to 2.0 s. Stopping puts the time back
    // to 0 but leaves the camera where the last frame put it.
    h.Step(1, 0.05f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(d->state(), PlayState::Stopped);
    EXPECT_EQ(d->time(), 0.0);
    EXPECT_EQ(Boss()->hits, std::vector<int>{3});
    EXPECT_EQ(Boss()->steps, 1) << "a signal at the very end fires";
    auto* cam = wmtest::Harness::Find("Cam")->transform();
    EXPECT_NEAR(cam->position().x, 4.f, 1e-4f) << "the last frame applies before it stops";
}

TEST_F(TimelineFixture, HoldKeepsTheLastFrameAndLoopStartsOver) {
    Timeline("cut", kCutscene);
    PlayableDirector* d = Director("cut", "Hold");
    h.RunFor(3.f, 0.05f);
    EXPECT_EQ(d->state(), PlayState::Playing);
    // Hold pins the time at the duration while the state stays Playing. Ghost is off because 2 s
    // lies outside its item.
    EXPECT_DOUBLE_EQ(d->time(), 2.0);
    EXPECT_FALSE(wmtest::Harness::Find("Ghost")->activeSelf());
    EXPECT_EQ(Boss()->hits.size(), 1u) << "holding does not repeat signals";

    engine::SetField(*d, "wrapMode", engine::Value("Loop"));
    // Stop and Play start again from 0. 4.5 s of looping crosses the signal at 1 s in the first
    // and second pass, and the hit from the Hold run makes three; 4.5 - 2 * 2 leaves the time at
    // 0.5.
    d->Stop();
    d->Play();
    h.RunFor(4.5f, 0.05f);  // two and a quarter passes
    EXPECT_EQ(Boss()->hits.size(), 3u);
    EXPECT_NEAR(d->time(), 0.5, 1e-3);
}

TEST_F(TimelineFixture, SettingTheTimeWhilePausedMovesBoundObjectsAtOnce) {
    Timeline("cut", kCutscene);
    PlayableDirector* d = Director("cut");
    h.Step(1);
    d->Pause();
    // No step follows: SetTime itself must apply the tracks. At 1 s x is 2 * 1 = 2 and the yaw 45
    // * 1 = 45.
    d->SetTime(1.0);
    auto* cam = wmtest::Harness::Find("Cam")->transform();
    EXPECT_NEAR(cam->position().x, 2.f, 1e-4f);
    EXPECT_NEAR(cam->eulerAngles().y, 45.f, 0.05f);
    GameObject* ghost = nullptr;
    for (auto* s : engine::SceneManager::LoadedScenes())
        if ((ghost = s->FindPath("Ghost"))) break;
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->activeSelf());
    d->SetTime(1.8);
    EXPECT_FALSE(ghost->activeSelf());
    // The first jump landed exactly on the signal at 1 s and the second went past it; neither
    // counts as playing over it.
    EXPECT_TRUE(Boss()->hits.empty()) << "jumping over a signal does not fire it";
    engine::SetField(*d, "time", engine::Value(0.25));
    EXPECT_NEAR(cam->position().x, 0.5f, 1e-4f) << "through the described field as the console does";
}

TEST_F(TimelineFixture, MissingBoundObjectIsLoggedAndTheRestPlays) {
    Timeline("cut", R"({"duration": 1, "tracks": [
      {"name": "lost", "type": "activation", "binding": "Nobody/Here", "items": [{"start": 0, "duration": 1}]},
      {"type": "signal", "signals": [{"time": 0.2, "call": "Gone#TestAnimProbe.Step"},
                                     {"time": 0.5, "call": "Boss#TestAnimProbe.Hit", "argument": 1}]},
      {"name": "camera", "type": "transform", "binding": "Cam", "keys": [{"time": 0, "position": [1, 1, 1]}]}]})");
    Director("cut");
    h.RunFor(1.f, 0.05f);
    EXPECT_TRUE(h.log().ContainsError("Timeline 'cut'"));
    EXPECT_TRUE(h.log().ContainsError("'Nobody/Here', which does not exist"));
    // The broken signal comes first in its track, so the Hit at 0.5 s also shows that a failed
    // call does not stop the one after it.
    EXPECT_TRUE(h.log().ContainsError("Gone#TestAnimProbe.Step"));
    EXPECT_EQ(Boss()->hits, std::vector<int>{1});
    EXPECT_NEAR(wmtest::Harness::Find("Cam")->transform()->position().x, 1.f, 1e-5f);
}

TEST_F(TimelineFixture, ActivationJumpToEndAndBindingOverride) {
    Timeline("cut", kCutscene);
    PlayableDirector* d = Director("cut", "None", false);
    // Overrides are keyed by track name, not by the path in the file, and this one is set before
    // activation because that starts playback.
    d->bindings["camera"] = "Boss";  // the track now flies the boss
    EXPECT_EQ(d->state(), PlayState::Stopped) << "an inactive object does not play";
    cut->SetActive(true);
    EXPECT_EQ(d->state(), PlayState::Playing);
    // A skip: jump to the end, rebuild, play; the final state applies.
    d->SetTime(d->duration());
    // Rebuilding must keep the time set above. Play then goes on from there, so a single step
    // reaches the end and applies the final pose.
    d->RebuildGraph();
    d->Play();
    h.Step(1);
    EXPECT_EQ(d->state(), PlayState::Stopped);
    EXPECT_NEAR(wmtest::Harness::Find("Boss")->transform()->position().x, 4.f, 1e-4f);
    EXPECT_NEAR(wmtest::Harness::Find("Cam")->transform()->position().x, 9.f, 1e-4f);
    EXPECT_EQ(Boss()->hits.size(), 0u) << "signals jumped over stay silent";
    d->Play();
    h.Step(2);
    cut->SetActive(false);
    EXPECT_EQ(d->state(), PlayState::Stopped) << "deactivating stops it";
}

TEST_F(TimelineFixture, SubtitleEntriesAreQueriedAndAnnounced) {
    // Three lines: 1-4 s, 4-6 s, 8-9 s.
    Timeline("subs", R"({"tracks": [{"type": "subtitle", "entries": [
      {"start": 1, "duration": 3, "term": "LINE_1"}, {"start": 4, "duration": 2, "term": "LINE_2"},
      {"start": 8, "duration": 1, "term": "LINE_3"}]}]})");
    PlayableDirector* d = Director("subs");
    EXPECT_DOUBLE_EQ(d->duration(), 9.0) << "duration from the last entry";
    std::vector<std::string> seen;
    auto sub = d->subtitlesChanged.Subscribe([&](PlayableDirector* p) {
        // The active lines are read inside the callback, so they must already be up to date when
        // the event is raised. A dash stands for no line.
        auto active = p->ActiveSubtitles();
        seen.push_back(active.empty() ? "-" : active.front().term);
    });
    struct Probe {
        float at;
        const char* term;
    } probes[] = {{0.5f, ""}, {1.5f, "LINE_1"}, {4.2f, "LINE_2"}, {7.f, ""}, {8.5f, "LINE_3"}};
    double t = 0;
    for (const auto& p : probes) {
        // The variable t is the time already played, so each probe runs only the difference: 1.5 -
        // 0.5 = 1 s, then 4.2 - 1.5 = 2.7 s.
        h.RunFor(static_cast<float>(p.at - t), 0.05f);
        t = p.at;
        EXPECT_EQ(engine::CallOperation(*d, "GetActiveSubtitle", {}).AsString(), p.term) << p.at;
    }
    // LINE_2 starts where LINE_1 ends, and that change is announced once, with no empty state
    // between; the dash is the gap from 6 to 8 s.
    EXPECT_EQ(seen, (std::vector<std::string>{"LINE_1", "LINE_2", "-", "LINE_3"})) << "lines never overlap";
}

TEST_F(TimelineFixture, AudioAndAnimationTracksFollowThePlayhead) {
    Clip("raise", R"({"length": 1, "curves": [{"property": "TestAnimProbe.amount", "keys": [[0, 0], [1, 10]]}],
                      "events": [{"time": 0.5, "function": "Step"}]})");
    auto tone = engine::AudioClip::Create("tone", 1, 22050, std::vector<float>(22050, 0.25f));  // 1 s
    auto bytes = engine::AudioClip::EncodeWav16(*tone);
    // The bytes go in by iterator range, which keeps zero bytes that a C string would end at.
    content.Write("audio/tone.wav", std::string(bytes.begin(), bytes.end()));
    // The fixture clears the animation caches only, not the one for sounds.
    engine::AudioClips::ClearCache();
    Timeline("cut", R"({"duration": 3, "tracks": [
      {"type": "animation", "binding": "Boss", "items": [{"start": 1, "clip": "raise"}]},
      {"type": "audio", "binding": "Boss", "items": [{"start": 0.5, "clip": "tone", "group": "Sound", "volume": 0.5}]}]})");
    PlayableDirector* d = Director("cut");
    auto* boss = wmtest::Harness::Find("Boss");
    h.RunFor(0.4f, 0.05f);
    // The scene gives Boss no AudioSource, so the track has supplied it, and has done so before
    // the sound starts at 0.5 s.
    auto* src = boss->GetComponent<engine::AudioSource>();
    ASSERT_NE(src, nullptr) << "the track plays from its bound object";
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Boss()->amount, 0.f) << "before its clip the animation track leaves the object alone";
    h.RunFor(0.2f, 0.05f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->outputAudioMixerGroup, engine::AudioMixer::Main().FindGroup("Sound"));
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    d->Pause();
    EXPECT_TRUE(src->isPaused()) << "pausing the timeline pauses its sound";
    d->Resume();
    h.RunFor(0.9f, 0.05f);  // 1.5 s
    // The clip starts at 1 s, so at 1.5 s it is 0.5 s in: amount is 5 and its event at 0.5 has
    // been reached. The sound ran from 0.5 to 1.5 s.
    EXPECT_NEAR(Boss()->amount, 5.f, 1e-3f);
    EXPECT_EQ(Boss()->steps, 1) << "the clip's event fires inside the timeline";
    EXPECT_FALSE(src->isPlaying()) << "the one-second sound has ended";
    d->Pause();
    d->SetTime(0.75);
    EXPECT_TRUE(src->isPaused()) << "seeking into a sound while paused cues it, paused";
    // 0.75 - 0.5 = 0.25 s into the sound.
    EXPECT_NEAR(src->time(), 0.25f, 0.01f);
    d->Stop();
    EXPECT_FALSE(src->isPlaying() || src->isPaused());
    EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(TimelineFixture, StoppedCallsBoundInTheSceneFile) {
    // With no tracks, the stated duration alone decides the end, which falls between the checks at
    // 0.45 and 0.55 s.
    Timeline("short", R"({"duration": 0.5, "tracks": []})");
    Scene(R"([{"name": "Boss", "components": [{"type": "TestAnimProbe"}]},
              {"name": "Cut", "components": [{"type": "PlayableDirector", "fields": {"playableAsset": "short",
                "wrapMode": "None", "onStopped": [{"target": "Boss#TestAnimProbe", "operation": "Hit", "argument": 9}]}}]}])");
    h.RunFor(0.45f, 0.05f);
    EXPECT_TRUE(Boss()->hits.empty());
    h.RunFor(0.1f, 0.05f);
    EXPECT_EQ(Boss()->hits, std::vector<int>{9});
}

}  // namespace
