/*
 * Writes an mp4 file from RGBA pictures and, if asked for, interleaved float sound, using FFmpeg.
 * Open sets up the encoders and streams and writes the header, AddPicture and AddSound feed frames
 * in any mix, and Close flushes the encoders and writes the trailer. The headerWritten flag guards
 * that order: the feeding calls and Close fail unless Open succeeded. Both kinds of input pass
 * through Encode and Drain, which move finished packets into the file. Time comes from counting
 * pictures and samples, not from a clock.
 */
#include "engine/video/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

#include "engine/video/VideoCodec.h"

namespace engine {

std::string AvErrorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

void QuietFfmpegLog() {
    // A static initialiser runs once per process, even with several threads, so repeated calls do
    // not set the level again.
    static const bool once = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)once;
}

// Owns every FFmpeg object of one file. The pointers start as null and the free functions accept
// null, so an Open that stops halfway cleans up correctly.
struct VideoEncoder::Impl {
    Options o;
    std::string path;
    AVFormatContext* oc = nullptr;
    AVCodecContext* vctx = nullptr;
    AVCodecContext* actx = nullptr;
    AVStream* vst = nullptr;
    AVStream* ast = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* vframe = nullptr;
    AVFrame* aframe = nullptr;
    AVPacket* pkt = nullptr;
    int64_t vpts = 0, apts = 0;
    std::vector<float> pendingSound;  // interleaved, not yet a whole encoder frame
    bool headerWritten = false;

    ~Impl() {
        // The file must be closed while the format context still exists. After a successful Close
        // pb is already null and this is skipped.
        if (oc && oc->pb && !(oc->oformat->flags & AVFMT_NOFILE)) avio_closep(&oc->pb);
        avformat_free_context(oc);
        avcodec_free_context(&vctx);
        avcodec_free_context(&actx);
        sws_freeContext(sws);
        av_frame_free(&vframe);
        av_frame_free(&aframe);
        av_packet_free(&pkt);
    }

    // Always returns false, so callers can report and leave in one statement.
    bool Fail(std::string* error, const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    }

    bool Drain(AVCodecContext* ctx, AVStream* st, std::string* error) {
        for (;;) {
            int r = avcodec_receive_packet(ctx, pkt);
            // EAGAIN means that the encoder wants more input, EOF that it has been flushed
            // completely. Neither is an error.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return Fail(error, "encoding failed: " + AvErrorText(r));
            // Without a duration the last picture gets none and players drop it.
            if (pkt->duration <= 0 && ctx->codec_type == AVMEDIA_TYPE_VIDEO) pkt->duration = 1;
            // Converts encoder ticks to stream ticks, because the muxer may choose its own time
            // base when the header is written. At 30 fps, tick 3 becomes 1536 in a stream of
            // 1/15360 seconds.
            av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
            pkt->stream_index = st->index;
            // Orders packets of both streams by time. It takes over the packet's data and leaves
            // pkt blank, so the same packet can be used again.
            r = av_interleaved_write_frame(oc, pkt);
            if (r < 0) return Fail(error, "writing failed: " + AvErrorText(r));
        }
    }

    // A null frame starts the flush: Drain then collects everything the encoder was holding back,
    // and no more frames may follow.
    bool Encode(AVCodecContext* ctx, AVStream* st, AVFrame* f, std::string* error) {
        int r = avcodec_send_frame(ctx, f);
        if (r < 0) return Fail(error, "encoding failed: " + AvErrorText(r));
        return Drain(ctx, st, error);
    }

    bool EncodeSoundFrame(int frames, std::string* error) {
        // The encoder may still hold a reference to the last frame's buffer, so it is copied if
        // shared before being overwritten.
        if (av_frame_make_writable(aframe) < 0) return Fail(error, "out of memory");
        aframe->nb_samples = frames;
        const int ch = o.channels;
        for (int c = 0; c < 2; ++c) {
            float* dst = reinterpret_cast<float*>(aframe->data[c]);
            // Splits interleaved samples into one plane per channel. With mono input min(c, 0) is
            // 0 for both planes, so left and right get the same sound.
            for (int i = 0; i < frames; ++i)
                dst[i] = pendingSound[static_cast<size_t>(i) * ch + std::min(c, ch - 1)];
        }
        // Sound time is counted in samples, which matches the 1/sampleRate time base.
        aframe->pts = apts;
        apts += frames;
        pendingSound.erase(pendingSound.begin(),
                           pendingSound.begin() + static_cast<std::ptrdiff_t>(frames) * ch);
        return Encode(actx, ast, aframe, error);
    }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

std::string VideoEncoder::videoCodecName() const {
    return impl_ && impl_->vctx && impl_->vctx->codec ? impl_->vctx->codec->name : "";
}

bool VideoEncoder::Open(const std::string& path, const Options& options, std::string* error) {
    QuietFfmpegLog();
    // Opening again discards the previous encoder, so finish an earlier file with Close first.
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.o = options;
    m.path = path;
    // YUV 4:2:0 stores colour at half the width and height, so odd sizes do not divide evenly.
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2)
        return m.Fail(error, "the picture size must be even and positive");
    if (options.fps <= 0) return m.Fail(error, "the frame rate must be positive");
    int r = avformat_alloc_output_context2(&m.oc, nullptr, "mp4", path.c_str());
    if (r < 0 || !m.oc) return m.Fail(error, "no mp4 writer: " + AvErrorText(r));

    // Prefers libx264, then any H.264 encoder, then MPEG-4; the quality settings below depend on
    // which kind was found.
    const AVCodec* vc = avcodec_find_encoder_by_name("libx264");
    if (!vc) vc = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!vc) vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!vc) return m.Fail(error, "no H.264 or MPEG-4 encoder in this FFmpeg build");
    m.vctx = avcodec_alloc_context3(vc);
    m.vctx->width = options.width;
    m.vctx->height = options.height;
    // One tick per picture, so picture number n simply has timestamp n.
    m.vctx->time_base = AVRational{1, options.fps};
    m.vctx->framerate = AVRational{options.fps, 1};
    m.vctx->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most one second between key frames, which keeps seeking quick.
    m.vctx->gop_size = options.fps;
    m.vctx->max_b_frames = 2;
    // mp4 keeps the codec headers in the file header instead of in each key frame. The flag must
    // be set before the encoder is opened.
    if (m.oc->oformat->flags & AVFMT_GLOBALHEADER) m.vctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (vc->id == AV_CODEC_ID_H264) {
        av_opt_set(m.vctx->priv_data, "crf", std::to_string(options.quality).c_str(), 0);
        av_opt_set(m.vctx->priv_data, "preset", "veryfast", 0);
    } else {
        m.vctx->flags |= AV_CODEC_FLAG_QSCALE;
        // Maps the quality number to MPEG-4's 2 to 31 scale by integer division: 23 / 6 gives 3,
        // while 6 gives 1 and is raised to 2.
        m.vctx->global_quality = FF_QP2LAMBDA * std::clamp(options.quality / 6, 2, 31);
    }
    if ((r = avcodec_open2(m.vctx, vc, nullptr)) < 0)
        return m.Fail(error, "cannot open the picture encoder: " + AvErrorText(r));
    m.vst = avformat_new_stream(m.oc, nullptr);
    m.vst->time_base = m.vctx->time_base;
    // Must follow avcodec_open2, which fills in the codec headers that are copied here.
    avcodec_parameters_from_context(m.vst->codecpar, m.vctx);

    if (options.sound) {
        if (options.channels < 1 || options.channels > 2 || options.sampleRate <= 0)
            return m.Fail(error, "sound must be mono or stereo at a positive rate");
        const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!ac) return m.Fail(error, "no AAC encoder in this FFmpeg build");
        m.actx = avcodec_alloc_context3(ac);
        m.actx->sample_fmt = AV_SAMPLE_FMT_FLTP;
        m.actx->sample_rate = options.sampleRate;
        // The file is stereo even for mono input; EncodeSoundFrame doubles the single channel.
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&m.actx->ch_layout, &stereo);
        m.actx->bit_rate = 160000;
        m.actx->time_base = AVRational{1, options.sampleRate};
        if (m.oc->oformat->flags & AVFMT_GLOBALHEADER) m.actx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((r = avcodec_open2(m.actx, ac, nullptr)) < 0)
            return m.Fail(error, "cannot open the AAC encoder: " + AvErrorText(r));
        m.ast = avformat_new_stream(m.oc, nullptr);
        m.ast->time_base = m.actx->time_base;
        avcodec_parameters_from_context(m.ast->codecpar, m.actx);
        m.aframe = av_frame_alloc();
        m.aframe->format = AV_SAMPLE_FMT_FLTP;
        av_channel_layout_copy(&m.aframe->ch_layout, &m.actx->ch_layout);
        m.aframe->sample_rate = options.sampleRate;
        m.aframe->nb_samples = m.actx->frame_size > 0 ? m.actx->frame_size : 1024;
        if (av_frame_get_buffer(m.aframe, 0) < 0) return m.Fail(error, "out of memory");
    }

    m.vframe = av_frame_alloc();
    m.vframe->format = AV_PIX_FMT_YUV420P;
    m.vframe->width = options.width;
    m.vframe->height = options.height;
    if (av_frame_get_buffer(m.vframe, 0) < 0) return m.Fail(error, "out of memory");
    m.sws = sws_getContext(options.width, options.height, AV_PIX_FMT_RGBA, options.width, options.height,
                           AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    m.pkt = av_packet_alloc();
    if ((r = avio_open(&m.oc->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return m.Fail(error, "cannot write: " + AvErrorText(r));
    // Every stream has to exist before the header is written, so this comes last.
    if ((r = avformat_write_header(m.oc, nullptr)) < 0)
        return m.Fail(error, "cannot write the header: " + AvErrorText(r));
    m.headerWritten = true;
    return true;
}

// Expects width * height * 4 bytes with no padding between rows, top row first. Each call advances
// the video by one frame.
bool VideoEncoder::AddPicture(const uint8_t* rgba, std::string* error) {
    if (!impl_ || !impl_->headerWritten) {
        if (error) *error = "the encoder is not open";
        return false;
    }
    Impl& m = *impl_;
    if (av_frame_make_writable(m.vframe) < 0) return m.Fail(error, "out of memory");
    const uint8_t* src[4] = {rgba, nullptr, nullptr, nullptr};
    const int srcStride[4] = {m.o.width * 4, 0, 0, 0};
    sws_scale(m.sws, src, srcStride, 0, m.o.height, m.vframe->data, m.vframe->linesize);
    m.vframe->pts = m.vpts++;
    return m.Encode(m.vctx, m.vst, m.vframe, error);
}

// Takes frames * channels interleaved floats of any length. Without a sound track the call
// succeeds and does nothing.
bool VideoEncoder::AddSound(const float* samples, int frames, std::string* error) {
    if (!impl_ || !impl_->headerWritten) {
        if (error) *error = "the encoder is not open";
        return false;
    }
    Impl& m = *impl_;
    if (!m.actx || frames <= 0) return true;
    m.pendingSound.insert(m.pendingSound.end(), samples,
                          samples + static_cast<size_t>(frames) * m.o.channels);
    const int frameSize = m.aframe->nb_samples > 0 ? m.actx->frame_size : 1024;
    // Only whole encoder frames are sent. With a frame size of 1024, 1500 samples per channel give
    // one frame and leave 476 waiting for the next call.
    while (static_cast<int>(m.pendingSound.size() / m.o.channels) >= frameSize)
        if (!m.EncodeSoundFrame(frameSize, error)) return false;
    return true;
}

bool VideoEncoder::Close(std::string* error) {
    if (!impl_ || !impl_->headerWritten) {
        if (error) *error = "the encoder is not open";
        return false;
    }
    Impl& m = *impl_;
    if (m.actx) {
        // AddSound leaves less than one frame behind, so the resize below can only lengthen the
        // buffer.
        int rest = static_cast<int>(m.pendingSound.size() / m.o.channels);
        if (rest > 0) {
            // The last frame is padded with silence to the encoder's frame size.
            m.pendingSound.resize(static_cast<size_t>(m.actx->frame_size) * m.o.channels, 0.f);
            if (!m.EncodeSoundFrame(m.actx->frame_size, error)) return false;
        }
        if (!m.Encode(m.actx, m.ast, nullptr, error)) return false;
    }
    // Encoders hold pictures back, for B-frames among other things, so both flushes must come
    // before the trailer or the end of the video would be lost.
    if (!m.Encode(m.vctx, m.vst, nullptr, error)) return false;
    int r = av_write_trailer(m.oc);
    // Cleared whether or not the trailer succeeded, so later calls are refused; after a failure
    // the destructor closes the file.
    m.headerWritten = false;
    if (r < 0) return m.Fail(error, "cannot finish the file: " + AvErrorText(r));
    avio_closep(&m.oc->pb);
    return true;
}

}  // namespace engine
