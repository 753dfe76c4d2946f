/*
 * Plays a timeline asset on scene objects: it moves a clock and applies the tracks at the
 * resulting time. Bind resolves the asset's tracks into Bound records, Advance moves the clock,
 * and EvaluateRange applies the tracks and fires the signals passed since cursor_. Signals and
 * clip events run outside code that may stop, rebind or destroy the director, so the evaluation
 * checks for that after such calls. Stopping rewinds the clock and marks the binding stale, so the
 * next start resolves the targets again. Subtitles are only tracked here, with an event when the
 * visible set changes.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBinding.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::PlayableDirector, "PlayableDirector");

namespace {
// Holds plain pointers and owns nothing, so a director has to take itself out before it goes away.
std::vector<PlayableDirector*>& EnabledDirectors() {
    static std::vector<PlayableDirector*> v;
    return v;
}
// Ranges exclude their start, so a cursor placed this far before a time lets a signal at exactly
// that time fire.
constexpr double kStartEpsilon = 1e-6;
// Slack for comparing a span's end with the timeline's end, as start + duration can miss the total
// by a rounding error.
constexpr double kEndEpsilon = 1e-5;

// Has to give the same words that the wrapMode setter in Describe accepts, or a value read from it
// could not be set again.
const char* WrapName(DirectorWrapMode m) {
    switch (m) {
        case DirectorWrapMode::Hold: return "Hold";
        case DirectorWrapMode::Loop: return "Loop";
        case DirectorWrapMode::None: return "None";
    }
    return "Hold";
}
const char* StateName(PlayState s) {
    switch (s) {
        case PlayState::Stopped: return "Stopped";
        case PlayState::Playing: return "Playing";
        case PlayState::Paused: return "Paused";
    }
    return "Stopped";
}
}  // namespace

// Runtime side of one track, kept at the same index in bound_ as the track has in the asset. track
// points into the asset, so it may be followed only while that asset is held.
struct PlayableDirector::Bound {
    const TimelineTrack* track = nullptr;
    Ref<GameObject> target;
    // False when the target was not found. The record keeps its slot, so track indices still
    // match.
    bool ok = true;
    bool restActive = false;
    std::unique_ptr<PoseBinding> pose;
    std::vector<std::shared_ptr<const AnimationClip>> clips;  // per item
    // Parallel to clips, with -1 where the clip did not load. A Transform track has a single
    // entry, for its path.
    std::vector<int> clipIndex;
    std::vector<float> buf;
    // With lastLocal, tells where clip events left off: the item played last and the unwrapped
    // clip time it had reached.
    int lastItem = -1;
    double lastLocal = 0;
    std::vector<Ref<AudioSource>> sources;  // per item
    // 1 from the moment this director starts the item's source until it stops it, pauses included.
    std::vector<char> sounding;
    std::vector<Ref<Component>> signalTargets;  // per signal
};

// Constructor and destructor are defined below Bound because destroying the records needs the
// complete type.
PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() {
    // Covers destruction while still enabled; otherwise the list would keep a dangling pointer.
    if (listed_) {
        auto& v = EnabledDirectors();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

const std::vector<PlayableDirector*>& PlayableDirector::Enabled() { return EnabledDirectors(); }

void PlayableDirector::SetPlayableAsset(const std::string& name) {
    // Has to come before asset_ is replaced: stopping reads the old asset's tracks to settle what
    // activation tracks leave behind.
    if (state_ != PlayState::Stopped) Stop();
    assetName_ = name;
    asset_ = name.empty() ? nullptr : TimelineAssets::Get(name);
    isBound_ = false;
}

double PlayableDirector::duration() const { return asset_ ? asset_->duration : 0.0; }

void PlayableDirector::OnEnable() {
    if (!listed_) EnabledDirectors().push_back(this);
    listed_ = true;
    // asset_ is tested because Play would go on to Bind, which logs an error when there is no
    // timeline.
    if (playOnAwake && asset_) Play();
}

void PlayableDirector::OnDisable() {
    auto& v = EnabledDirectors();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    listed_ = false;
    // Deactivation may be a scene going away: stop, but leave the tracks' objects as they are.
    if (state_ != PlayState::Stopped) StopPlayback(false);
}

// Only silences the sources; no stopped event is sent from here.
void PlayableDirector::OnDestroy() { StopAudio(); }

namespace {
std::string Label(const PlayableDirector& d) {
    return "Timeline '" + d.playableAsset() + "' on '" + (d.gameObject() ? d.gameObject()->Path() : "?") + "'";
}
}  // namespace

// Fails only when there is no asset. A missing target or component is logged and costs just that
// track or signal, so the rest of the timeline still plays.
bool PlayableDirector::Bind() {
    if (!asset_) {
        Debug::LogError(Label(*this) + ": no timeline to play" +
                        (assetName_.empty() ? "" : " (content/timelines/" + assetName_ + ".json did not load)"));
        return false;
    }
    // Keep audio sources made by an earlier binding: the same track item reuses its source.
    std::vector<std::vector<Ref<AudioSource>>> oldSources;
    // Copied out before the clear below, which destroys the records holding these refs.
    for (auto& b : bound_) oldSources.push_back(b->sources);
    bound_.clear();
    const std::string label = label_ = Label(*this);
    // "~" is the director's own object and "~/Door/Handle" looks for "Door/Handle" beneath it;
    // other paths go to the scene resolver. Its error text is dropped because the callers log
    // their own.
    auto resolve = [&](const std::string& path) -> GameObject* {
        if (path == "~") return gameObject();
        if (path.rfind("~/", 0) == 0) return gameObject()->FindChild(path.substr(2));
        SceneReferenceResolver r;
        RefTarget t;
        std::string err;
        return r.Resolve(path, t, err) ? t.object : nullptr;
    };
    for (size_t ti = 0; ti < asset_->tracks.size(); ++ti) {
        const TimelineTrack& t = asset_->tracks[ti];
        auto b = std::make_unique<Bound>();
        b->track = &t;
        std::string path = t.binding;
        // The component's bindings map overrides the path in the asset. It is keyed by track name,
        // so an unnamed track keeps the asset's path.
        if (auto it = bindings.find(t.name); !t.name.empty() && it != bindings.end()) path = it->second;
        const std::string trackName = "track " + std::to_string(ti) + (t.name.empty() ? "" : " ('" + t.name + "')");
        if (t.type == TimelineTrackType::Activation || t.type == TimelineTrackType::Animation ||
            t.type == TimelineTrackType::Transform || t.type == TimelineTrackType::Audio) {
            // An audio track without a path plays on the director's own object.
            GameObject* go = path.empty() && t.type == TimelineTrackType::Audio ? gameObject() : resolve(path);
            if (!go) {
                Debug::LogError(label + ": " + trackName + " is bound to '" + path + "', which does not exist; the track is skipped");
                b->ok = false;
            }
            b->target.Reset(go);
        }
        if (b->ok) switch (t.type) {
            // Read before any evaluation of this binding switches the object, so that Revert has
            // the original state to return to.
            case TimelineTrackType::Activation: b->restActive = b->target->activeSelf(); break;
            case TimelineTrackType::Animation:
                b->pose = std::make_unique<PoseBinding>(b->target.Get(), label + " " + trackName);
                for (const auto& item : t.items) {
                    auto clip = AnimationClips::Get(item.clip);
                    // Both vectors get an entry even when the clip failed, so an item's index
                    // works for either.
                    b->clipIndex.push_back(clip ? b->pose->AddClip(clip.get()) : -1);
                    b->clips.push_back(std::move(clip));
                }
                b->buf.assign(b->pose->floatCount(), 0.f);
                break;
            case TimelineTrackType::Transform:
                b->pose = std::make_unique<PoseBinding>(b->target.Get(), label + " " + trackName);
                b->clipIndex.push_back(b->pose->AddClip(t.path.get()));
                b->buf.assign(b->pose->floatCount(), 0.f);
                break;
            case TimelineTrackType::Audio:
                for (size_t i = 0; i < t.items.size(); ++i) {
                    Ref<AudioSource> src;
                    // Matched by track and item position, and only if the source still sits on the
                    // current target. Without this each new start would add another AudioSource
                    // component.
                    if (ti < oldSources.size() && i < oldSources[ti].size() && oldSources[ti][i] &&
                        oldSources[ti][i]->gameObject() == b->target.Get())
                        src = oldSources[ti][i];
                    if (!src) src.Reset(b->target->AddComponent<AudioSource>());
                    b->sources.push_back(src);
                    b->sounding.push_back(0);
                }
                break;
            case TimelineTrackType::Signal:
                for (const auto& s : t.signals) {
                    GameObject* go = resolve(s.path);
                    Component* c = go ? go->GetComponentByTypeName(s.component) : nullptr;
                    if (!c)
                        Debug::LogError(label + ": signal at " + std::to_string(s.time) + " s calls '" + s.path + "#" +
                                        s.component + "." + s.operation + "', which does not exist; it is skipped");
                    // Pushed even when null, to keep one entry per signal.
                    b->signalTargets.emplace_back(c);
                }
                break;
            case TimelineTrackType::Subtitle: break;
        }
        bound_.push_back(std::move(b));
    }
    isBound_ = true;
    // Lets an EvaluateRange that is still running notice that bound_ was replaced beneath it.
    ++bindGeneration_;
    return true;
}

void PlayableDirector::Unbind() {
    isBound_ = false;
    bound_.clear();
}

// Starts from time_, so a SetTime made while stopped chooses the starting point. If Bind fails the
// state stays Stopped.
void PlayableDirector::Play() {
    if (state_ == PlayState::Playing) return;
    if (state_ == PlayState::Paused) {
        Resume();
        return;
    }
    if (!isBound_ && !Bind()) return;
    state_ = PlayState::Playing;
    // After SetTime(5) the cursor becomes 4.999999, so a signal at exactly 5 fires in the first
    // Advance.
    cursor_ = time_ - kStartEpsilon;
}

// The clock halts because Advance does nothing unless the state is Playing.
void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    PauseAudio(true);
}

void PlayableDirector::Resume() {
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    PauseAudio(false);
}

void PlayableDirector::Stop() { StopPlayback(true); }

// postPlayback false skips only the activation settings; sound, clock and notifications are
// handled either way. The early return means a second stop sends no second event.
void PlayableDirector::StopPlayback(bool postPlayback) {
    if (state_ == PlayState::Stopped) return;
    StopAudio();
    for (auto& b : bound_) {
        if (!postPlayback) break;
        if (!b->ok || b->track->type != TimelineTrackType::Activation) continue;
        GameObject* go = b->target.Get();
        if (!go) continue;
        switch (b->track->postPlayback) {
            case ActivationPostPlayback::Active: go->SetActive(true); break;
            case ActivationPostPlayback::Inactive: go->SetActive(false); break;
            case ActivationPostPlayback::Revert: go->SetActive(b->restActive); break;
            case ActivationPostPlayback::LeaveAsIs: break;
        }
    }
    // State, clock and binding flag are reset before the listeners run, so one that calls Play
    // starts afresh instead of hitting Play's early return.
    state_ = PlayState::Stopped;
    time_ = cursor_ = 0;
    isBound_ = false;  // bindings are resolved again when it next starts
    if (!shownSubtitles_.empty()) {
        shownSubtitles_.clear();
        subtitlesChanged.Invoke(this);
    }
    stopped.Invoke(this);
    onStopped.Invoke({});
}

// Jumps without firing: signals passed over stay silent because the cursor moves along. With a
// duration of 10, SetTime(12) lands on 10. While stopped only the clock changes, and Evaluate is
// needed to show the result.
void PlayableDirector::SetTime(double t) {
    if (!std::isfinite(t)) return;
    time_ = std::clamp(t, 0.0, std::max(0.0, duration()));
    cursor_ = time_;
    if (state_ != PlayState::Stopped && isBound_) EvaluateRange(time_, time_, false);
}

// Applies the tracks at time_ in any state, binding first if needed. No signals or clip events
// fire, and while stopped no sound is started.
void PlayableDirector::Evaluate() {
    if (!isBound_ && !Bind()) return;
    EvaluateRange(time_, time_, false);
}

// Resolves the targets again but leaves clock and state alone.
void PlayableDirector::RebuildGraph() {
    if (!asset_) return;
    Bind();
}

void PlayableDirector::Advance(float dt) {
    if (state_ != PlayState::Playing || !asset_) return;
    if (!isBound_ && !Bind()) return;
    const double d = duration();
    double from = cursor_;
    // A negative dt counts as zero, so the clock never runs backwards here.
    time_ += std::max(0.f, dt);
    if (time_ >= d) {
        // The wrap is evaluated in two parts. With length 10, cursor 9.9 and dt 0.3, the first
        // covers 9.9 to 10, then time_ becomes 0.2 and the second runs from just below 0 to 0.2.
        // The d > 0 test keeps fmod from dividing by zero.
        if (extrapolationMode == DirectorWrapMode::Loop && d > 0) {
            EvaluateRange(from, d, true);
            // A signal near the end may have stopped or paused playback, and then the next pass
            // must not begin.
            if (state_ != PlayState::Playing) return;
            time_ = std::fmod(time_, d);
            from = -kStartEpsilon;
        } else {
            // Hold keeps the state Playing with the clock pinned at the end. Later calls evaluate
            // an empty range from d to d, which fires no signals but keeps applying the last
            // frame.
            time_ = d;
            EvaluateRange(from, d, true);
            // Copies time_ rather than d, since a signal that stopped the director has already set
            // time_ back to 0.
            cursor_ = time_;
            if (extrapolationMode == DirectorWrapMode::None && state_ == PlayState::Playing) Stop();
            return;
        }
    }
    EvaluateRange(from, time_, true);
    cursor_ = time_;
}

// from matters only to signals; clip events keep their own position per track. With firing false
// this is a seek, which applies the tracks and calls no signals or clip events.
void PlayableDirector::EvaluateRange(double from, double t, bool firing) {
    if (!asset_) return;
    const double d = duration();
    const std::string& label = label_;
    // changed() tests this ref before anything else, so no member is read once the director is
    // gone.
    Ref<PlayableDirector> self(this);
    const uint64_t generation = bindGeneration_;
    // An event or signal may stop, rebind or destroy this director.
    auto changed = [&] { return !self || bindGeneration_ != generation || (firing && state_ != PlayState::Playing); };
    for (size_t bi = 0; bi < bound_.size(); ++bi) {
        Bound& b = *bound_[bi];
        if (!b.ok) continue;
        const TimelineTrack& tr = *b.track;
        switch (tr.type) {
            case TimelineTrackType::Activation: {
                GameObject* go = b.target.Get();
                if (!go) break;
                bool on = false;
                for (const auto& it : tr.items) {
                    // Spans include their start and not their end: one starting at 2 for 3 seconds
                    // is on at 2 and off at 5, unless the timeline itself ends at 5.
                    const double end = it.start + it.duration;
                    // A span that reaches the end of the timeline stays on at its last frame.
                    if (t >= it.start && (t < end || (end >= d - kEndEpsilon && t >= d - kEndEpsilon))) on = true;
                }
                // Runs on every evaluation, so the track overrides whatever else switched the
                // object in between.
                if (go->activeSelf() != on) go->SetActive(on);
                break;
            }
            case TimelineTrackType::Animation: {
                GameObject* go = b.target.Get();
                if (!go || !b.pose) break;
                // Picks the last item in list order that has started. Before the first one starts
                // idx stays -1 and the object is left alone.
                int idx = -1;
                for (size_t i = 0; i < tr.items.size(); ++i)
                    if (tr.items[i].start <= t) idx = static_cast<int>(i);
                if (idx < 0 || !b.clips[idx]) break;
                const TimelineItem& it = tr.items[idx];
                const AnimationClip& clip = *b.clips[idx];
                const bool loop = it.loop || clip.wrap == ClipWrap::Loop;
                // Clip time, not yet wrapped. An item starting at 2 with speed 2 is at 3 when t is
                // 3.5; a duration of 1 would cap it at 2, holding that pose until another item
                // takes over. A negative duration means no cap.
                double local = (t - it.start) * it.speed;
                if (it.duration >= 0) local = std::min(local, static_cast<double>(it.duration) * it.speed);
                b.pose->Rest(b.buf.data());
                b.pose->Sample(b.clipIndex[idx], ClipLocalTime(clip, local, loop), b.buf.data());
                b.pose->Apply(b.buf.data());
                // Events come after Apply, so their handlers find the object already in this
                // frame's pose.
                if (firing) {
                    // An item just entered starts slightly below zero, so the range passed on
                    // includes an event at its time 0.
                    const double prev = b.lastItem == idx ? b.lastLocal : -kStartEpsilon;
                    if (local > prev) {
                        FireClipEvents(go, clip, prev, local, loop, label);
                        // b refers into bound_, which a handler may have replaced, so its fields
                        // must not be written after a change.
                        if (changed()) return;
                    }
                }
                b.lastItem = idx;
                b.lastLocal = local;
                break;
            }
            case TimelineTrackType::Transform: {
                if (!b.target || !b.pose) break;
                b.pose->Rest(b.buf.data());
                // The path is sampled at timeline time directly, with no start or speed of its
                // own.
                b.pose->Sample(b.clipIndex[0], static_cast<float>(t), b.buf.data());
                b.pose->Apply(b.buf.data());
                break;
            }
            case TimelineTrackType::Audio: {
                for (size_t i = 0; i < tr.items.size(); ++i) {
                    AudioSource* src = b.sources[i].Get();
                    if (!src) continue;
                    const TimelineItem& it = tr.items[i];
                    if (!src->clip || src->clip->name != it.clip) {
                        src->clip = AudioClips::Get(it.clip);
                        if (!src->clip) continue;
                    }
                    // An explicit duration wins. Otherwise a loop runs to the timeline's end, so
                    // one starting at 12 of 30 lasts 18 seconds, and a single sound lasts as long
                    // as its clip.
                    const double len = it.duration >= 0 ? it.duration : (it.loop ? d - it.start : src->clip->length());
                    const bool inside = t >= it.start && t < it.start + len;
                    // Position inside the clip. A looping 4 second clip that started at 2 is at 1
                    // when t is 11.
                    const double offset = it.loop && src->clip->length() > 0
                                              ? std::fmod(t - it.start, static_cast<double>(src->clip->length()))
                                              : t - it.start;
                    // Tests for being inside, not for crossing the start, so a jump into the
                    // middle of a sound starts it at the right offset.
                    if (inside && !b.sounding[i] && (firing || state_ != PlayState::Stopped)) {
                        src->outputAudioMixerGroup = it.group.empty() ? nullptr : AudioMixer::Main().FindGroup(it.group);
                        if (!it.group.empty() && !src->outputAudioMixerGroup)
                            Debug::LogError(label + ": no mixer group '" + it.group + "' for sound '" + it.clip + "'");
                        src->loop = it.loop;
                        src->volume = it.volume;
                        src->spatialBlend = it.spatialBlend;
                        src->Play();
                        src->SetTime(static_cast<float>(offset));
                        // A seek while paused readies the sound but keeps it silent; Resume then
                        // releases it with the others.
                        if (state_ == PlayState::Paused) src->Pause();
                        b.sounding[i] = 1;
                    } else if (inside && b.sounding[i] && !firing) {
                        // Only a seek moves a running source. In normal playback it keeps its own
                        // time.
                        src->SetTime(static_cast<float>(offset));
                    } else if (!inside && b.sounding[i]) {
                        src->Stop();
                        b.sounding[i] = 0;
                    }
                }
                break;
            }
            case TimelineTrackType::Signal: {
                if (!firing) break;
                for (size_t i = 0; i < tr.signals.size(); ++i) {
                    const TimelineSignal& s = tr.signals[i];
                    // Leaving out the start and including the end puts a signal in just one of two
                    // adjoining frames: one at 1.1 fires in 1.0 to 1.1 and not in 1.1 to 1.2.
                    if (!(s.time > from && s.time <= t)) continue;
                    Component* c = b.signalTargets[i].Get();
                    if (!c) continue;
                    // A failing operation is logged here, so the remaining signals and tracks
                    // still run.
                    try {
                        CallOperation(*c, s.operation, s.arguments);
                    } catch (const std::exception& e) {
                        Debug::LogError(label + ": signal " + c->gameObject()->Path() + "#" + s.component + "." +
                                        s.operation + " failed: " + e.what());
                    }
                    if (changed()) return;
                }
                break;
            }
            case TimelineTrackType::Subtitle: break;
        }
    }
    // Not reached when an event or signal stopped the director, so subtitles cleared by the stop
    // do not come back.
    UpdateSubtitles(t);
}

// Numbers the lines across all subtitle tracks: after a track with 3 lines, the next track begins
// at 3. ActiveSubtitles must count the same way.
void PlayableDirector::UpdateSubtitles(double t) {
    if (!asset_) return;
    std::vector<int> shown;
    int index = 0;
    for (const auto& tr : asset_->tracks) {
        if (tr.type == TimelineTrackType::Subtitle)
            for (const auto& s : tr.subtitles) {
                if (s.Covers(t)) shown.push_back(index);
                ++index;
            }
    }
    // Listeners hear only about changes, not every frame. The new set is stored first, so a
    // listener that calls ActiveSubtitles gets the current lines.
    if (shown != shownSubtitles_) {
        shownSubtitles_ = std::move(shown);
        subtitlesChanged.Invoke(this);
    }
}

// Returns copies in asset order, as of the last update rather than for the present value of time_.
std::vector<SubtitleEntry> PlayableDirector::ActiveSubtitles() const {
    std::vector<SubtitleEntry> out;
    if (!asset_) return out;
    int index = 0;
    for (const auto& tr : asset_->tracks) {
        if (tr.type != TimelineTrackType::Subtitle) continue;
        for (const auto& s : tr.subtitles) {
            if (std::find(shownSubtitles_.begin(), shownSubtitles_.end(), index) != shownSubtitles_.end())
                out.push_back(s);
            ++index;
        }
    }
    return out;
}

// Touches only sources this director started. The flag is cleared even if the source is gone.
void PlayableDirector::StopAudio() {
    for (auto& b : bound_)
        for (size_t i = 0; i < b->sources.size(); ++i)
            if (b->sounding[i]) {
                if (AudioSource* s = b->sources[i].Get()) s->Stop();
                b->sounding[i] = 0;
            }
}

// Leaves the sounding flags set, so resuming reaches the same sources that were paused.
void PlayableDirector::PauseAudio(bool pause) {
    for (auto& b : bound_)
        for (size_t i = 0; i < b->sources.size(); ++i)
            if (b->sounding[i])
                if (AudioSource* s = b->sources[i].Get()) pause ? s->Pause() : s->UnPause();
}

void PlayableDirector::Describe(Fields& f) {
    // Goes through SetPlayableAsset, so assigning a name also stops playback and loads the
    // timeline.
    f.Property("playableAsset", [this] { return assetName_; }, [this](const std::string& n) { SetPlayableAsset(n); });
    f.Field("playOnAwake", playOnAwake);
    f.Property(
        "wrapMode", [this] { return std::string(WrapName(extrapolationMode)); },
        [this](const std::string& s) {
            // The match is case-sensitive, and an unknown word throws with the old mode still in
            // place.
            if (s == "Hold") extrapolationMode = DirectorWrapMode::Hold;
            else if (s == "Loop") extrapolationMode = DirectorWrapMode::Loop;
            else if (s == "None") extrapolationMode = DirectorWrapMode::None;
            else throw std::runtime_error("wrap mode must be Hold, Loop or None, not '" + s + "'");
        });
    f.Field("bindings", bindings);
    f.Field("onStopped", onStopped);
    f.Property("time", [this] { return time_; }, [this](double t) { SetTime(t); });
    f.Operation("Play", [this] { Play(); });
    f.Operation("Pause", [this] { Pause(); });
    f.Operation("Resume", [this] { Resume(); });
    f.Operation("Stop", [this] { Stop(); });
    f.Operation("Evaluate", [this] { Evaluate(); });
    f.Operation("RebuildGraph", [this] { RebuildGraph(); });
    f.Operation("GetDuration", [this] { return duration(); });
    f.Operation("GetState", [this] { return std::string(StateName(state_)); });
    // Gives the first visible line only, or an empty string when none is shown.
    f.Operation("GetActiveSubtitle", [this] {
        auto subs = ActiveSubtitles();
        return subs.empty() ? std::string() : subs.front().term;
    });
}

}  // namespace engine
