/*
 * Turns the JSON text of a timeline into a TimelineAsset and hands out loaded assets by name from
 * one shared cache. Parse walks the tracks in file order and reads each field through a Reader,
 * which keeps the first error. A failure at any depth leaves through the same exit, so the caller
 * gets either a whole asset or null with a message. Items, signals and subtitles are sorted by
 * time after reading, while transform keys are rewritten as curves and handed to AnimationClip.
 * The latest moment seen along the way becomes the duration when the file declares none.
 */
#include "engine/anim/NamedAssetCache.h"
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Typed reads that share one error. Each returns false on failure, so calls can be chained with ||
// and stop at the first bad field. A null optional value counts as success and leaves the output
// untouched, which is how the defaults of TimelineItem and the other structs survive.
struct Reader {
    std::string error;
    bool Fail(std::string e) {
        // The first message wins, so a later failure cannot hide the original cause.
        if (error.empty()) error = std::move(e);
        return false;
    }
    bool Number(const Value& v, const std::string& what, float& out, bool required, float min = 0) {
        if (v.IsNull() && !required) return true;
        // With the default min of 0, negative numbers are refused. A duration of -1 therefore
        // comes only from leaving the field out, never from the file's own text.
        if (!v.IsNumber() || !std::isfinite(v.AsFloat()) || v.AsFloat() < min)
            return Fail(what + " must be a number of " + (min == 0 ? "0 or more" : "at least " + std::to_string(min)));
        out = v.AsFloat();
        return true;
    }
    bool String(const Value& v, const std::string& what, std::string& out, bool required) {
        if (v.IsNull() && !required) return true;
        // An optional string may be empty; only a required one must have content.
        if (!v.IsString() || (required && v.AsString().empty())) return Fail(what + " must be a non-empty string");
        out = v.AsString();
        return true;
    }
    bool Bool(const Value& v, const std::string& what, bool& out) {
        if (v.IsNull()) return true;
        if (!v.IsBool()) return Fail(what + " must be true or false");
        out = v.AsBool();
        return true;
    }
};

// Names must match exactly, including case. With no match t keeps its old value and the caller
// reports the unknown type.
bool ParseType(const std::string& s, TimelineTrackType& t) {
    static const std::pair<const char*, TimelineTrackType> kinds[] = {
        {"activation", TimelineTrackType::Activation}, {"animation", TimelineTrackType::Animation},
        {"transform", TimelineTrackType::Transform},   {"audio", TimelineTrackType::Audio},
        {"signal", TimelineTrackType::Signal},         {"subtitle", TimelineTrackType::Subtitle},
    };
    for (auto& [n, k] : kinds)
        if (s == n) {
            t = k;
            return true;
        }
    return false;
}

// Euler keys written by hand may jump across ±180; take each the short way from the one before.
float Unwrap(float prev, float a) {
    while (a - prev > 180.f) a -= 360.f;
    while (a - prev < -180.f) a += 360.f;
    // Example: after 170 the key -170 differs by -340, so it becomes 190 and the turn is 20
    // degrees rather than 340. A difference of exactly 180 is left as written.
    return a;
}

}  // namespace

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const std::string& name, const std::string& label,
                                                    std::string_view text, std::string& error) {
    Value v;
    try {
        v = Value::Parse(text);
    } catch (const std::exception& e) {
        error = label + ": not valid JSON: " + e.what();
        return nullptr;
    }
    Reader r;
    // Shared failure exit: it puts the label before the Reader's message and returns null. The
    // half-built asset is released with its shared pointer.
    auto done = [&]() -> std::shared_ptr<TimelineAsset> {
        error = label + ": " + r.error;
        return nullptr;
    };
    // The comma operator runs Fail first, then returns the null from done(); the order matters
    // because done() reads the error that Fail stores.
    if (!v.IsObject()) return r.Fail("a timeline must be a JSON object"), done();
    auto tl = std::make_shared<TimelineAsset>();
    tl->name = name;
    // -1 stands for "not declared". Number refuses negatives, so the file cannot produce it, and
    // an explicit 0 still counts as declared.
    float declared = -1;
    if (!r.Number(v["duration"], "\"duration\"", declared, false)) return done();
    const Value& tracks = v["tracks"];
    if (!tracks.IsArray()) return r.Fail("\"tracks\" must be an array"), done();
    // The latest time touched by any track so far, used as the duration when none is declared.
    float end = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Value& tv = tracks[i];
        std::string where = "track " + std::to_string(i);
        if (!tv.IsObject()) return r.Fail(where + " must be an object"), done();
        TimelineTrack t;
        std::string type;
        if (!r.String(tv["type"], where + " \"type\"", type, true)) return done();
        if (!ParseType(type, t.type))
            return r.Fail(where + ": unknown type '" + type + "' (activation, animation, transform, audio, signal, subtitle)"), done();
        if (!r.String(tv["name"], where + " \"name\"", t.name, false) ||
            !r.String(tv["binding"], where + " \"binding\"", t.binding, false))
            return done();
        // From here on messages name the track as well, as in: track 2 ('door').
        if (!t.name.empty()) where += " ('" + t.name + "')";
        // These three kinds act on a bound object. Audio, signal and subtitle tracks may go
        // without a binding.
        const bool needsBinding = t.type == TimelineTrackType::Activation || t.type == TimelineTrackType::Animation ||
                                  t.type == TimelineTrackType::Transform;
        if (needsBinding && t.binding.empty()) return r.Fail(where + ": a " + type + " track needs a \"binding\""), done();

        // Three kinds share the item layout and differ in what they require: an activation span
        // needs a duration and takes no clip, while animation and audio need a clip and may leave
        // out the duration.
        if (t.type == TimelineTrackType::Activation || t.type == TimelineTrackType::Animation ||
            t.type == TimelineTrackType::Audio) {
            const Value& items = tv["items"];
            if (!items.IsArray()) return r.Fail(where + ": \"items\" must be an array"), done();
            for (size_t k = 0; k < items.size(); ++k) {
                const Value& iv = items[k];
                const std::string iw = where + " item " + std::to_string(k);
                if (!iv.IsObject()) return r.Fail(iw + " must be an object"), done();
                TimelineItem it;
                if (!r.Number(iv["start"], iw + " \"start\"", it.start, true) ||
                    !r.Number(iv["duration"], iw + " \"duration\"", it.duration, t.type == TimelineTrackType::Activation) ||
                    !r.Number(iv["speed"], iw + " \"speed\"", it.speed, false) ||
                    !r.Number(iv["volume"], iw + " \"volume\"", it.volume, false) ||
                    !r.Number(iv["spatialBlend"], iw + " \"spatialBlend\"", it.spatialBlend, false) ||
                    !r.Bool(iv["loop"], iw + " \"loop\"", it.loop) ||
                    !r.String(iv["group"], iw + " \"group\"", it.group, false))
                    return done();
                if (t.type != TimelineTrackType::Activation &&
                    !r.String(iv["clip"], iw + " \"clip\"", it.clip, true))
                    return done();
                // Number has already refused values below 0, so only the upper bound is left to
                // check.
                if (it.spatialBlend > 1) return r.Fail(iw + " \"spatialBlend\" must lie between 0 and 1"), done();
                // An item at 4 lasting 2 moves the end to 6. Without a duration it moves the end
                // only to 4, since the clip's length is not looked up here; a timeline that must
                // run on to the end of such a clip can declare its own duration.
                if (it.duration >= 0) end = std::max(end, it.start + it.duration);
                else end = std::max(end, it.start);
                t.items.push_back(std::move(it));
            }
            // The sort is stable, so items with the same start keep their file order. It runs
            // after the loop, so the item numbers in messages are those of the file.
            std::stable_sort(t.items.begin(), t.items.end(),
                             [](const TimelineItem& a, const TimelineItem& b) { return a.start < b.start; });
            // Left out, empty or "leave" all keep the default LeaveAsIs; any other unknown word is
            // an error.
            std::string post;
            if (!r.String(tv["postPlayback"], where + " \"postPlayback\"", post, false)) return done();
            if (post == "active") t.postPlayback = ActivationPostPlayback::Active;
            else if (post == "inactive") t.postPlayback = ActivationPostPlayback::Inactive;
            else if (post == "revert") t.postPlayback = ActivationPostPlayback::Revert;
            else if (!post.empty() && post != "leave")
                return r.Fail(where + ": \"postPlayback\" must be leave, active, inactive or revert"), done();
        } else if (t.type == TimelineTrackType::Transform) {
            // At least one key is needed because the first one decides below whether the track has
            // rotation.
            const Value& keys = tv["keys"];
            if (!keys.IsArray() || keys.size() == 0) return r.Fail(where + ": \"keys\" must be a non-empty array"), done();
            // The word is not checked here; it goes into both curves as it stands.
            std::string interp = "smooth";
            if (!r.String(tv["interpolation"], where + " \"interpolation\"", interp, false)) return done();
            // The keys are rebuilt as a clip description: a "curves" list whose entries hold a
            // property, an interpolation and keys of the form [time, [x, y, z]]. Transform tracks
            // thus go through AnimationClip's own parser instead of needing a second one.
            Value clip = Value::MakeObject();
            Value pos = Value::MakeArray(), rot = Value::MakeArray();
            const bool hasRotation = keys[size_t(0)].IsObject() && keys[size_t(0)].Has("rotation");
            float prev[3] = {0, 0, 0};
            for (size_t k = 0; k < keys.size(); ++k) {
                const Value& kv = keys[k];
                const std::string kw = where + " key " + std::to_string(k);
                float time = 0;
                if (!kv.IsObject()) return r.Fail(kw + " must be {\"time\", \"position\", \"rotation\"}"), done();
                if (!r.Number(kv["time"], kw + " \"time\"", time, true)) return done();
                if (!kv["position"].IsArray()) return r.Fail(kw + ": \"position\" must be [x, y, z]"), done();
                pos.Append(Value(Value::Array{Value(time), kv["position"]}));
                // A rotation on only some keys would leave the two curves with different key
                // times, so it is all or none, as set by the first key.
                if (hasRotation != kv.Has("rotation"))
                    return r.Fail(kw + ": every key or none must have a \"rotation\""), done();
                if (hasRotation) {
                    const Value& rv = kv["rotation"];
                    if (!rv.IsArray() || rv.size() != 3) return r.Fail(kw + ": \"rotation\" must be [x, y, z] degrees"), done();
                    Value::Array e;
                    for (size_t d = 0; d < 3; ++d) {
                        // The limit of 1e6 also bounds the loops in Unwrap, which step by 360.
                        // Near 1e10 neighbouring floats lie 1024 apart, so subtracting 360 would
                        // change nothing and the loop would not end.
                        if (!rv[d].IsNumber() || !std::isfinite(rv[d].AsFloat()) || std::fabs(rv[d].AsFloat()) > 1e6f)
                            return r.Fail(kw + ": \"rotation\" must be [x, y, z] degrees"), done();
                        // Each angle is compared with the unwrapped one before it, so full turns
                        // add up: 0, 120, -120, 0 becomes 0, 120, 240, 360. The first key has no
                        // predecessor and is taken as written.
                        float a = k == 0 ? rv[d].AsFloat() : Unwrap(prev[d], rv[d].AsFloat());
                        prev[d] = a;
                        e.push_back(Value(a));
                    }
                    rot.Append(Value(Value::Array{Value(time), Value(std::move(e))}));
                }
                end = std::max(end, time);
            }
            Value curves = Value::MakeArray();
            Value pc = Value::MakeObject();
            pc.Set("property", "localPosition");
            pc.Set("interpolation", interp);
            pc.Set("keys", pos);
            curves.Append(pc);
            if (hasRotation) {
                Value rc = Value::MakeObject();
                rc.Set("property", "localRotation");
                rc.Set("interpolation", interp);
                rc.Set("keys", rot);
                curves.Append(rc);
            }
            clip.Set("curves", curves);
            std::string e;
            // The clip is named after timeline and track, such as "intro/door", or "intro/path"
            // when the track has no name. On failure the reason in e is passed on with the track's
            // label.
            t.path = AnimationClip::FromValue(name + "/" + (t.name.empty() ? "path" : t.name), clip, e);
            if (!t.path) return r.Fail(where + ": " + e), done();
        } else if (t.type == TimelineTrackType::Signal) {
            const Value& sigs = tv["signals"];
            if (!sigs.IsArray()) return r.Fail(where + ": \"signals\" must be an array"), done();
            for (size_t k = 0; k < sigs.size(); ++k) {
                const Value& sv = sigs[k];
                const std::string sw = where + " signal " + std::to_string(k);
                TimelineSignal s;
                std::string call;
                if (!sv.IsObject()) return r.Fail(sw + " must be an object"), done();
                if (!r.Number(sv["time"], sw + " \"time\"", s.time, true) ||
                    !r.String(sv["call"], sw + " \"call\"", call, true))
                    return done();
                // Splits at the last '#' and the first '.' after it, so the object path may itself
                // contain both characters. "~/Door#Mover.Open" has them at 6 and 12, giving
                // "~/Door", "Mover" and "Open".
                const size_t hash = call.rfind('#');
                const size_t dot = hash == std::string::npos ? std::string::npos : call.find('.', hash);
                // Each of the three parts must have at least one character.
                if (hash == std::string::npos || dot == std::string::npos || hash == 0 || dot == hash + 1 ||
                    dot + 1 == call.size())
                    return r.Fail(sw + ": \"call\" must be PATH#Component.Operation, not '" + call + "'"), done();
                s.path = call.substr(0, hash);
                s.component = call.substr(hash + 1, dot - hash - 1);
                s.operation = call.substr(dot + 1);
                // The list and the single form exclude each other. A null "argument" counts as no
                // argument at all.
                if (sv.Has("arguments")) {
                    if (!sv["arguments"].IsArray() || sv.Has("argument"))
                        return r.Fail(sw + ": \"arguments\" must be a list (and not given with \"argument\")"), done();
                    s.arguments = sv["arguments"].AsArray();
                } else if (!sv["argument"].IsNull()) {
                    s.arguments.push_back(sv["argument"]);
                }
                end = std::max(end, s.time);
                t.signals.push_back(std::move(s));
            }
            // Signals at the same time keep their file order, thanks to the stable sort.
            std::stable_sort(t.signals.begin(), t.signals.end(),
                             [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
        } else {
            // Only subtitle tracks are left for this branch; a new track type would land here too
            // unless it gets its own.
            const Value& entries = tv["entries"];
            if (!entries.IsArray()) return r.Fail(where + ": \"entries\" must be an array"), done();
            for (size_t k = 0; k < entries.size(); ++k) {
                const Value& ev = entries[k];
                const std::string ew = where + " entry " + std::to_string(k);
                SubtitleEntry s;
                if (!ev.IsObject()) return r.Fail(ew + " must be an object"), done();
                // A duration of 0 is accepted, but Covers is then never true, because its range
                // leaves out the end.
                if (!r.Number(ev["start"], ew + " \"start\"", s.start, true) ||
                    !r.Number(ev["duration"], ew + " \"duration\"", s.duration, true) ||
                    !r.String(ev["term"], ew + " \"term\"", s.term, true))
                    return done();
                end = std::max(end, s.start + s.duration);
                t.subtitles.push_back(std::move(s));
            }
            std::stable_sort(t.subtitles.begin(), t.subtitles.end(),
                             [](const SubtitleEntry& a, const SubtitleEntry& b) { return a.start < b.start; });
        }
        tl->tracks.push_back(std::move(t));
    }
    // A declared duration wins even when it is shorter than the content.
    tl->duration = declared >= 0 ? declared : end;
    return tl;
}

namespace {
// Built at the first call, so it does not depend on the order of static initialisation. Get and
// ClearCache share this one instance.
NamedAssetCache<TimelineAsset>& Cache() {
    static NamedAssetCache<TimelineAsset> cache("timelines", "timeline");
    return cache;
}
}  // namespace

std::shared_ptr<const TimelineAsset> TimelineAssets::Get(const std::string& name) { return Cache().Get(name); }

// Assets already handed out stay alive through the shared pointers of their holders.
void TimelineAssets::ClearCache() { Cache().Clear(); }

}  // namespace engine
