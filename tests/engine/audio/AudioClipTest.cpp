/*
 * Checks how WAV bytes become float samples and which inputs are refused. WavBytes builds small
 * files in memory, so each case picks its header values and sample bytes separately and passes the
 * result to AudioClip::FromWav. Later tests cut the bytes short, send a generated tone through
 * EncodeWav16 and back, and load the audio content folder by name through AudioClips::Get.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/assets/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestUtil.h"

namespace {

using engine::AudioClip;

// Offsets in the result: RIFF header 0 to 11, LIST chunk 12 to 23, fmt chunk 24 to 47, data tag
// and size 48 to 55, samples from 56. The missing-data case below cuts at 48, so a change of
// layout must be carried over to it.
std::vector<uint8_t> WavBytes(int format, int channels, int rate, int bits, const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> o;
    auto p32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto p16 = [&](uint16_t v) {
        o.push_back(static_cast<uint8_t>(v));
        o.push_back(static_cast<uint8_t>(v >> 8));
    };
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // RIFF counts everything after this field: WAVE 4, LIST 12, fmt 24 and the data header 8 make
    // 48, plus the samples.
    p32(static_cast<uint32_t>(36 + pcm.size() + 12));
    o.insert(o.end(), {'W', 'A', 'V', 'E'});
    // An unknown chunk before fmt must be skipped.
    o.insert(o.end(), {'L', 'I', 'S', 'T'});
    p32(4);
    o.insert(o.end(), {'x', 'x', 'x', 'x'});
    o.insert(o.end(), {'f', 'm', 't', ' '});
    p32(16);
    p16(static_cast<uint16_t>(format));
    p16(static_cast<uint16_t>(channels));
    p32(static_cast<uint32_t>(rate));
    p32(static_cast<uint32_t>(rate * channels * bits / 8));
    p16(static_cast<uint16_t>(channels * bits / 8));
    p16(static_cast<uint16_t>(bits));
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    p32(static_cast<uint32_t>(pcm.size()));
    o.insert(o.end(), pcm.begin(), pcm.end());
    return o;
}

TEST(AudioClipTest, DecodesEachSampleFormat) {
    float half = 0.5f;
    uint32_t halfBits;
    std::memcpy(&halfBits, &half, 4);
    // 8-bit samples are unsigned around 128, so 192 is (192 - 128) / 128 = 0.5 and 0 is -1. Wider
    // integers are signed and little-endian: 0x4000 / 32768 = 0.5, and 0x8000 is -1. The float
    // case ends in the bytes of 0xBF800000, which is -1.0f.
    struct Case {
        const char* what;
        int format, bits;
        std::vector<uint8_t> pcm;  // two samples: +half scale, -full scale
        float first, second;
    } cases[] = {
        {"8-bit", 1, 8, {192, 0}, 0.5f, -1.f},
        {"16-bit", 1, 16, {0x00, 0x40, 0x00, 0x80}, 0.5f, -1.f},
        {"24-bit", 1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0x80}, 0.5f, -1.f},
        {"32-bit", 1, 32, {0, 0, 0, 0x40, 0, 0, 0, 0x80}, 0.5f, -1.f},
        {"float", 3, 32,
         {uint8_t(halfBits), uint8_t(halfBits >> 8), uint8_t(halfBits >> 16), uint8_t(halfBits >> 24), 0, 0, 0x80,
          0xBF},
         0.5f, -1.f},
    };
    for (const auto& c : cases) {
        auto bytes = WavBytes(c.format, 1, 8000, c.bits, c.pcm);
        std::string err;
        auto clip = AudioClip::FromWav("x", bytes.data(), bytes.size(), &err);
        ASSERT_TRUE(clip) << c.what << ": " << err;
        ASSERT_EQ(clip->samples.size(), 2u) << c.what;
        EXPECT_NEAR(clip->samples[0], c.first, 1e-4) << c.what;
        EXPECT_NEAR(clip->samples[1], c.second, 1e-4) << c.what;
        EXPECT_EQ(clip->frequency, 8000) << c.what;
    }
}

TEST(AudioClipTest, StereoFramesAndLength) {
    std::vector<uint8_t> pcm(4 * 100, 0);  // 100 stereo 16-bit frames
    auto bytes = WavBytes(1, 2, 1000, 16, pcm);
    auto clip = AudioClip::FromWav("s", bytes.data(), bytes.size());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->samplesPerChannel(), 100);
    // Length counts frames, not samples: 100 / 1000 = 0.1 s, though the data holds 200 samples.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

TEST(AudioClipTest, RejectsWhatIsNotAPlayableWav) {
    std::vector<uint8_t> good = WavBytes(1, 1, 8000, 16, {0, 0, 0, 0});
    // The error text must contain reason, so a file refused on other grounds still fails the test.
    // The six-channel data is one full frame of 12 bytes, which leaves the channel count as the
    // only thing to object to.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "RIFF"},
        {"not riff", std::vector<uint8_t>(64, 'a'), "RIFF"},
        {"adpcm", WavBytes(2, 1, 8000, 4, {0, 0}), "format"},
        {"six channels", WavBytes(1, 6, 8000, 16, std::vector<uint8_t>(12, 0)), "channel"},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 48), "data"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(AudioClip::FromWav("x", c.bytes.data(), c.bytes.size(), &err)) << c.what;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
    }
}

TEST(AudioClipTest, TruncatedDataKeepsWholeSamples) {
    auto bytes = WavBytes(1, 1, 8000, 16, {0, 0x40, 0, 0x40, 0, 0x40});
    bytes.erase(bytes.end() - 3, bytes.end());  // one and a half samples cut off
    std::string err, warning;
    // The header still promises 6 bytes but 3 remain: one whole sample and a stray byte. The clip
    // must load with a warning.
    auto clip = AudioClip::FromWav("t", bytes.data(), bytes.size(), &err, &warning);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples.size(), 1u);
    EXPECT_NE(warning.find("truncated"), std::string::npos) << warning;
    warning.clear();
    auto whole = WavBytes(1, 1, 8000, 16, {0, 0x40, 0, 0x40});
    ASSERT_TRUE(AudioClip::FromWav("w", whole.data(), whole.size(), &err, &warning));
    EXPECT_EQ(warning, "");
}

TEST(AudioClipTest, SixteenBitRoundTrip) {
    auto tone = wmtest::ToneClip(0.05f, 300, 11025);
    auto bytes = AudioClip::EncodeWav16(*tone);
    auto back = AudioClip::FromWav("tone", bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->samples.size(), tone->samples.size());
    EXPECT_EQ(back->frequency, 11025);
    // 1 / 16384 is two steps of a 16-bit sample, which leaves room for rounding.
    for (size_t i = 0; i < tone->samples.size(); ++i) ASSERT_NEAR(back->samples[i], tone->samples[i], 1.0 / 16384);
}

TEST(AudioClipTest, ContentClipsLoadByNameAndUnsafeNamesDoNot) {
    engine::LogCapture cap;
    EXPECT_FALSE(engine::AudioClips::Get("../project"));
    EXPECT_FALSE(engine::AudioClips::Get("no_such_sound"));
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(engine::Content::Path("audio"))) {
        if (e.path().extension() != ".wav") continue;
        ++count;
        auto clip = engine::AudioClips::Get(e.path().stem().string());
        ASSERT_TRUE(clip) << e.path();
        EXPECT_GT(clip->length(), 0.05f) << e.path();
        double energy = 0;
        for (float v : clip->samples) energy += v * v;
        // A mean square of 1e-4 is an RMS level of 0.01.
        EXPECT_GT(energy / clip->samples.size(), 1e-4) << e.path() << " is silent";
        // Compares the handles, not the samples: a second Get must give the same clip object.
        EXPECT_EQ(clip, engine::AudioClips::Get(e.path().stem().string())) << "decoded once";
    }
    // Without this, a folder with no WAV files would pass, as the checks above would never run.
    EXPECT_GT(count, 0);
}

}  // namespace
