// Video cutscenes over the engine's player, with a clip made by videomake placed in
// the persistent data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/LoadVideoCutscene.h"
#include "support/Harness.h"
#include "support/VideoClip.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

// One row of the table below: the first fields set up the scene and the file, the last three are
// the expected results. A missing or damaged file still expects the hand-over, so a broken video
// must not stop the story.
struct VideoCase {
    const char* what;
    std::string videoName;
    enum { Made, Missing, Damaged } file;
    bool playOnAwake;
    bool wakeUp;  // hands over to the wake-up cutscene
    bool plays;   // the picture is seen playing on the way
    bool errorLogged;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's label in
// failure messages instead of its raw bytes.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.what; }

class LoadVideoCutsceneTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(LoadVideoCutsceneTest, FinishesTheCutsceneAndHandsOver) {
    const VideoCase& c = GetParam();
    // Stops the test at once if the clip could not be made, since the copy and the width check
    // below depend on it.
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    Harness h;
    const std::string data = engine::Paths::PersistentDataPath();
    const std::string file = data + "/" + c.videoName;
    // Without options copy_file fails when the target exists, and two rows copy to
    // cellar_flashback.mp4, so each run needs a data folder that does not hold it yet.
    if (c.file == VideoCase::Made) std::filesystem::copy_file(clip.file, file);
    // The file exists but one repeated byte is no video, so this row gets past a check for
    // existence and fails on the content. The temporary stream closes at the end of the statement,
    // so the bytes are written before the scene loads.
    if (c.file == VideoCase::Damaged) std::ofstream(file, std::ios::binary) << std::string(3000, '\x17');

    // VideoCut starts switched off, so nothing runs before the test activates it. It names itself
    // as objectCutScene, which is why the end of the cutscene shows as its own activeSelf turning
    // false. The video name is pasted into the JSON unescaped, so it must not contain quotes or
    // backslashes.
    h.LoadSceneText("Play", R"({"objects": [
      {"name": "Cutscenes", "components": [{"type": "CutSceneManager", "fields": {"cutSceneWakeUp": "WakeUp"}}]},
      {"name": "WakeUp", "active": false},
      {"name": "VideoCut", "active": false, "components": [
        {"type": "AudioSource"},
        {"type": "VideoPlayer", "fields": {"playOnAwake": )" +
                                std::string(c.playOnAwake ? "true" : "false") + R"(, "skipOnDrop": false,
           "targetRawImage": "VideoCut/Screen/Picture#RawImage"}},
        {"type": "LoadVideoCutscene", "fields": {"videoComponent": "VideoCut#VideoPlayer", "videoName": ")" +
                                c.videoName + R"(",
           "objectCutScene": "VideoCut"}}],
       "children": [{"name": "Screen", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
         "children": [{"name": "Picture", "layer": "UI", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "RawImage"}]}]}]}]})");
    h.Step(1);
    auto* cut = Harness::Find("VideoCut");
    auto* vp = cut->GetComponent<engine::VideoPlayer>();
    auto* src = cut->GetComponent<engine::AudioSource>();
    cut->SetActive(true);
    // Checked before any step, so the path has to be logged during activation itself.
    EXPECT_TRUE(h.log().Contains("Path Persistent Load: ++++" + file));

    bool sawPlaying = false, sawSound = false;
    // A limit in real time: a cutscene that never ends leaves the loop after 20 seconds and fails
    // the activeSelf check instead of hanging the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (cut->activeSelf() && std::chrono::steady_clock::now() < until) {
        // Each pass moves the game 0.02 s but sleeps only 300 microseconds, so one second of video
        // takes 50 passes and about 15 ms of sleep.
        h.Step(1, 0.02f);
        // Collected over all passes, because the loop normally ends with the cutscene already over
        // and a single look afterwards would miss the playback.
        sawPlaying |= vp->isPlaying();
        sawSound |= src->isPlaying();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_FALSE(cut->activeSelf()) << "the cutscene object is switched off at the end";
    EXPECT_TRUE(cut->GetComponent<LoadVideoCutscene>()->finished());
    EXPECT_EQ(sawPlaying, c.plays);
    EXPECT_EQ(sawSound, c.plays) << "the video's sound goes to the player's own source";
    EXPECT_EQ(Harness::Find("WakeUp")->activeSelf(), c.wakeUp);
    auto* screen = Harness::Find("VideoCut/Screen/Picture")->GetComponent<engine::RawImage>();
    // The expected value follows the file and not c.plays: the player that does not start must
    // still show a picture of the clip's width. The null test comes first so that width is not
    // read from a missing texture.
    EXPECT_EQ(screen->texture() != nullptr && screen->texture()->width() == clip.width,
              c.file == VideoCase::Made)
        << "the picture reaches the cutscene's screen";
    EXPECT_EQ(h.log().ContainsError(c.videoName), c.errorLogged);
}

// The intact rows copy the same clip, so the name alone decides the hand-over:
// ending_beta_cutscene.mp4 wakes WakeUp up, cellar_flashback.mp4 does not.
INSTANTIATE_TEST_SUITE_P(Videos, LoadVideoCutsceneTest,
                         ::testing::Values(VideoCase{"first ending", "ending_beta_cutscene.mp4",
                                                     VideoCase::Made, true, true, true, false},
                                           VideoCase{"another video", "cellar_flashback.mp4", VideoCase::Made,
                                                     true, false, true, false},
                                           VideoCase{"first ending missing", "ending_beta_cutscene.mp4",
                                                     VideoCase::Missing, true, true, false, true},
                                           VideoCase{"first ending damaged", "ending_beta_cutscene.mp4",
                                                     VideoCase::Damaged, true, true, false, true},
                                           VideoCase{"player that does not start", "cellar_flashback.mp4",
                                                     VideoCase::Made, false, false, false, false}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // Test names may not contain spaces, so "first ending missing"
                             // becomes "first_ending_missing". Labels must still differ after this
                             // replacement, because names within a suite have to be unique.
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(LoadVideoCutscene, NameThatIsAPathIsRefused) {
    Harness h;
    h.LoadSceneText("Play", R"({"objects": [
      {"name": "VideoCut", "active": false, "components": [{"type": "AudioSource"}, {"type": "VideoPlayer"},
        {"type": "LoadVideoCutscene", "fields": {"videoComponent": "VideoCut#VideoPlayer",
           "videoName": "../../outside.mp4", "objectCutScene": "VideoCut"}}]}]})");
    auto* cut = Harness::Find("VideoCut");
    cut->SetActive(true);
    // No clip is placed and two steps are enough: a refused name ends the cutscene without any
    // playback to wait for.
    h.Step(2);
    EXPECT_FALSE(cut->activeSelf());
    EXPECT_TRUE(h.log().ContainsError("../../outside.mp4"));
    // An empty url shows that the name was turned down before it reached the player.
    EXPECT_TRUE(cut->GetComponent<engine::VideoPlayer>()->url.empty());
}

}  // namespace
