#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

// Decoded PCM: float samples in [-1, 1], interleaved when stereo.
class AudioClip {
public:
    std::string name;
    int channels = 1;
    int frequency = 22050;
    std::vector<float> samples;

    // Frames (one sample per channel).
    int samplesPerChannel() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    float length() const { return frequency > 0 ? static_cast<float>(samplesPerChannel()) / frequency : 0.f; }

    static std::shared_ptr<AudioClip> Create(const std::string& name, int channels, int frequency,
                                             std::vector<float> samples);
    // RIFF/WAVE with PCM 8/16/24/32-bit integers or 32-bit floats, mono or stereo.
    // Null with a reason in *error when the data is not such a file. A file cut
    // short keeps the samples it has and says so in *warning.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, const uint8_t* data, size_t size,
                                              std::string* error = nullptr, std::string* warning = nullptr);
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, std::string* error = nullptr,
                                                  std::string* warning = nullptr);
    // 16-bit PCM WAV bytes of a clip (the synthesis tool writes these).
    static std::vector<uint8_t> EncodeWav16(const AudioClip& clip);
};

// Clips by name from content/audio/NAME.wav, decoded once and shared.
class AudioClips {
public:
    // Null (and a logged error) when the name is unsafe or the file is missing or
    // unreadable; a truncated file loads with a logged warning.
    static std::shared_ptr<AudioClip> Get(const std::string& name);
    static void ClearCache();
};

// Scene files name clips by their file name without ".wav".
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static Value Encode(const std::shared_ptr<AudioClip>& v, EncodeContext&) { return v ? Value(v->name) : Value(); }
    static void Decode(const Value& v, std::shared_ptr<AudioClip>& out, DecodeContext&) {
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            out.reset();
            return;
        }
        // A missing or damaged sound is logged by Get and stays silent: one bad
        // file must not keep a whole scene from loading.
        out = AudioClips::Get(v.AsString());
    }
    static const char* Kind() { return "audioclip"; }
};

}  // namespace engine
