// Decoding the clip videomake renders at 1280×720: through the video player
// (worker thread, RGBA hand-over, main-thread Update) against a plain libavcodec
// loop over the same file doing the same decode and RGBA conversion.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"

namespace {

// Measures decoding of a four-second 1280×720 clip and reports throughput and main-thread cost as
// counters. Clip renders the file once per process, RawDecode pushes it through libavcodec and
// swscale in a single loop, and PlayerRig steps a runtime until its VideoPlayer has played it
// through. Both ways count pictures, so pictures over seconds gives rates that can be compared. A
// rig outlives the iterations, so its picture count and cost samples add up across passes. Clip
// gives an empty name when rendering fails, so the benchmarks test it before they decode anything.
const std::string& Clip() {
    static std::string file = [] {
        // The process id in the folder name keeps two runs at once from writing over each other's
        // clip.
        const auto dir =
            std::filesystem::temp_directory_path() / ("wraithmoor-bench-video-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string out = (dir / "clip720.mp4").string();
        std::string cmd = std::string("SDL_VIDEODRIVER=offscreen '") + WM_VIDEOMAKE_BINARY + "' --out '" +
                          out + "' --seconds 4 --size 1280x720 --fps 25 > /dev/null 2>&1";
        // A nonzero exit status becomes an empty name, and the static keeps it, so a failed render
        // is not tried again in this process.
        return std::system(cmd.c_str()) == 0 ? out : std::string();
    }();
    return file;
}

// One pass over the file: every picture decoded and converted to RGBA.
int64_t RawDecode(const std::string& file) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(fmt, nullptr);
    const AVCodec* codec = nullptr;
    int vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, fmt->streams[vi]->codecpar);
    // Zero lets libavcodec choose the number of threads; it has to be set before avcodec_open2 to
    // count.
    ctx->thread_count = 0;  // as the player
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    // One buffer serves every picture, at four bytes a pixel: 1280 × 720 × 4 = 3,686,400 bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(ctx->width) * ctx->height * 4);
    int64_t pictures = 0;
    auto drain = [&] {
        // One packet may yield no picture or several, because the decoder can hold pictures back,
        // so this reads until it asks for more input or reaches the end.
        while (avcodec_receive_frame(ctx, frame) >= 0) {
            // The same scaler comes back while sizes and format stay the same, so its setup is
            // paid for on the first picture only.
            sws = sws_getCachedContext(sws, frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), ctx->width, ctx->height,
                                       AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
            int stride[4] = {ctx->width * 4, 0, 0, 0};
            sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
            ++pictures;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == vi && avcodec_send_packet(ctx, pkt) >= 0) drain();
        // Each packet read must be released, those of other streams too, or its buffer leaks.
        av_packet_unref(pkt);
    }
    // A null packet tells the decoder that the input is over. The drain after it collects the
    // pictures still held inside, which would otherwise be missing from the count.
    avcodec_send_packet(ctx, nullptr);
    drain();
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return pictures;
}

// One player pass over the file showing every picture; returns pictures shown and
// gathers the main-thread cost of each Update that showed one.
struct PlayerRig {
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> rt;
    engine::VideoPlayer* vp = nullptr;
    // Total over all passes, never reset; it is divided by the time summed over the same passes.
    int64_t pictures = 0;
    std::vector<double> shownCost;
    engine::Subscription sub;

    explicit PlayerRig(bool toScreen = false) {
        engine::Runtime::Options opt;
        opt.home = (std::filesystem::temp_directory_path() / "wraithmoor-bench-video").string();
        rt = std::make_unique<engine::Runtime>(opt);
        rt->scenes().CreateScene("Bench");
        auto* go = engine::GameObject::Create("Screen");
        auto* src = go->AddComponent<engine::AudioSource>();
        vp = go->AddComponent<engine::VideoPlayer>();
        vp->playOnAwake = false;
        vp->skipOnDrop = false;
        vp->url = Clip();
        vp->SetTargetAudioSource(0, src);
        if (toScreen) {
            auto* canvas = engine::GameObject::Create("Screen");
            canvas->AddComponent<engine::Canvas>();
            auto* picture = engine::GameObject::Create("Picture", canvas);
            picture->AddComponent<engine::RectTransform>();
            vp->targetRawImage = picture->AddComponent<engine::RawImage>();
        }
        // The handler captures the rig's address, so a rig must stay where it was built. Pass
        // compares the count before and after a step to learn whether that step showed a picture.
        sub = vp->frameReady.Subscribe([this](engine::VideoPlayer*) { ++pictures; });
    }
    // Plays the clip from start to end and returns false as soon as the player reports an error.
    // The stop comes first so that a rig can be used for pass after pass.
    bool Pass() {
        vp->Stop();
        vp->Play();
        // A player that is not yet prepared may not count as playing, so the second test keeps the
        // loop from ending before the first picture.
        while (vp->isPlaying() || !vp->isPrepared()) {
            int64_t before = pictures;
            // 0.04 s is one picture's time at 25 fps.
            rt->Step(0.04f);
            // Only steps that showed a picture add a sample, so the many idle updates cannot drag
            // the median down.
            if (pictures != before)
                shownCost.push_back(vp->lastUpdateSeconds());
            else  // the game's frame loop would be doing other work meanwhile
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (!vp->lastError().empty()) return false;
        }
        return true;
    }
};

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Both ways over the same file, alternating in each iteration so a busy machine
// weighs on both alike.
void BM_VideoPlayerAgainstRawDecode(benchmark::State& state) {
    if (Clip().empty()) return state.SkipWithError("videomake could not make the clip");
    PlayerRig rig;
    int64_t rawPictures = 0;
    double rawSeconds = 0, playerSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rawPictures += RawDecode(Clip());
        rawSeconds += Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        if (!rig.Pass()) return state.SkipWithError(rig.vp->lastError().c_str());
        playerSeconds += Seconds(t0);
    }
    // If 100 pictures took 0.5 s raw and 1 s through the player, the rates are 200 and 100 fps,
    // and player_vs_raw is 0.5.
    const double rawFps = rawPictures / rawSeconds, playerFps = rig.pictures / playerSeconds;
    state.counters["raw_fps"] = rawFps;
    state.counters["player_fps"] = playerFps;
    state.counters["player_vs_raw"] = playerFps / rawFps;
    if (!rig.shownCost.empty()) {
        auto& c = rig.shownCost;
        // Puts the median in place without a full sort: with 100 samples it is the one at index
        // 50. A few slow updates hardly move it, as they would a mean.
        std::nth_element(c.begin(), c.begin() + c.size() / 2, c.end());
        state.counters["main_us_per_shown_frame"] = c[c.size() / 2] * 1e6;
    }
}
// The same with every picture copied into a full-screen UI image: the main thread's
// share of showing a 1280×720 video.
void BM_VideoPlayerToScreen(benchmark::State& state) {
    if (Clip().empty()) return state.SkipWithError("videomake could not make the clip");
    PlayerRig rig(true);
    for (auto _ : state)
        if (!rig.Pass()) return state.SkipWithError(rig.vp->lastError().c_str());
    auto& c = rig.shownCost;
    // With no samples there is no median to read, so the counter is left out.
    if (c.empty()) return;
    std::nth_element(c.begin(), c.begin() + c.size() / 2, c.end());
    state.counters["main_us_per_shown_frame"] = c[c.size() / 2] * 1e6;
}
// Wall time is what counts here, since CPU time of the main thread would leave out the worker's
// decoding and the sleeps in Pass.
BENCHMARK(BM_VideoPlayerToScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

BENCHMARK(BM_VideoPlayerAgainstRawDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4);

}  // namespace
