/*
 * Turns WAV bytes into float clips and back, and keeps a cache of clips by name. Files and content
 * reads both go through FromWav, which walks the chunks, checks the format, converts the samples
 * and hands them to Create. AudioClips::Get adds the name check, the logging and the shared cache
 * on top, while LoadWavFile bypasses the cache and reports only through its string arguments.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The top byte is widened to unsigned before the shift, so a value of 0x80 or more does not run
// into the sign bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
std::shared_ptr<AudioClip> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return nullptr;
}
// A function-local static is built on first use, so the map exists even if a clip is requested
// during static initialization.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int channels, int frequency,
                                             std::vector<float> samples) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->channels = channels < 1 ? 1 : channels;
    c->frequency = frequency;
    c->samples = std::move(samples);
    // Drops a trailing partial frame: 5 stereo samples become 4. Code that indexes by frame relies
    // on the count being a multiple of channels, which is at least 1 here.
    c->samples.resize(c->samples.size() - c->samples.size() % c->channels);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, const uint8_t* data, size_t size,
                                              std::string* error, std::string* warning) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    // Chunks may come in either order, so the loop only collects the format and the data position;
    // checks and conversion wait until it ends. Unknown chunks are skipped.
    while (at + 8 <= size) {
        uint32_t len = Le32(data + at + 4);
        const uint8_t* body = data + at + 8;
        size_t avail = size - (at + 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (len < 16 || avail < 16) return Fail(error, "short fmt chunk");
            format = Le16(body);
            channels = Le16(body + 2);
            rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            // In the extensible layout the real format code is the first two bytes of the
            // sub-format field, 24 bytes into the chunk, hence the need for 26 bytes.
            if (format == 0xFFFE && len >= 26 && avail >= 26) format = Le16(body + 24);  // extensible
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            pcm = body;
            pcmSize = len < avail ? len : avail;  // a truncated file keeps what it has
            if (len > avail && warning)
                *warning = "truncated: the data chunk holds " + std::to_string(avail) + " of " +
                           std::to_string(len) + " bytes";
        }
        // RIFF chunks are padded to an even length: a chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(len) + (len & 1);
    }
    if (!format) return Fail(error, "no fmt chunk");
    if (!pcm) return Fail(error, "no data chunk");
    if (channels < 1 || channels > 2) return Fail(error, "unsupported channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 192000) return Fail(error, "unsupported sample rate " + std::to_string(rate));
    bool isFloat = format == 3;
    // Past this test bits is 8, 16, 24 or 32, so the byte size below is never zero and the last
    // branch of the loop can only mean 32-bit integers.
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !(isFloat && bits == 32))
        return Fail(error, "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));
    size_t bytes = static_cast<size_t>(bits / 8);
    size_t count = pcmSize / bytes;
    // Rounds down to whole frames. A stereo 16-bit chunk cut to 7 bytes holds 3 samples, of which
    // 2 are kept.
    count -= count % static_cast<size_t>(channels);
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pcm + i * bytes;
        float v;
        if (isFloat) {
            uint32_t u = Le32(p);
            std::memcpy(&v, &u, 4);
            // Only NaN differs from itself. It becomes silence, since adding it to a mix would
            // turn the output sample into NaN too.
            if (!(v == v)) v = 0;
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with its middle at 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992. The wider integer formats are signed.
            v = (static_cast<int>(p[0]) - 128) / 128.f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(Le16(p)) / 32768.f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word and are shifted back down, which carries
            // the sign along: FF FF FF becomes 0xFFFFFF00 and then -1.
            int32_t x = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
            v = x / 8388608.f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
        }
        s[i] = v;
    }
    return Create(name, channels, rate, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path, std::string* error,
                                                  std::string* warning) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = path;
    // The clip is named after the file: "content/audio/door.wav" gives "door". The ending is
    // matched in lower case only, and a file called just ".wav" keeps its name.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
    return FromWav(name, bytes.data(), bytes.size(), error, warning);
}

std::vector<uint8_t> AudioClip::EncodeWav16(const AudioClip& clip) {
    std::vector<uint8_t> o;
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: 36 bytes of remaining header plus the
    // data. One second of mono at 22050 Hz has 44100 data bytes, so 44136 is written.
    Put32(o, 36 + dataBytes);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(o, 16);
    Put16(o, 1);
    Put16(o, static_cast<uint16_t>(clip.channels));
    Put32(o, static_cast<uint32_t>(clip.frequency));
    Put32(o, static_cast<uint32_t>(clip.frequency * clip.channels * 2));
    Put16(o, static_cast<uint16_t>(clip.channels * 2));
    Put16(o, 16);
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    Put32(o, dataBytes);
    for (float v : clip.samples) {
        float c = v > 1 ? 1 : (v < -1 ? -1 : v);
        // Adding half a step away from zero makes the truncating cast round to nearest: 0.5 gives
        // 16383.5 + 0.5 = 16384. The clamp before it keeps the result within 16 bits.
        int x = static_cast<int>(c * 32767.f + (c >= 0 ? 0.5f : -0.5f));
        Put16(o, static_cast<uint16_t>(static_cast<int16_t>(x)));
    }
    return o;
}

std::shared_ptr<AudioClip> AudioClips::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // The name becomes part of a content path, so it is checked before any read.
    if (!Content::IsSafeName(name)) {
        Debug::LogError("Audio clip name is not a plain name: '" + name + "'");
        return nullptr;
    }
    std::string error, warning;
    std::string bytes;
    std::shared_ptr<AudioClip> clip;
    if (!Content::Read("audio/" + name + ".wav", bytes))
        error = "cannot open " + Content::Path("audio/" + name + ".wav");
    else
        clip = AudioClip::FromWav(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error,
                                  &warning);
    // Failures are not cached, so each later request for the same name reads again and logs again;
    // a file added meanwhile is picked up.
    if (!clip) {
        Debug::LogError("Audio clip '" + name + "': " + error + " (it stays silent)");
        return nullptr;
    }
    if (!warning.empty()) Debug::LogWarning("Audio clip '" + name + "': " + warning);
    clip->name = name;
    cache[name] = clip;
    return clip;
}

// Clips still held elsewhere stay alive through their shared pointers; the next Get decodes a
// fresh copy.
void AudioClips::ClearCache() { Cache().clear(); }

}  // namespace engine
