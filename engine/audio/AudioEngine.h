#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Value.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class AudioSource;

// Renders every playing source into a stereo mix and feeds the sound device.
// With no device (none opens, SDL_AUDIODRIVER=dummy, or a headless run) it is
// silent, but playback still advances with the game's time: clips end, loops
// wrap, and whoever waits for a clip to end sees it end.
class AudioEngine : public Subsystem {
public:
    static constexpr int kOutputRate = 44100;
    // Beyond this many audible voices the least important ones only advance.
    static constexpr int kMaxVoices = 64;

    ~AudioEngine() override;
    void OnStart(Runtime&) override;
    void OnAudio(float dt) override;
    void OnStop() override;

    bool deviceOpen() const { return device_ != 0; }

    // Mixes frames of interleaved stereo (L, R) into out and moves every playing
    // source on by that much. Tests and the device path both use it.
    static void Render(float* out, int frames, int sampleRate = kOutputRate);
    // Moves playback on without mixing (the silent device).
    static void Advance(float seconds);
    // Linear gain and pan (-1..1) a source gets now: volume, mixer group, distance.
    static void GainAndPan(const AudioSource& s, float& gain, float& pan);
    // The console's view: exposed mixer parameters and the playing sources.
    static Value Dump();
    // When set, each frame's mix (interleaved stereo at kOutputRate) is handed here,
    // with or without a device: tools record what the game sounds like.
    static inline std::function<void(const float* stereo, int frames)> capture;

private:
    uint32_t device_ = 0;
    bool sdlAudio_ = false;
    double pendingFrames_ = 0;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
};

}  // namespace engine
