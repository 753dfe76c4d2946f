#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Writes an .mp4 file from RGBA pictures and float sound: H.264 when the FFmpeg
// build has an encoder for it, MPEG-4 part 2 otherwise, with AAC sound.
class VideoEncoder {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        int fps = 25;
        bool sound = true;
        int sampleRate = 44100;
        int channels = 2;  // 1 or 2, interleaved
        // Lower is better; H.264's constant-quality scale (about 18 looks lossless).
        int quality = 18;
    };

    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool Open(const std::string& path, const Options& options, std::string* error);
    // One picture: width × height RGBA8, top row first.
    bool AddPicture(const uint8_t* rgba, std::string* error);
    // Interleaved samples at the options' rate and channel count.
    bool AddSound(const float* samples, int frames, std::string* error);
    // Flushes the encoders and finishes the file.
    bool Close(std::string* error);
    // "h264" or "mpeg4", once open.
    std::string videoCodecName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
