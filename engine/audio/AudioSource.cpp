/*
 * Keeps the lists of enabled sources and listeners and moves each source's playback position.
 * OnEnable and OnDisable maintain the lists, which the mixing side reads through All and Current
 * before it moves sources on with AdvanceFrames. The position is held in frames of the clip, with
 * fractions, and becomes seconds only in time and SetTime. No samples are read here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"

namespace engine {

namespace {
std::vector<AudioSource*>& SourceList() {
    static std::vector<AudioSource*> v;
    return v;
}
std::vector<AudioListener*>& ListenerList() {
    static std::vector<AudioListener*> v;
    return v;
}
void Unlist(std::vector<AudioSource*>& v, AudioSource* s) { std::erase(v, s); }
}  // namespace

// The list holds plain pointers, so the source removes itself here too, in case it dies without
// OnDisable. Erasing an absent entry does nothing.
AudioSource::~AudioSource() { Unlist(SourceList(), this); }

void AudioSource::Describe(Fields& f) {
    f.Field("clip", clip);
    f.Field("outputAudioMixerGroup", outputAudioMixerGroup);
    f.Field("loop", loop);
    f.Field("priority", priority);
    f.Field("volume", volume);
    f.Field("pitch", pitch);
    f.Field("panStereo", panStereo);
    f.Field("spatialBlend", spatialBlend);
    f.Field("reverbZoneMix", reverbZoneMix);
    f.Field("dopplerLevel", dopplerLevel);
    f.Field("spread", spread);
    f.Field("rolloffMode", rolloffMode);
    f.Field("minDistance", minDistance);
    f.Field("maxDistance", maxDistance);
    f.Field("mute", mute);
    f.Field("playOnAwake", playOnAwake);
    // The setter is empty: writing isPlaying leaves playback as it is.
    f.Property("isPlaying", [this] { return isPlaying(); }, [](bool) {});
    f.Property("time", [this] { return time(); }, [this](float t) { SetTime(t); });
    f.Operation("Play", [this] { Play(); });
    f.Operation("Stop", [this] { Stop(); });
    f.Operation("Pause", [this] { Pause(); });
    f.Operation("UnPause", [this] { UnPause(); });
}

void AudioSource::OnEnable() {
    auto& v = SourceList();
    // A second entry would make a walk over the list visit this source twice.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unlist(SourceList(), this);
}

void AudioSource::OnDestroy() { Unlist(SourceList(), this); }

void AudioSource::Play() {
    // Without a clip, or with one that has no frames, the source stays stopped. Calling Play
    // during playback starts again from frame 0.
    playing_ = clip != nullptr && clip->samplesPerChannel() > 0;
    paused_ = false;
    position_ = 0;
    // Back to the initial value, so a distance from an earlier playback isn't compared with the
    // new one.
    lastDistance = -1;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const {
    if (!clip || clip->frequency <= 0) return 0;
    return static_cast<float>(position_ / clip->frequency);
}

// At 44100 Hz, 1.5 seconds is frame 66150. Negative times become 0 and times past the end stop at
// the clip's length, where the next AdvanceFrames ends or wraps playback.
void AudioSource::SetTime(float seconds) {
    if (!clip) return;
    double frames = std::max(0.0, static_cast<double>(seconds) * clip->frequency);
    position_ = std::min(frames, static_cast<double>(clip->samplesPerChannel()));
}

const std::vector<AudioSource*>& AudioSource::All() { return SourceList(); }

void AudioSource::AdvanceFrames(double frames) {
    if (!isPlaying()) return;
    // The clip is a public field and may have been cleared or swapped since Play, so its length is
    // read anew on each call.
    const double len = clip ? clip->samplesPerChannel() : 0;
    if (len <= 0) {
        Stop();
        return;
    }
    position_ += frames;
    // fmod keeps the overshoot, so loops don't drift: in a clip of 1000 frames, 990 plus 25
    // continues at 15. It also copes with a step longer than the whole clip.
    if (position_ >= len) {
        if (loop)
            position_ = std::fmod(position_, len);
        else
            Stop();
    }
}

AudioListener::~AudioListener() { std::erase(ListenerList(), this); }
void AudioListener::OnEnable() {
    if (!listed_) ListenerList().push_back(this);
    listed_ = true;
}
void AudioListener::OnDisable() {
    std::erase(ListenerList(), this);
    listed_ = false;
}
// The list is in order of enabling, so a listener that is switched off and on again goes behind
// the others.
AudioListener* AudioListener::Current() {
    for (AudioListener* l : ListenerList())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine

WM_REGISTER_COMPONENT(engine::AudioSource, "AudioSource");
WM_REGISTER_COMPONENT(engine::AudioListener, "AudioListener");
