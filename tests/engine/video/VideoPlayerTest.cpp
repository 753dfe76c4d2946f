// The video player over a clip the project's own tool renders and encodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/video/VideoPlayer.h"
#include "support/Harness.h"
#include "support/VideoClip.h"

using engine::VideoPlayer;

namespace {

// An empty scene with one object that holds an audio source and a video player, plus counters fed
// by the player's events. The handlers capture this, so a Rig must stay where it was built. The
// subscriptions are declared after the harness and so are destroyed before it.
struct Rig {
    wmtest::Harness h;
    engine::GameObject* go = nullptr;
    engine::AudioSource* src = nullptr;
    VideoPlayer* vp = nullptr;
    // Counts of prepareCompleted, loopPointReached and frameReady. They run on for the Rig's whole
    // life, so a test that prepares or loops several times sees the totals.
    int prepared = 0, ended = 0, shown = 0;
    std::vector<std::string> errors;
    std::vector<engine::Subscription> subs;

    // Sets the player up but does not start it; a test does that through Prepare or Play. With
    // skipOnDrop off no picture is passed over, which lets tests wait for an exact frame number.
    explicit Rig(const std::string& url) {
        h.LoadSceneText("Video", R"({"objects": []})");
        go = engine::GameObject::Create("Screen");
        src = go->AddComponent<engine::AudioSource>();
        vp = go->AddComponent<VideoPlayer>();
        vp->playOnAwake = false;
        vp->skipOnDrop = false;
        vp->url = url;
        vp->SetTargetAudioSource(0, src);
        subs.push_back(vp->prepareCompleted.Subscribe([this](VideoPlayer*) { ++prepared; }));
        subs.push_back(vp->loopPointReached.Subscribe([this](VideoPlayer*) { ++ended; }));
        subs.push_back(vp->frameReady.Subscribe([this](VideoPlayer*) { ++shown; }));
        subs.push_back(
            vp->errorReceived.Subscribe([this](VideoPlayer*, const std::string& e) { errors.push_back(e); }));
    }
    // Frames until pred holds; the decoder runs in the background, so this waits in real time too
    // (pause: the real time between frames; none lets frames come faster than pictures).
    bool StepUntil(const std::function<bool()>& pred, double realSeconds = 20,
                   std::chrono::microseconds pause = std::chrono::microseconds(300)) {
        // A steady clock is not moved by changes to the system time. The condition is checked
        // before the first step, so one that already holds returns true without running a frame.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            h.Step(1, 0.02f);
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
        return true;
    }
    // Waiting also ends on an error, so a bad file fails at once and not after the whole time
    // limit. The last check turns that case into false.
    bool Prepare() {
        vp->Prepare();
        return StepUntil([&] { return vp->isPrepared() || !errors.empty(); }) && vp->isPrepared();
    }
};

// Compares the first three of every four bytes and skips the fourth. It stops at the shorter
// buffer, so callers check the sizes first. No pixels give 0, and identical pictures give 99
// because the ratio would divide by zero. A mean squared error of 65 gives 10 * log10(65025 / 65),
// about 30.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double se = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            double d = static_cast<double>(a[i + c]) - b[i + c];
            se += d * d;
            ++n;
        }
    if (n == 0) return 0;
    double mse = se / n;
    return mse <= 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST(VideoPlayer, MadeClipPlaysToItsEndWithItsSoundInTheMixer) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    Rig r(clip.file);
    EXPECT_FALSE(r.vp->isPrepared());
    ASSERT_TRUE(r.Prepare()) << (r.errors.empty() ? "timed out" : r.errors[0]);
    EXPECT_EQ(r.prepared, 1);
    EXPECT_EQ(r.vp->width(), clip.width);
    EXPECT_EQ(r.vp->height(), clip.height);
    EXPECT_EQ(r.vp->frameCount(), static_cast<uint64_t>(clip.frames));
    EXPECT_NEAR(r.vp->length(), clip.seconds, 0.1);
    EXPECT_FALSE(r.vp->isPlaying());
    EXPECT_EQ(r.vp->audioTrackCount(), 1);

    // Frames as fast as the loop can make them, so the decoder falls behind on any machine
    // (more so on a loaded one): the clock must wait for each picture, never running more
    // than a frame of the clip and a frame of the game past the one on screen.
    r.vp->Play();
    bool soundInMixer = false;
    // The largest lead of the clock over the start of the picture on screen, gathered through the
    // whole run.
    double ahead = 0;
    // The condition also does the measuring, because it is called before each frame; its result
    // just says whether playing has ended. A pause of zero leaves out the sleep between frames.
    ASSERT_TRUE(r.StepUntil(
        [&] {
            // The frame number is below zero until there is a picture. Dividing by the rate gives
            // the picture's start: if the rate were 25, picture 10 would start at 0.4 s, and a
            // clock at 0.43 s would be 0.03 s ahead.
            if (r.vp->frame() >= 0)
                ahead = std::max(ahead, r.vp->time() - static_cast<double>(r.vp->frame()) / clip.fps);
            if (r.src->isPlaying()) {
                // Looks for the clip by name in the mixer's own list, since the source saying it
                // plays does not show that its sound got there. Entries whose clip is not a string
                // are passed over.
                engine::Value dump = engine::AudioEngine::Dump();
                for (const auto& s : dump["sources"].AsArray())
                    if (s["clip"].IsString() && s["clip"].AsString() == "video:" + clip.file)
                        soundInMixer = true;
            }
            return !r.vp->isPlaying();
        },
        20, std::chrono::microseconds(0)));
    // One picture's duration, one game step of 0.02 s and a small allowance for rounding.
    EXPECT_LE(ahead, 1.0 / clip.fps + 0.02 + 1e-6);
    EXPECT_TRUE(soundInMixer);
    EXPECT_TRUE(r.vp->isPrepared());
    EXPECT_FALSE(r.vp->isPlaying());
    EXPECT_EQ(r.ended, 1);
    // Frames count from 0, and the last picture stays up after the end.
    EXPECT_EQ(r.vp->frame(), clip.frames - 1);
    EXPECT_EQ(r.shown, clip.frames) << "every picture is shown when none may be dropped";
    EXPECT_NEAR(r.vp->time(), clip.seconds, 0.05);
    // The sound is the tone the tool mixed in, not silence.
    ASSERT_TRUE(r.src->clip);
    // Root mean square of the samples, which is 0 for silence. The maximum with 1 keeps an empty
    // clip from dividing by zero, so it fails the check with 0.
    double energy = 0;
    for (float x : r.src->clip->samples) energy += x * x;
    EXPECT_GT(std::sqrt(energy / std::max<size_t>(1, r.src->clip->samples.size())), 0.05);
    EXPECT_TRUE(r.errors.empty());

    // The same file probed on this thread: every picture and the whole sound.
    auto probe = VideoPlayer::Probe(clip.file);
    EXPECT_TRUE(probe.ok) << probe.error;
    EXPECT_EQ(probe.pictures, clip.frames);
    // Sound frames divided by the output rate give seconds, so a soundtrack cut short would differ
    // from the clip's length.
    EXPECT_NEAR(static_cast<double>(probe.soundFrames) / engine::AudioEngine::kOutputRate, clip.seconds, 0.1);
}

TEST(VideoPlayer, PictureHalfWayMatchesTheRenderedFrame) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    Rig r(clip.file);
    ASSERT_TRUE(r.Prepare());
    r.vp->Play();
    // Also stops when playing ends, so a video that finishes early fails the next check straight
    // away instead of waiting for the time limit.
    ASSERT_TRUE(r.StepUntil([&] { return r.vp->frame() >= clip.keptFrame || !r.vp->isPlaying(); }));
    ASSERT_EQ(r.vp->frame(), clip.keptFrame);
    const auto& px = r.vp->framePixels();
    // Psnr compares up to the shorter buffer, so a picture of the wrong size could pass if this
    // were not checked first.
    ASSERT_EQ(px.size(), clip.kept.size());
    // The video is compressed, so the pixels cannot be expected to match exactly; above 30 means a
    // mean squared error below about 65.
    double psnr = Psnr(px, clip.kept);
    EXPECT_GT(psnr, 30.0);
    // A neighbouring source frame differs clearly, so the match is the right frame.
    EXPECT_LT(Psnr(clip.keptNeighbour, clip.kept), psnr);
}

TEST(VideoPlayer, PauseHoldsPictureAndSoundStopForgetsThem) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    Rig r(clip.file);
    ASSERT_TRUE(r.Prepare());
    EXPECT_EQ(r.vp->frame(), 0) << "a prepared video shows its first picture";
    r.vp->Play();
    ASSERT_TRUE(r.StepUntil([&] { return r.vp->frame() >= 10; }));
    r.vp->Pause();
    const int64_t held = r.vp->frame();
    const double t = r.vp->time();
    // Twenty steps are 0.4 s of game time, enough for a clock that kept running to show in the
    // exact comparison of time below.
    r.h.Step(20, 0.02f);
    EXPECT_EQ(r.vp->frame(), held);
    EXPECT_DOUBLE_EQ(r.vp->time(), t);
    EXPECT_FALSE(r.vp->isPlaying());
    EXPECT_FALSE(r.src->isPlaying());
    r.vp->Play();
    // Passing the held frame by more than three shows that playing went on, and the source must be
    // playing again with it.
    ASSERT_TRUE(r.StepUntil([&] { return r.vp->frame() > held + 3; }));
    EXPECT_TRUE(r.src->isPlaying());
    r.vp->Stop();
    EXPECT_FALSE(r.vp->isPrepared());
    // Stopping leaves no picture, marked by frame -1 and an empty pixel buffer, whereas pausing
    // kept both.
    EXPECT_EQ(r.vp->frame(), -1);
    EXPECT_TRUE(r.vp->framePixels().empty());
    EXPECT_FALSE(r.src->isPlaying());
    // Switching the object off stops a playing video the same way.
    ASSERT_TRUE(r.Prepare());
    r.vp->Play();
    // No frame runs between this and the checks, so switching the object off must stop the player
    // at once.
    r.go->SetActive(false);
    EXPECT_FALSE(r.vp->isPrepared());
    EXPECT_FALSE(r.vp->isPlaying());
}

TEST(VideoPlayer, LoopingWrapsToTheStartAndKeepsPlaying) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    Rig r(clip.file);
    r.vp->isLooping = true;
    ASSERT_TRUE(r.Prepare());
    r.vp->Play();
    // The end has been reached once and the new pass has shown at least its sixth picture, so the
    // checks below look at a video already under way again.
    ASSERT_TRUE(r.StepUntil([&] { return r.ended >= 1 && r.vp->frame() >= 5; }));
    EXPECT_TRUE(r.vp->isPlaying());
    // Time and frame must both start over at the wrap; a clock that kept adding up would read more
    // than the length of the clip.
    EXPECT_LT(r.vp->time(), 0.5);
    EXPECT_GE(r.vp->frame(), 5);
    EXPECT_LT(r.vp->frame(), 15);
    EXPECT_TRUE(r.src->isPlaying()) << "the sound goes on across the wrap";
    // Long playing keeps only the sound around the play position.
    ASSERT_TRUE(r.StepUntil([&] { return r.ended >= 4; }));
    EXPECT_TRUE(r.vp->isPlaying());
    ASSERT_TRUE(r.src->clip);
    // Samples per channel divided by the output rate are seconds, so fewer than eight seconds of
    // sound are held after four passes.
    EXPECT_LT(r.src->clip->samplesPerChannel(), 8 * engine::AudioEngine::kOutputRate);
    EXPECT_TRUE(r.src->isPlaying());
}

TEST(VideoPlayer, BadFilesRaiseAnErrorNamingThemAndNeverPrepare) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    const std::string dir = wmtest::MakeTestHome("-files");
    // Writes the bytes and returns the full path for the table below. The stream is a temporary,
    // destroyed at the end of its statement, so the file is closed before the player opens it.
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    std::ifstream in(clip.file, std::ios::binary);
    // The extra parentheses around the first iterator make this a variable; without them the line
    // would declare a function.
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream wav(std::string(WM_DEFAULT_CONTENT_DIR) + "/audio/item_take.wav", std::ios::binary);
    std::string wavBytes((std::istreambuf_iterator<char>(wav)), std::istreambuf_iterator<char>());
    std::string noise(4096, '\0');
    // The bytes come from a fixed formula, so the file is the same on each run: index 0 gives 13,
    // and index 1 gives 7932 % 251 = 151.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u + 13u) % 251u);

    // Building the table writes the files, so they are on disk before the loop starts. The missing
    // one is just a path that is not written.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"missing", dir + "/no_such_video.mp4"},
        {"not a video at all", write("noise.mp4", noise)},
        {"cut off half way", write("half.mp4", whole.substr(0, whole.size() / 2))},
        {"sound only", write("sound_only.mp4", wavBytes)},
        {"empty", write("empty.mp4", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Rig per file starts with no errors and no counts, so one case cannot hide or add
        // to another's.
        Rig r(c.file);
        r.vp->Prepare();
        ASSERT_TRUE(r.StepUntil([&] { return !r.errors.empty() || r.vp->isPrepared(); }, 10));
        EXPECT_FALSE(r.vp->isPrepared());
        // One bad file must raise one error, not one per step or per stream. The same text is then
        // expected from the event and from lastError, and the log must name the file.
        ASSERT_EQ(r.errors.size(), 1u);
        const std::string name = std::filesystem::path(c.file).filename().string();
        EXPECT_NE(r.errors[0].find(name), std::string::npos) << r.errors[0];
        EXPECT_EQ(r.vp->lastError(), r.errors[0]);
        EXPECT_TRUE(r.h.log().ContainsError(name));
        // Further frames give a late result from the background decoder the chance to turn up, and
        // the player must still not become prepared.
        r.h.Step(5, 0.02f);
        EXPECT_FALSE(r.vp->isPrepared());
        EXPECT_EQ(r.prepared, 0);
        // Probing works without a player or events and reports the failure in its result, which
        // must name the file as well.
        auto probe = VideoPlayer::Probe(c.file);
        EXPECT_FALSE(probe.ok);
        EXPECT_NE(probe.error.find(name), std::string::npos) << probe.error;
    }
}

// The player is run three times: the first is stopped at frame 3, the second as soon as it is
// prepared, and the third plays through. Each restart is made from inside one of the player's own
// events.
TEST(VideoPlayer, HandlersMayStopAndRestartThePlayer) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    Rig r(clip.file);
    int restarts = 0;
    auto sub = r.vp->frameReady.Subscribe([&](VideoPlayer* vp) {
        // Without the restarts check the third run would stop again at frame 3 and the video would
        // not reach its end.
        if (vp->frame() == 3 && restarts == 0) {
            ++restarts;
            vp->Stop();
            vp->Play();
        }
    });
    auto again = r.vp->prepareCompleted.Subscribe([&](VideoPlayer* vp) {
        // The first preparation passes here with restarts at 0. The second follows the restart at
        // frame 3, finds 1 and restarts once more; the third finds 2 and is left alone.
        if (restarts == 1) {
            ++restarts;
            vp->Stop();  // from inside the prepared event: the next Play starts over
            vp->Play();
        }
    });
    // Called without Prepare first, so the player prepares itself and still raises the prepared
    // event the handler relies on.
    r.vp->Play();
    ASSERT_TRUE(r.StepUntil([&] { return r.ended == 1; }));
    // Two restarts and one end show that the stopped runs did not report reaching the end of the
    // clip.
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(r.vp->frame(), clip.frames - 1);
    EXPECT_TRUE(r.errors.empty());
}

TEST(VideoMake, FilmsACutsceneWithTheSoundItPlays) {
    const std::string dir = wmtest::MakeTestHome("-film");
    const std::string file = dir + "/slap.mp4";
    // The command goes through a shell, so paths are in single quotes and the tool's output and
    // errors land in a log beside the film. The offscreen driver lets SDL draw without a window.
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen '") + WM_VIDEOMAKE_BINARY + "' --out '" +
                            file +
                            "' --scene CutsceneLab --call 'Cutscenes#CutSceneManager.PlayCutScenePreAttack'"
                            " --seconds 2 --size 160x90 --sound mix > '" +
                            dir + "/log.txt' 2>&1";
    // std::system waits for the tool to finish, so the film is complete before it is opened. A
    // result of 0 means the command succeeded.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Rig r(file);
    ASSERT_TRUE(r.Prepare());
    // 50 pictures over the 2 seconds asked for make 25 a second.
    EXPECT_EQ(r.vp->frameCount(), 50u);
    r.vp->Play();
    ASSERT_TRUE(r.StepUntil([&] { return !r.vp->isPlaying(); }));
    ASSERT_TRUE(r.src->clip);
    // The cutscene's sting at 0.9 s is in the film's sound.
    float peak = 0;
    // Takes the loudest sample, positive or negative, because an average over the whole film would
    // be low for a short sound.
    for (float x : r.src->clip->samples) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.1f);
}
