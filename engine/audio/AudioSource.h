#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Scene files name a mixer group by its name; empty means Master.
template <>
struct FieldCodec<AudioMixerGroup*> {
    static Value Encode(AudioMixerGroup* g, EncodeContext&) { return g ? Value(g->name) : Value(); }
    static void Decode(const Value& v, AudioMixerGroup*& out, DecodeContext&) {
        if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
            out = nullptr;
            return;
        }
        out = AudioMixer::Main().FindGroup(v.AsString());
        if (!out) throw std::runtime_error("no mixer group '" + v.AsString() + "'");
    }
    static const char* Kind() { return "mixergroup"; }
};

// A voice: plays one clip through a mixer group, flat (spatialBlend 0) or placed
// in the world (spatialBlend 1) relative to the listener.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // null: Master
    bool loop = false;
    int priority = 128;  // 0 most important, 256 least
    float volume = 1;
    float pitch = 1;
    float panStereo = 0;     // -1 left .. 1 right
    float spatialBlend = 0;  // 0 flat .. 1 positional
    float reverbZoneMix = 1;
    float dopplerLevel = 1;
    float spread = 0;  // degrees, 0 .. 360
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    bool mute = false;
    bool playOnAwake = false;

    ~AudioSource() override;
    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True from Play until the clip ends or Stop/Pause; false while paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    // Playback position in seconds of the clip.
    float time() const;
    void SetTime(float seconds);
    double framePosition() const { return position_; }

    // Every enabled source (the mixer reads this list).
    static const std::vector<AudioSource*>& All();

    // Mixer side: moves the position by frames of the clip; ends or wraps at the end.
    void AdvanceFrames(double frames);

    // Doppler bookkeeping for the mixer: the distance to the listener last frame.
    float lastDistance = -1;

private:
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
};

// The ears: the mixer places positional sources relative to the first enabled one.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
    static AudioListener* Current();

private:
    bool listed_ = false;
};

}  // namespace engine
