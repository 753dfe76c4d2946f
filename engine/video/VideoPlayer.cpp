/*
 * Plays a video file by decoding it on a worker thread and passing pictures and sound to the main
 * thread through a mutex-guarded VideoStream. Decoder turns packets into RGBA pictures and stereo
 * float sound, and stamps both with a clock that keeps rising across loops. Update moves the play
 * clock on by Time::deltaTime, takes the picture that is due and feeds the sound into an audio
 * clip. The picture queue is bounded, so the worker sleeps until Update makes room or Close raises
 * the stop flag. Prepare must come before anything can be shown, and Close joins the worker before
 * the player lets its stream go.
 */
#include "engine/video/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoCodec.h"

namespace engine {

namespace {
constexpr int kSoundRate = AudioEngine::kOutputRate;
// Decoded pictures waiting for the main thread; each is width × height × 4 bytes.
constexpr size_t kMaxPictures = 4;
// Sound kept behind the play position before the clip's start is trimmed.
constexpr double kSoundKeep = 2.0;
// Well above kSoundKeep, so the costly erase at the clip's front happens about once in 4 seconds
// of play (6 - 2) and not on every update.
constexpr double kSoundTrimAt = 6.0;
}  // namespace

// A decoded picture on its way to the main thread. With passes of 10 s, a picture 1.5 s into the
// second pass has loopStart 10, clock 11.5 and loop 1, while its index counts from 0 again.
struct VideoPicture {
    std::vector<uint8_t> rgba;
    double clock = 0;  // seconds since play began, across loops
    double loopStart = 0;
    int64_t index = 0;
    int loop = 0;
};

// A run of resampled sound; clock is the time of its first sample, on the same scale as
// VideoPicture::clock.
struct VideoSound {
    std::vector<float> samples;  // stereo, interleaved, kSoundRate
    double clock = 0;
};

// The state that worker and player share. Both hold it by shared_ptr, so it outlives whichever
// lets go first; Probe keeps one on its own stack instead.
struct VideoStream {
    std::string path;
    // Atomic because FFmpeg's interrupt callback and the decode loops read it without taking m.
    std::atomic<bool> stop{false};
    // Update copies isLooping here, and the worker reads it when it reaches the end of the file,
    // so a change made before then still counts.
    std::atomic<bool> loop{false};
    // Read once, while the file is opened; setting it later does not add or remove sound.
    std::atomic<bool> wantSound{true};
    // Probing: decode on the calling thread, count and drop what comes out.
    int64_t probeLimit = 0;
    int64_t probedPictures = 0, probedSoundFrames = 0;

    std::mutex m;
    // The worker waits on this for room in pictures; taking a picture or raising stop must notify
    // it.
    std::condition_variable cv;
    // Written by the worker under m.
    bool opened = false, failed = false, eof = false;
    std::string error;
    int width = 0, height = 0;
    double fps = 25, duration = 0;
    int64_t frames = 0;
    bool hasSound = false;
    double endClock = 0;  // where the last pass ends, once eof
    std::deque<VideoPicture> pictures;
    // Pixel buffers of pictures already shown or skipped, kept so that the worker can fill them
    // again without allocating.
    std::vector<std::vector<uint8_t>> spare;
    // Has no cap of its own: one thread decodes both kinds, so its wait for picture room holds the
    // sound back too.
    std::deque<VideoSound> sounds;

    std::thread worker;
};

namespace {

// FFmpeg polls this during blocking reads, and a nonzero result aborts them, so Close does not
// have to sit out a slow read before its join.
int Interrupted(void* opaque) { return static_cast<VideoStream*>(opaque)->stop.load() ? 1 : 0; }

// Everything FFmpeg, owned by the worker thread.
struct Decoder {
    VideoStream& s;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vctx = nullptr;
    AVCodecContext* actx = nullptr;
    SwsContext* sws = nullptr;
    int swsW = 0, swsH = 0, swsFormat = -1;
    AVFrame* dst = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    // Stream indexes within the file; -1 means there is none.
    int vi = -1, ai = -1;
    // Seconds per timestamp tick for picture and sound, then the stream start times in seconds,
    // which are subtracted so that a pass begins near 0.
    double vtb = 0, atb = 0;
    double vstart = 0, astart = 0;
    // The pass being decoded (a loop starts another).
    int loop = 0;
    // loopStart is where this pass begins on the running clock; passEnd is the latest picture end
    // within the pass, counted from 0.
    double loopStart = 0, passEnd = 0;
    int64_t index = 0;
    bool gotPicture = false;
    // Only the first sound of a pass takes its time from the file. After that soundClock grows by
    // the samples put out, so the pieces join without gaps or overlaps.
    bool soundBaseSet = false;
    double soundClock = 0;

    explicit Decoder(VideoStream& st) : s(st) {}
    // These free functions accept null members, so an Open that gave up halfway is cleaned up here
    // as well.
    ~Decoder() {
        av_frame_free(&frame);
        av_frame_free(&dst);
        av_packet_free(&pkt);
        sws_freeContext(sws);
        swr_free(&swr);
        avcodec_free_context(&vctx);
        avcodec_free_context(&actx);
        if (fmt) avformat_close_input(&fmt);
    }

    // Takes s.m itself, so callers must not hold it. The message is only stored; Update picks it
    // up and reports it on the main thread.
    void Fail(const std::string& why) {
        std::lock_guard lock(s.m);
        s.failed = true;
        s.error = "Video: cannot play '" + s.path + "': " + why;
        s.cv.notify_all();
    }

    // Fills in the stream's facts but leaves s.opened false. EmitPicture sets that with the first
    // picture, so a prepared player has something to show.
    bool Open() {
        fmt = avformat_alloc_context();
        // Set before the open call, so that opening itself can be interrupted too.
        fmt->interrupt_callback.callback = Interrupted;
        fmt->interrupt_callback.opaque = &s;
        int r = avformat_open_input(&fmt, s.path.c_str(), nullptr, nullptr);
        if (r < 0) {  // fmt is freed by the failed open
            fmt = nullptr;
            Fail(AvErrorText(r));
            return false;
        }
        if ((r = avformat_find_stream_info(fmt, nullptr)) < 0) {
            Fail(AvErrorText(r));
            return false;
        }
        const AVCodec* vcodec = nullptr;
        vi = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &vcodec, 0);
        if (vi < 0) {
            Fail(vi == AVERROR_DECODER_NOT_FOUND ? "no decoder for its picture format"
                                                 : "it holds no picture");
            return false;
        }
        AVStream* vs = fmt->streams[vi];
        vctx = avcodec_alloc_context3(vcodec);
        avcodec_parameters_to_context(vctx, vs->codecpar);
        // Has to be set before avcodec_open2, which starts the decoding threads.
        vctx->thread_count = kDecodeThreads;
        if ((r = avcodec_open2(vctx, vcodec, nullptr)) < 0 || vctx->width <= 0 || vctx->height <= 0) {
            Fail(r < 0 ? AvErrorText(r) : "its picture has no size");
            return false;
        }
        vtb = av_q2d(vs->time_base);
        vstart = vs->start_time != AV_NOPTS_VALUE ? vs->start_time * vtb : 0;
        AVRational fr = av_guess_frame_rate(fmt, vs, nullptr);
        double fps = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 25;
        double duration = fmt->duration > 0 ? static_cast<double>(fmt->duration) / AV_TIME_BASE
                                            : (vs->duration > 0 ? vs->duration * vtb : 0);
        // Without a count in the container the number is estimated: 10.02 s at 25 pictures a
        // second gives 250.5, rounded to 251.
        int64_t frames =
            vs->nb_frames > 0 ? vs->nb_frames : static_cast<int64_t>(std::llround(duration * fps));

        // Must run before hasSound is filled in below, which goes by whether actx was created.
        if (s.wantSound) OpenSound();
        std::lock_guard lock(s.m);
        s.width = vctx->width;
        s.height = vctx->height;
        s.fps = fps;
        s.duration = duration;
        s.frames = frames;
        s.hasSound = actx != nullptr;
        return true;
    }

    // A failure here is not fatal: actx, swr and ai go back to their empty values and the pictures
    // play silent. Passing vi asks for the sound that belongs to the chosen picture stream.
    void OpenSound() {
        const AVCodec* acodec = nullptr;
        ai = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, vi, &acodec, 0);
        if (ai < 0) {
            // The error code is replaced by -1, the one value that stands for no sound here.
            ai = -1;
            return;
        }
        AVStream* as = fmt->streams[ai];
        actx = avcodec_alloc_context3(acodec);
        avcodec_parameters_to_context(actx, as->codecpar);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (avcodec_open2(actx, acodec, nullptr) < 0 ||
            swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &actx->ch_layout,
                                actx->sample_fmt, actx->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            // The posted message may run after the stream is gone, so it carries its own copy of
            // the path.
            const std::string path = s.path;
            MainThread::Post([path] {
                Debug::LogError("Video: the sound of '" + path + "' cannot be decoded; playing it silent");
            });
            avcodec_free_context(&actx);
            swr_free(&swr);
            ai = -1;
            return;
        }
        atb = av_q2d(as->time_base);
        astart = as->start_time != AV_NOPTS_VALUE ? as->start_time * atb : 0;
    }

    // The picture into RGBA. The scaler runs on threads of its own (it costs about as
    // much as decoding), writing straight into the queued buffer.
    bool Convert(std::vector<uint8_t>& rgba, int w, int h) {
        // The scaler is built for one source size and format, so it is kept between pictures and
        // rebuilt only when one of them changes.
        if (!sws || swsW != frame->width || swsH != frame->height || swsFormat != frame->format) {
            sws_freeContext(sws);
            sws = sws_alloc_context();
            av_opt_set_int(sws, "srcw", frame->width, 0);
            av_opt_set_int(sws, "srch", frame->height, 0);
            av_opt_set_int(sws, "src_format", frame->format, 0);
            av_opt_set_int(sws, "dstw", w, 0);
            av_opt_set_int(sws, "dsth", h, 0);
            av_opt_set_int(sws, "dst_format", AV_PIX_FMT_RGBA, 0);
            av_opt_set_int(sws, "sws_flags", SWS_BILINEAR, 0);
            av_opt_set_int(sws, "threads", 1, 0);
            if (sws_init_context(sws, nullptr, nullptr) < 0) {
                sws_freeContext(sws);
                sws = nullptr;
                return false;
            }
            swsW = frame->width;
            swsH = frame->height;
            swsFormat = frame->format;
        }
        if (!dst) dst = av_frame_alloc();
        dst->format = AV_PIX_FMT_RGBA;
        dst->width = w;
        dst->height = h;
        // The buffer must already hold w × h × 4 bytes, which EmitPicture sees to before calling.
        // Rows are packed without padding, hence the line size of w * 4.
        dst->data[0] = rgba.data();
        dst->linesize[0] = w * 4;
        // The scaler wants counted buffers; this one belongs to the queue.
        dst->buf[0] = av_buffer_create(
            rgba.data(), static_cast<int>(rgba.size()), [](void*, uint8_t*) {}, nullptr, 0);
        int r = dst->buf[0] ? sws_scale_frame(sws, dst, frame) : -1;
        // Drops the reference made above. Its release function does nothing, so the pixels stay
        // with the vector and dst can be used for the next picture.
        av_frame_unref(dst);
        return r >= 0;
    }

    // Waits for room in the queue and returns a buffer for one picture.
    bool TakeBuffer(std::vector<uint8_t>& out) {
        std::unique_lock lock(s.m);
        // Blocks while 4 pictures are waiting. A probe leaves the queue empty and so does not wait
        // here.
        s.cv.wait(lock, [&] { return s.stop || s.pictures.size() < kMaxPictures; });
        if (s.stop) return false;
        // With no spare buffer, out stays empty and the caller's resize allocates it.
        if (!s.spare.empty()) {
            out = std::move(s.spare.back());
            s.spare.pop_back();
        }
        return true;
    }

    // Converts the current frame and queues it, returning false when decoding should end. The slow
    // conversion runs without the lock, so the main thread is not held up by it.
    bool EmitPicture() {
        VideoPicture p;
        if (!TakeBuffer(p.rgba)) return false;
        const int w = vctx->width, h = vctx->height;
        p.rgba.resize(static_cast<size_t>(w) * h * 4);
        if (!Convert(p.rgba, w, h)) {
            Fail("its picture format cannot be converted");
            return false;
        }
        // The lower bound of 1 guards the division. s.fps needs no lock here because only the
        // decoding thread writes it.
        const double frameTime = 1.0 / std::max(1.0, s.fps);
        // A timestamp of 1024 with a time base of 1/12800 is 0.08 s, less the stream's start.
        // Without a timestamp the position comes from the count: picture 3 at 25 a second is at
        // 0.12 s.
        double t = frame->best_effort_timestamp != AV_NOPTS_VALUE
                       ? frame->best_effort_timestamp * vtb - vstart
                       : static_cast<double>(index) * frameTime;
        // Pictures stamped before the stream's start count as time 0, so they do not land in the
        // previous pass.
        t = std::max(0.0, t);
        // The last picture keeps its full display time: at 9.96 s and 25 a second, the pass ends
        // at 10.0.
        passEnd = std::max(passEnd, t + frameTime);
        p.clock = loopStart + t;
        p.loopStart = loopStart;
        p.index = index++;
        p.loop = loop;
        gotPicture = true;
        std::lock_guard lock(s.m);
        // A probe counts and hands the buffer straight back. With a limit of 3, the third picture
        // makes 3 < 3 false and ends the run.
        if (s.probeLimit > 0) {
            s.opened = true;
            s.spare.push_back(std::move(p.rgba));
            return ++s.probedPictures < s.probeLimit;
        }
        s.pictures.push_back(std::move(p));
        s.opened = true;
        s.cv.notify_all();
        return true;
    }

    // Resamples one frame to stereo at kSoundRate and queues it. A null input with 0 samples draws
    // out what the resampler still holds.
    void EmitSound(const uint8_t** in, int inSamples, int64_t pts) {
        if (!swr) return;
        if (!soundBaseSet) {
            soundClock = loopStart + (pts != AV_NOPTS_VALUE ? std::max(0.0, pts * atb - astart) : 0.0);
            soundBaseSet = true;
        }
        // An upper bound, so the buffer is sized for it first and cut to the n frames really
        // written afterwards. Both sizes are doubled for the two channels.
        int room = swr_get_out_samples(swr, inSamples);
        if (room <= 0) return;
        VideoSound snd;
        snd.samples.resize(static_cast<size_t>(room) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(snd.samples.data());
        int n = swr_convert(swr, &out, room, in, inSamples);
        if (n <= 0) return;
        snd.samples.resize(static_cast<size_t>(n) * 2);
        snd.clock = soundClock;
        soundClock += static_cast<double>(n) / kSoundRate;
        std::lock_guard lock(s.m);
        if (s.probeLimit > 0) {
            s.probedSoundFrames += n;
            return;
        }
        s.sounds.push_back(std::move(snd));
    }

    // Sends one packet (null: drain) and takes out what it yields; false to stop.
    bool Feed(AVCodecContext* ctx, const AVPacket* packet) {
        int r = avcodec_send_packet(ctx, packet);
        if (r < 0 && r != AVERROR(EAGAIN) && r != AVERROR_EOF) return true;  // a damaged packet: skip it
        // One packet can yield no frame or several. Taking them until the decoder reports an
        // error, which includes wanting more input, leaves it ready for the next packet.
        while (!s.stop) {
            r = avcodec_receive_frame(ctx, frame);
            if (r < 0) break;
            bool ok = true;
            if (ctx == vctx)
                ok = EmitPicture();
            else
                EmitSound(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples,
                          frame->best_effort_timestamp);
            av_frame_unref(frame);
            if (!ok) return false;
        }
        return !s.stop;
    }

    void Run() {
        if (!Open()) return;
        pkt = av_packet_alloc();
        frame = av_frame_alloc();
        while (!s.stop) {
            int r = av_read_frame(fmt, pkt);
            if (r < 0) {
                // The end, or a file that breaks off: what was decoded is shown.
                if (!Feed(vctx, nullptr)) return;
                if (actx && !Feed(actx, nullptr)) return;
                // Comes after the sound decoder is drained, since those last frames pass through
                // the resampler as well.
                if (swr) EmitSound(nullptr, 0, AV_NOPTS_VALUE);
                if (!gotPicture) {
                    Fail(r == AVERROR_EOF ? "no picture could be decoded" : AvErrorText(r));
                    return;
                }
                // A pass without length would leave loopStart where it is, so it ends the stream
                // instead of looping.
                if (s.loop && passEnd > 0) {
                    av_seek_frame(
                        fmt, vi,
                        fmt->streams[vi]->start_time != AV_NOPTS_VALUE ? fmt->streams[vi]->start_time : 0,
                        AVSEEK_FLAG_BACKWARD);
                    // A drained decoder refuses new packets until it is flushed.
                    avcodec_flush_buffers(vctx);
                    if (actx) avcodec_flush_buffers(actx);
                    ++loop;
                    // With passes of 10 s, the starts are 0, 10, 20, so clocks never jump back
                    // when the file does.
                    loopStart += passEnd;
                    passEnd = 0;
                    index = 0;
                    soundBaseSet = false;
                    continue;
                }
                std::lock_guard lock(s.m);
                s.eof = true;
                s.endClock = loopStart + passEnd;
                s.cv.notify_all();
                return;
            }
            bool ok = true;
            if (pkt->stream_index == vi)
                ok = Feed(vctx, pkt);
            else if (pkt->stream_index == ai && actx)
                ok = Feed(actx, pkt);
            // Also releases packets of streams that are not played, which were passed over above.
            av_packet_unref(pkt);
            if (!ok) return;
        }
    }
};

// The shared_ptr parameter keeps the stream alive for as long as the Decoder refers to it.
void RunDecoder(std::shared_ptr<VideoStream> stream) {
    Decoder d(*stream);
    d.Run();
}

}  // namespace

VideoPlayer::ProbeResult VideoPlayer::Probe(const std::string& path, int64_t maxPictures) {
    QuietFfmpegLog();
    VideoStream s;
    s.path = path;
    // At least 1, because 0 means normal playback: the queue would fill with nobody to empty it
    // and the call would never return.
    s.probeLimit = std::max<int64_t>(1, maxPictures);
    {
        Decoder d(s);
        d.Run();
    }
    ProbeResult r;
    r.ok = !s.failed && s.probedPictures > 0;
    r.error = s.error;
    r.width = s.width;
    r.height = s.height;
    r.pictures = s.probedPictures;
    r.soundFrames = s.probedSoundFrames;
    r.length = s.duration;
    return r;
}

namespace {

std::string PathOf(const std::string& url) {
    if (url.rfind("file://", 0) == 0) return url.substr(7);
    return url;
}

}  // namespace

VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::Describe(Fields& f) {
    f.Field("url", url);
    f.Field("playOnAwake", playOnAwake);
    f.Field("isLooping", isLooping);
    f.Field("skipOnDrop", skipOnDrop);
    f.Field("targetAudioSource", targetAudioSource);
    f.Field("audioTrackEnabled", audioTrackEnabled);
    f.Field("targetRawImage", targetRawImage);
    // The properties from here on are read-only: their setters ignore the value.
    f.Property(
        "isPrepared", [this] { return isPrepared(); }, [](bool) {});
    f.Property(
        "isPlaying", [this] { return isPlaying(); }, [](bool) {});
    f.Property(
        "time", [this] { return time(); }, [](double) {});
    f.Property(
        "frame", [this] { return static_cast<double>(frame()); }, [](double) {});
    f.Property(
        "frameCount", [this] { return static_cast<double>(frameCount()); }, [](double) {});
    f.Property(
        "length", [this] { return length(); }, [](double) {});
    f.Property(
        "width", [this] { return width(); }, [](int) {});
    f.Property(
        "height", [this] { return height(); }, [](int) {});
    f.Operation("Prepare", [this] { Prepare(); });
    f.Operation("Play", [this] { Play(); });
    f.Operation("Pause", [this] { Pause(); });
    f.Operation("Stop", [this] { Stop(); });
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Close(); }

void VideoPlayer::SetTargetAudioSource(uint16_t track, AudioSource* source) {
    // Only track 0 is supported; calls for other tracks are ignored.
    if (track == 0) targetAudioSource = source;
}

void VideoPlayer::EnableAudioTrack(uint16_t track, bool enabled) {
    if (track == 0) audioTrackEnabled = enabled;
}

uint16_t VideoPlayer::audioTrackCount() const {
    if (!stream_) return 0;
    std::lock_guard lock(stream_->m);
    return stream_->hasSound ? 1 : 0;
}

uint64_t VideoPlayer::frameCount() const {
    if (!stream_ || !prepared_) return 0;
    std::lock_guard lock(stream_->m);
    return static_cast<uint64_t>(std::max<int64_t>(0, stream_->frames));
}

float VideoPlayer::frameRate() const {
    if (!stream_ || !prepared_) return 0;
    std::lock_guard lock(stream_->m);
    return static_cast<float>(stream_->fps);
}

double VideoPlayer::length() const {
    if (!stream_ || !prepared_) return 0;
    std::lock_guard lock(stream_->m);
    return stream_->duration;
}

void VideoPlayer::Prepare() {
    if (stream_) return;  // already preparing or prepared
    error_.clear();
    if (url.empty()) {
        Fail("Video: no file to play (the url is empty)");
        return;
    }
    QuietFfmpegLog();
    auto s = std::make_shared<VideoStream>();
    s->path = PathOf(url);
    s->loop = isLooping;
    // Decided once per stream: without a source at this moment, no sound is decoded until the
    // video is stopped and prepared again.
    s->wantSound = audioTrackEnabled && targetAudioSource.Get() != nullptr;
    stream_ = s;
    prepared_ = false;
    playing_ = false;
    clock_ = 0;
    loopStart_ = 0;
    time_ = 0;
    shownClock_ = 0;
    // -1 means nothing has been shown yet, which lets Update take a picture before the clock runs.
    frameIndex_ = -1;
    loopIndex_ = 0;
    ended_ = false;
    started_ = false;
    // Started last, since the worker reads the path and the sound choice without a lock.
    s->worker = std::thread(RunDecoder, s);
}

void VideoPlayer::Play() {
    if (ended_) Stop();  // a finished video plays again from its start
    // While the file is still being opened this request is all that is recorded; OnPrepared acts
    // on it.
    playRequested_ = true;
    if (!stream_) {
        Prepare();
        return;
    }
    if (prepared_ && !playing_) {
        playing_ = true;
        if (AudioSource* src = targetAudioSource.Get(); src && src->clip == audioClip_) src->UnPause();
    }
}

void VideoPlayer::Pause() {
    // Withdrawn even when nothing plays yet, as OnPrepared looks at the request.
    playRequested_ = false;
    if (!playing_) return;
    playing_ = false;
    if (AudioSource* src = targetAudioSource.Get(); src && audioClip_ && src->clip == audioClip_)
        src->Pause();
}

void VideoPlayer::Stop() {
    Close();
    playRequested_ = false;
    prepared_ = false;
    playing_ = false;
    ended_ = false;
    started_ = false;
    clock_ = time_ = loopStart_ = shownClock_ = 0;
    frameIndex_ = -1;
    loopIndex_ = 0;
    pixels_.clear();
    pictureOnScreen_ = false;
    width_ = height_ = 0;
    // The source is touched only while it still holds this player's clip, so sound that other code
    // put there goes on.
    if (AudioSource* src = targetAudioSource.Get(); src && audioClip_ && src->clip == audioClip_) {
        src->Stop();
        src->clip.reset();
    }
    audioClip_.reset();
    audioClipStart_ = 0;
}

void VideoPlayer::Close() {
    if (!stream_) return;
    {
        std::lock_guard lock(stream_->m);
        // Set under the lock, so a worker between checking its condition and falling asleep cannot
        // miss the wake-up.
        stream_->stop = true;
        stream_->cv.notify_all();
    }
    // The lock is released by now: the worker needs it to leave its wait, and joining while
    // holding it would hang. After Finish the thread is already joined, hence the check.
    if (stream_->worker.joinable()) stream_->worker.join();
    stream_.reset();
}

void VideoPlayer::Fail(const std::string& message) {
    Close();
    prepared_ = false;
    playing_ = false;
    playRequested_ = false;
    error_ = message;
    Debug::LogError(message);
    // Raised last, when the player is already reset, so a handler may start another video.
    errorReceived(this, message);
}

void VideoPlayer::OnPrepared() {
    prepared_ = true;
    {
        std::lock_guard lock(stream_->m);
        width_ = stream_->width;
        height_ = stream_->height;
    }
    if (playOnAwake) playRequested_ = true;
    prepareCompleted(this);
    // The handlers just called may have stopped the player or paused it, so both the stream and
    // the request are looked at again.
    if (playRequested_ && stream_) playing_ = true;
}

void VideoPlayer::Finish() {
    playing_ = false;
    playRequested_ = false;
    ended_ = true;
    // The worker is done; its thread can go, the last picture stays.
    if (stream_ && stream_->worker.joinable()) stream_->worker.join();
    // stream_ is kept, so frameCount and length still answer after the end, and Play goes through
    // Stop to start afresh.
    loopPointReached(this);
}

// Order matters: prepare, move the clock, take a picture under the lock, then raise events without
// it, since handlers may call methods that lock the same mutex.
void VideoPlayer::Update() {
    if (!stream_) return;
    const auto t0 = std::chrono::steady_clock::now();
    // Handlers raised below may stop or restart the player: keep this stream alive
    // and notice when it is no longer the current one.
    const std::shared_ptr<VideoStream> keep = stream_;
    VideoStream& s = *keep;
    if (!prepared_) {
        bool failed, opened;
        std::string why;
        {
            std::lock_guard lock(s.m);
            failed = s.failed;
            opened = s.opened;
            why = s.error;
        }
        if (failed) {
            Fail(why);
            return;
        }
        if (!opened) return;
        OnPrepared();
        if (stream_ != keep) return;  // a handler stopped it
    }
    s.loop = isLooping;
    if (ended_) return;

    double frameTime = 0.04;
    bool eof = false, failed = false;
    double endClock = 0;
    bool shown = false;
    VideoPicture pic;
    std::deque<VideoSound> sounds;
    {
        std::unique_lock lock(s.m);
        frameTime = 1.0 / std::max(1.0, s.fps);
        if (playing_) {
            // The first playing update does not add its delta, so time spent before play began
            // does not skip the opening pictures.
            if (started_) clock_ += Time::deltaTime;
            started_ = true;
        }
        // The picture due now: the newest one not after the clock. Before playing
        // starts, the first picture is shown so a prepared video is not blank.
        while (!s.pictures.empty()) {
            const VideoPicture& front = s.pictures.front();
            // In mid-play at 25 pictures a second with the clock at 0.10, those at 0.04 and 0.08
            // are due and 0.12 waits. The small margin absorbs rounding.
            bool due = (playing_ && front.clock <= clock_ + 1e-6) || frameIndex_ < 0;
            if (!due) break;
            // A newer picture is due as well, so the one just taken is skipped and its buffer goes
            // back.
            if (shown) s.spare.push_back(std::move(pic.rgba));
            pic = std::move(s.pictures.front());
            s.pictures.pop_front();
            shown = true;
            // Without skipping, one picture is shown per update, however late it is.
            if (!skipOnDrop) break;
        }
        if (shown) shownClock_ = pic.clock;
        // With 0.40 on screen, an empty queue and 25 a second, a clock of 0.52 is pulled back to
        // 0.44. At eof the hold is lifted, or the clock could not reach endClock.
        if (!skipOnDrop && playing_ && !s.eof) {
            // Hold the clock at the picture that has not arrived yet: one frame past the
            // picture on screen, however many frames the decoder keeps it waiting.
            double limit = s.pictures.empty() ? shownClock_ + frameTime : s.pictures.front().clock;
            if (shown || frameIndex_ >= 0) clock_ = std::min(clock_, limit);
        }
        eof = s.eof;
        failed = s.failed;
        endClock = s.endClock;
        if (shown) {
            if (!pixels_.empty()) s.spare.push_back(std::move(pixels_));
            // Taking pictures made room, so the worker may be waiting for this.
            s.cv.notify_all();
        }
        // Swapping takes the whole queue at once and leaves an empty one, which keeps the lock
        // short.
        sounds.swap(s.sounds);
        if (shown) pixels_ = std::move(pic.rgba);
    }
    if (failed) {
        Fail(s.error);
        return;
    }
    if (shown) {
        frameIndex_ = pic.index;
        // The first picture of a new pass marks the loop on screen, which comes later than the
        // moment the worker began decoding that pass.
        if (pic.loop != loopIndex_) {
            loopIndex_ = pic.loop;
            loopStart_ = pic.loopStart;
            loopPointReached(this);
            if (stream_ != keep) return;
        }
        ++frameVersion_;
    }
    // Time within the current pass: a clock of 23 with a loop start of 20 gives 3.
    time_ = std::max(0.0, clock_ - loopStart_);
    PumpSound(sounds);
    if (shown) {
        ShowOnScreen();
        frameReady(this);
        if (stream_ != keep) return;
    }
    if (eof && playing_ && clock_ + 1e-6 >= endClock) {
        bool drained;
        {
            std::lock_guard lock(s.m);
            // Pictures can still be queued past the end time when one is shown per update;
            // finishing waits for them.
            drained = s.pictures.empty();
        }
        if (drained) Finish();
    }
    lastUpdateSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// After ShowOnScreen has swapped buffers the current picture lives in the texture, and pixels_
// holds an old one.
const std::vector<uint8_t>& VideoPlayer::framePixels() const {
    return pictureOnScreen_ && screen_ ? screen_->pixels() : pixels_;
}

void VideoPlayer::ShowOnScreen() {
    RawImage* image = targetRawImage.Get();
    // A target texture takes the place of the player's own, and the image, if there is one, then
    // shows it too.
    if (targetTexture) screen_ = targetTexture;
    if (!image && !targetTexture) {
        pictureOnScreen_ = false;
        return;
    }
    if (!screen_) {
        screen_ = std::make_shared<Texture2D>();
        screen_->name = "video:" + url;
        screen_->mipmaps = false;
        screen_->repeat = false;
    }
    if (image && image->texture() != screen_.get()) image->SetTexture(screen_);
    // The picture moves into the texture; its old buffer comes back for the decoder.
    pictureOnScreen_ = screen_->SwapPixels(width_, height_, pixels_);
}

// Appends new sound to one growing clip and keeps the source's position in step with the picture
// clock, which leads.
void VideoPlayer::PumpSound(std::deque<VideoSound>& sounds) {
    AudioSource* src = targetAudioSource.Get();
    if (!src || !audioTrackEnabled) return;
    if (!audioClip_) audioClip_ = AudioClip::Create("video:" + url, 2, kSoundRate, {});
    if (src->clip != audioClip_) {
        src->Stop();
        src->clip = audioClip_;
        src->loop = false;
    }
    std::vector<float>& data = audioClip_->samples;
    for (VideoSound& snd : sounds) {
        // An empty clip takes its start from the first piece, so clip positions can be turned into
        // clock times.
        if (data.empty()) audioClipStart_ = snd.clock;
        data.insert(data.end(), snd.samples.begin(), snd.samples.end());
    }
    const double clipLength = static_cast<double>(audioClip_->samplesPerChannel()) / kSoundRate;
    // The position in the clip that matches the picture: clock 12 with a clip start of 8 gives 4
    // s.
    const double want = clock_ - audioClipStart_;
    if (!playing_) {
        if (src->isPlaying()) src->Pause();
        return;
    }
    if (want < 0 || want >= clipLength) return;  // no sound for now yet (or any more)
    if (!src->isPlaying()) {
        if (src->isPaused())
            src->UnPause();
        else
            src->Play();
        // The source may start at an old position, so it is moved to the picture's.
        src->SetTime(static_cast<float>(want));
    } else if (std::abs(src->time() - want) > 0.08) {
        // Drift up to 0.08 s is left alone, since jumping on every small difference would be
        // heard.
        src->SetTime(static_cast<float>(want));
    }
    // Drop what was played long ago so a long video does not keep all its sound.
    if (want > kSoundTrimAt) {
        // At a position of 6.5 s, 4.5 s are dropped and 2 s stay behind it. The check against
        // clipLength above keeps this within the data.
        const size_t drop = static_cast<size_t>((want - kSoundKeep) * kSoundRate);
        const float at = src->time();
        data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(drop * 2));
        // The start moves by exactly what was erased, so the remaining samples keep their clock
        // times.
        audioClipStart_ += static_cast<double>(drop) / kSoundRate;
        // Same sample as before, so the trim is not heard.
        src->SetTime(at - static_cast<float>(static_cast<double>(drop) / kSoundRate));
    }
}

}  // namespace engine

WM_REGISTER_COMPONENT(engine::VideoPlayer, "VideoPlayer");
