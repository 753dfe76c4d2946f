/*
 * Makes test tones and measures the mix, so audio tests need neither sound files nor a listening
 * ear. Measuring moves playback on, so successive calls hear successive stretches.
 */
#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

namespace wmtest {

// A sine tone clip made in code.
inline std::shared_ptr<engine::AudioClip> ToneClip(float seconds, float hz = 440, int rate = 22050,
                                                   const char* name = "tone") {
    // The count is cut to whole samples: 0.05 s at 11025 Hz gives 551.
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    return engine::AudioClip::Create(name, 1, rate, std::move(s));
}

struct StereoLevel {
    double left = 0, right = 0;
    // RMS over both ears: equal levels give that same level, and one silent ear divides the
    // other's by the square root of 2.
    double both() const { return std::sqrt((left * left + right * right) / 2); }
};

// RMS of each channel of a freshly rendered stretch of the mix.
inline StereoLevel RenderLevel(int frames = 4410) {
    // Frames are interleaved, left sample first.
    std::vector<float> buf(2 * static_cast<size_t>(frames));
    engine::AudioEngine::Render(buf.data(), frames);
    StereoLevel l;
    for (int i = 0; i < frames; ++i) {
        l.left += buf[2 * i] * buf[2 * i];
        l.right += buf[2 * i + 1] * buf[2 * i + 1];
    }
    l.left = std::sqrt(l.left / frames);
    l.right = std::sqrt(l.right / frames);
    return l;
}

}  // namespace wmtest
