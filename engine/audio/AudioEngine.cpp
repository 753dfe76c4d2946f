/*
 * Mixes the playing audio sources into interleaved stereo floats and feeds them to an SDL device
 * or a capture callback. OnStart tries to open the device, and OnAudio then runs with each time
 * step: it renders a block if anything is listening, and otherwise only moves the play positions.
 * Render computes gain, pan and speed per source, mixes the most important voices and advances the
 * rest silently. The sources keep their own positions, so playback progresses with or without
 * sound hardware.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <filesystem>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"

namespace engine {

namespace {
constexpr float kSpeedOfSound = 343.f;

// Logarithmic gain is minD / d, held constant outside the range: with minD 1 and maxD 500, a
// distance of 4 gives 0.25 and 1000 still gives 0.002. Linear falls to zero: with 1 and 11, a
// distance of 6 gives 0.5. Raising minD to at least 0.001 prevents a division by zero.
float Attenuation(AudioRolloffMode mode, float d, float minD, float maxD) {
    minD = std::max(minD, 1e-3f);
    maxD = std::max(maxD, minD);
    if (mode == AudioRolloffMode::Logarithmic) return minD / std::clamp(d, minD, maxD);
    // Linear, and Custom (no curve editor here) as linear.
    if (d <= minD) return 1;
    if (d >= maxD || maxD <= minD) return 0;
    return 1 - (d - minD) / (maxD - minD);
}

// Without a current listener the distance is measured from a default-constructed position.
float DistanceToListener(const AudioSource& s) {
    Vector3 lp;
    if (AudioListener* l = AudioListener::Current()) lp = l->transform()->position();
    return Vector3::Distance(s.transform()->position(), lp);
}

// Negative pitch becomes 0, which holds the clip in place; there is no backward playback.
float EffectivePitch(const AudioSource& s) { return std::clamp(s.pitch, 0.f, 3.f); }

// Step is the number of clip frames to move per output frame.
struct Voice {
    AudioSource* src;
    float gain, pan, step;
};
}  // namespace

// Blends between flat and positional sound. The flat part uses volume and panStereo alone, the
// positional part distance and direction. With full volume and group gain, a blend of 0.5 and an
// attenuation of 0.25 give 0.5 + 0.5 * 0.25 = 0.625. A muted source gets gain 0.
void AudioEngine::GainAndPan(const AudioSource& s, float& gain, float& pan) {
    gain = 0;
    pan = std::clamp(s.panStereo, -1.f, 1.f);
    if (s.mute) return;
    float base = std::clamp(s.volume, 0.f, 1.f) * AudioMixer::Main().GroupGain(s.outputAudioMixerGroup);
    float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    if (blend <= 0) {
        gain = base;
        return;
    }
    Vector3 lp, right{1, 0, 0};
    if (AudioListener* l = AudioListener::Current()) {
        lp = l->transform()->position();
        right = l->transform()->right();
    }
    Vector3 delta = s.transform()->position() - lp;
    float d = delta.magnitude();
    float att = Attenuation(s.rolloffMode, d, s.minDistance, s.maxDistance);
    float pan3 = 0;
    // The dot product is 1 for a source directly to the listener's right and -1 to the left.
    // Spread narrows it: 90 degrees halves the pan and 180 centres it. The distance test avoids
    // dividing by zero when both are at the same spot.
    if (d > 1e-4f) pan3 = Vector3::Dot(delta / d, right) * (1 - std::clamp(s.spread, 0.f, 180.f) / 180.f);
    gain = base * ((1 - blend) + blend * att);
    pan = std::clamp((1 - blend) * pan + blend * pan3, -1.f, 1.f);
}

// The caller provides room for 2 * frames floats. The buffer is cleared first because voices are
// added on top of each other; the sum is not clamped here.
void AudioEngine::Render(float* out, int frames, int sampleRate) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.f);
    const float seconds = static_cast<float>(frames) / sampleRate;
    std::vector<Voice> voices;
    std::vector<AudioSource*> sources = AudioSource::All();
    voices.reserve(sources.size());
    for (AudioSource* s : sources) {
        if (!s->isPlaying() || !s->clip) continue;
        Voice v{s, 0, 0, 0};
        GainAndPan(*s, v.gain, v.pan);
        float pitch = EffectivePitch(*s);
        float blend = std::clamp(s->spatialBlend, 0.f, 1.f);
        if (blend > 0 && s->dopplerLevel > 0) {
            float d = DistanceToListener(*s);
            // A negative lastDistance means there is no earlier position to compare with, so no
            // shift is applied on that block.
            if (s->lastDistance >= 0 && seconds > 0) {
                float radial = (d - s->lastDistance) / seconds;  // > 0 moving away
                // Moving away lowers the pitch: at 34.3 units per second with level and blend 1,
                // the factor is 343 / 377.3, about 0.91. The clamp limits a sudden jump in
                // position to one octave either way.
                pitch *= std::clamp(kSpeedOfSound / (kSpeedOfSound + s->dopplerLevel * blend * radial), 0.5f, 2.f);
            }
            s->lastDistance = d;
        }
        // Also converts between sample rates: a 22050 Hz clip in a 44100 Hz mix at pitch 1 moves
        // half a frame per output frame.
        v.step = static_cast<float>(s->clip->frequency) / sampleRate * pitch;
        voices.push_back(v);
    }
    // Sorting matters only when some voices must be dropped. Lower priority numbers come first,
    // then louder voices, and the stable sort keeps ties in source order.
    if (static_cast<int>(voices.size()) > kMaxVoices)
        std::stable_sort(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) {
            if (a.src->priority != b.src->priority) return a.src->priority < b.src->priority;
            return a.gain > b.gain;
        });
    for (size_t vi = 0; vi < voices.size(); ++vi) {
        Voice& v = voices[vi];
        AudioSource* s = v.src;
        const AudioClip& c = *s->clip;
        const double total = static_cast<double>(v.step) * frames;
        // Silent and surplus voices still move on, so they are at the right place in the clip when
        // they become audible again.
        if (v.gain <= 0 || static_cast<int>(vi) >= kMaxVoices || v.step <= 0) {
            s->AdvanceFrames(total);
            continue;
        }
        // Panning only turns down the far side: at 0.5 the left gets half the gain and the right
        // all of it, and at 0 both sides get the full gain.
        const float gl = v.gain * std::min(1.f, 1 - v.pan);
        const float gr = v.gain * std::min(1.f, 1 + v.pan);
        const int len = c.samplesPerChannel();
        const float* data = c.samples.data();
        const bool loop = s->loop;
        double pos = s->framePosition();
        if (pos >= len) {  // the clip was swapped for a shorter one while playing: wrap or end
            s->AdvanceFrames(0);
            if (!s->isPlaying()) continue;
            pos = s->framePosition();
        }
        const double step = v.step;
        if (c.channels == 1) {
            for (int k = 0; k < frames; ++k) {
                int i0 = static_cast<int>(pos);
                float f = static_cast<float>(pos - i0);
                // The sample is interpolated between two neighbouring frames. On the last frame
                // the neighbour is frame 0 when looping, for a smooth seam, and the frame itself
                // otherwise, which avoids reading past the end.
                int i1 = i0 + 1 < len ? i0 + 1 : (loop ? 0 : i0);
                float x = data[i0] + (data[i1] - data[i0]) * f;
                out[2 * k] += x * gl;
                out[2 * k + 1] += x * gr;
                pos += step;
                if (pos >= len) {
                    if (!loop) break;
                    // A remainder rather than one subtraction, because a large step can pass the
                    // end of a very short clip several times.
                    pos = std::fmod(pos, static_cast<double>(len));
                }
            }
        } else {
            for (int k = 0; k < frames; ++k) {
                int i0 = static_cast<int>(pos);
                float f = static_cast<float>(pos - i0);
                int i1 = i0 + 1 < len ? i0 + 1 : (loop ? 0 : i0);
                float l = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * f;
                float r = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * f;
                out[2 * k] += l * gl;
                out[2 * k + 1] += r * gr;
                pos += step;
                if (pos >= len) {
                    if (!loop) break;
                    pos = std::fmod(pos, static_cast<double>(len));
                }
            }
        }
        // The loops above moved only a local position. The source itself is advanced once, by the
        // whole block, even when mixing stopped early at the clip's end.
        s->AdvanceFrames(total);
    }
}

// Keeps time without mixing. Half a second of a 22050 Hz clip at pitch 2 moves 22050 frames.
// Doppler is not applied on this path.
void AudioEngine::Advance(float seconds) {
    if (seconds <= 0) return;
    std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* s : sources)
        if (s->isPlaying() && s->clip) s->AdvanceFrames(static_cast<double>(seconds) * s->clip->frequency * EffectivePitch(*s));
}

// Lists playing sources only, including those without a clip, whose "clip" is then null. A source
// with no mixer group is reported under "Master".
Value AudioEngine::Dump() {
    Value reply = Value::MakeObject();
    Value mixer = Value::MakeObject();
    AudioMixer& m = AudioMixer::Main();
    for (const std::string& p : m.ExposedParameters()) {
        float db = 0;
        m.GetFloat(p, db);
        mixer.Set(p, Value(db));
    }
    reply.Set("mixer", mixer);
    Value::Array sources;
    for (AudioSource* s : AudioSource::All()) {
        if (!s->isPlaying()) continue;
        Value e = Value::MakeObject();
        e.Set("object", Value(s->gameObject()->Path()));
        e.Set("clip", s->clip ? Value(s->clip->name) : Value());
        e.Set("volume", Value(s->volume));
        Vector3 p = s->transform()->position();
        e.Set("position", Value(Value::Array{Value(p.x), Value(p.y), Value(p.z)}));
        e.Set("group", Value(s->outputAudioMixerGroup ? s->outputAudioMixerGroup->name : std::string("Master")));
        e.Set("loop", Value(s->loop));
        e.Set("spatialBlend", Value(s->spatialBlend));
        e.Set("time", Value(s->time()));
        sources.push_back(std::move(e));
    }
    reply.Set("sources", Value(std::move(sources)));
    return reply;
}

AudioEngine::~AudioEngine() { OnStop(); }

namespace {
// A machine with no sound card and no sound server: skip the device probe, which
// only fills the terminal with the sound library's complaints.
bool NoSoundAnywhere() {
    // An explicitly chosen driver or server is a request to try it, so the probe is not skipped.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::string dir(run);
        if (std::filesystem::exists(dir + "/pulse/native", ec) || std::filesystem::exists(dir + "/pipewire-0", ec))
            return false;
    }
    return true;
}
}  // namespace

// Each early return leaves device_ at zero, which OnAudio takes as the sign to play silently. No
// failure here stops the program.
void AudioEngine::OnStart(Runtime&) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (Application::isHeadless || (driver && std::strcmp(driver, "dummy") == 0)) return;
    if (NoSoundAnywhere()) {
        Debug::Log("Audio: no sound card or sound server found; playing silently");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::Log(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    // Set as soon as the subsystem is up, so that OnStop shuts it down even if no device gets
    // opened.
    sdlAudio_ = true;
    const char* current = SDL_GetCurrentAudioDriver();
    if (current && (std::strcmp(current, "dummy") == 0 || std::strcmp(current, "disk") == 0)) return;
    SDL_AudioSpec want{}, have{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    // Allowing no changes makes SDL convert to the hardware's format itself, so the mix can keep
    // its fixed rate and 16-bit stereo. With no callback set, samples are pushed through the
    // queue.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Debug::Log(std::string("Audio: no sound device (") + SDL_GetError() + "), playing silently");
        return;
    }
    // SDL opens devices paused; this starts playback.
    SDL_PauseAudioDevice(device_, 0);
}

void AudioEngine::OnAudio(float dt) {
    if (dt <= 0) return;
    if (!device_ && !capture) {
        Advance(dt);
        return;
    }
    // Carries the fraction of a frame over to the next call, so rounding does not make audio drift
    // from game time. If a step is worth 220.5 frames, calls alternate between 220 and 221.
    pendingFrames_ += static_cast<double>(dt) * kOutputRate;
    int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    if (frames <= 0) return;
    mix_.resize(2 * static_cast<size_t>(frames));
    pcm_.resize(mix_.size());
    Render(mix_.data(), frames, kOutputRate);
    // The capture callback gets the floats before clamping, and works without a device as well.
    if (capture) capture(mix_.data(), frames);
    if (!device_) return;
    for (size_t i = 0; i < mix_.size(); ++i)
        pcm_[i] = static_cast<int16_t>(std::clamp(mix_[i], -1.f, 1.f) * 32767.f);
    // Keep latency bounded when the game runs ahead of the device.
    const Uint32 maxQueued = kOutputRate * 4 / 4;  // 250 ms of 16-bit stereo
    // When the queue is full the block is dropped, but Render has already advanced the sources, so
    // later sound still matches the game.
    if (SDL_GetQueuedAudioSize(device_) < maxQueued)
        SDL_QueueAudio(device_, pcm_.data(), static_cast<Uint32>(pcm_.size() * sizeof(int16_t)));
}

// Closes the device before its subsystem. Both marks are reset, so the destructor can call this
// again after a normal stop.
void AudioEngine::OnStop() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
    }
}

}  // namespace engine

WM_REGISTER_SUBSYSTEM(engine::AudioEngine, "audio", 60);

// The comma expression discards what Register returns and yields true, giving the static a value
// so that registration runs during static initialization.
static const bool wmAudioConsole = (engine::Console::Register(
    "audio",
    [](engine::Console&, const std::vector<std::string>& args) -> engine::Value {
        if (args.size() != 1 || args[0] != "dump") throw engine::ConsoleError("usage: audio dump");
        return engine::AudioEngine::Dump();
    }), true);
