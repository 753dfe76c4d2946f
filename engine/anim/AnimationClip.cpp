/*
 * Turns JSON clip descriptions into checked, ready-to-sample animation clips, and evaluates their
 * curves at a given time. Text goes through Parse to FromValue, which validates curves, then the
 * length, then events, and prepares tangents last because they depend on the final length and wrap
 * mode. A failure at any stage gives a null clip and an error text that names the curve, key or
 * event at fault. Evaluate relies on what loading establishes: key times in ascending order, dims
 * floats per key, and tangents already filled for smooth curves. Lookups by name go through one
 * cache shared by the process.
 */
#include "engine/anim/NamedAssetCache.h"
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool Finite(float f) { return std::isfinite(f); }

// The number of floats stored per key. It sets the stride of values and tangents, so it has to
// agree with the array length that ReadKeyValue accepts.
int DimsOf(CurveProperty p) {
    switch (p) {
        case CurveProperty::LocalPosition:
        case CurveProperty::LocalRotation:
        case CurveProperty::LocalScale: return 3;
        case CurveProperty::MaterialColor: return 4;
        default: return 1;
    }
}

// One key value: a number, a bool, or an array of dims numbers (colours may give 3).
bool ReadKeyValue(const Value& v, int dims, float* out, std::string& error) {
    // Single-value properties accept a bool as well, stored as 1 or 0, so on/off keys can be
    // written as true and false.
    if (dims == 1) {
        if (v.IsBool()) {
            out[0] = v.AsBool() ? 1.f : 0.f;
            return true;
        }
        if (!v.IsNumber()) {
            error = "value must be a number";
            return false;
        }
        out[0] = v.AsFloat();
        if (!Finite(out[0])) {
            error = "value is not finite";
            return false;
        }
        return true;
    }
    // With dims 4 an array of three is accepted too; the loop below then supplies the alpha. [1,
    // 0.5, 0] is stored as 1, 0.5, 0, 1.
    if (!v.IsArray() || !(v.size() == static_cast<size_t>(dims) || (dims == 4 && v.size() == 3))) {
        error = "value must be an array of " + std::to_string(dims) + " numbers";
        return false;
    }
    for (int i = 0; i < dims; ++i) {
        if (i >= static_cast<int>(v.size())) {
            out[i] = 1.f;  // colour without alpha
            continue;
        }
        if (!v[static_cast<size_t>(i)].IsNumber()) {
            error = "value must be an array of numbers";
            return false;
        }
        out[i] = v[static_cast<size_t>(i)].AsFloat();
        if (!Finite(out[i])) {
            error = "value is not finite";
            return false;
        }
    }
    return true;
}

bool ReadInterpolation(const Value& v, CurveInterpolation& out, std::string& error) {
    // Null is not an error: out keeps the value it came in with, which for a new AnimationCurve is
    // Linear.
    if (v.IsNull()) return true;
    if (!v.IsString()) {
        error = "interpolation must be \"constant\", \"linear\" or \"smooth\"";
        return false;
    }
    const std::string& s = v.AsString();
    if (s == "constant") out = CurveInterpolation::Constant;
    else if (s == "linear") out = CurveInterpolation::Linear;
    else if (s == "smooth") out = CurveInterpolation::Smooth;
    else {
        error = "unknown interpolation '" + s + "' (constant, linear or smooth)";
        return false;
    }
    return true;
}

}  // namespace

// Sets property, dims and, for dotted names, component and field. The other members of c are left
// alone, and on failure dims is not updated, so the caller should drop the curve.
bool ParseCurveProperty(const std::string& text, AnimationCurve& c, std::string& error) {
    if (text == "localPosition") c.property = CurveProperty::LocalPosition;
    else if (text == "localRotation") c.property = CurveProperty::LocalRotation;
    else if (text == "localScale") c.property = CurveProperty::LocalScale;
    else if (text == "active") c.property = CurveProperty::Active;
    else {
        auto dot = text.find('.');
        // Both sides of the dot must be non-empty, so ".intensity" and "Light." are rejected along
        // with unknown plain words.
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            error = "unknown property '" + text +
                    "' (localPosition, localRotation, localScale, active, material.COLOR, Component.field)";
            return false;
        }
        // Splits at the first dot; later dots stay in the tail, so "material.a.b" names the colour
        // "a.b".
        std::string head = text.substr(0, dot), tail = text.substr(dot + 1);
        // Tested before "enabled", so "material.enabled" is a colour called "enabled" and not a
        // component switch.
        if (head == "material") {
            c.property = CurveProperty::MaterialColor;
            c.field = tail;
        } else if (tail == "enabled") {
            c.property = CurveProperty::ComponentEnabled;
            c.component = head;
        } else {
            c.property = CurveProperty::ComponentField;
            c.component = head;
            c.field = tail;
        }
    }
    c.dims = DimsOf(c.property);
    return true;
}

// Computes a slope in value units per second for each key and dimension, as the mean of the slopes
// to its two neighbours. Constant and linear curves, and curves with one key, keep the zeros
// assigned first.
void AnimationCurve::Prepare(float length) {
    const size_t n = times.size();
    tangents.assign(values.size(), 0.f);
    if (interpolation != CurveInterpolation::Smooth || n < 2) return;
    // Wrapping needs three or more keys, a first key at 0, a last key within 1e-5 s of the clip
    // length, and exactly equal first and last values. A length of 0 switches it off, which is how
    // clamped clips are prepared.
    cyclic = length > 0 && n >= 3 && times.front() <= 0.f && std::fabs(times.back() - length) < 1e-5f &&
             std::equal(values.begin(), values.begin() + dims, values.end() - dims);
    for (size_t i = 0; i < n; ++i) {
        for (int d = 0; d < dims; ++d) {
            auto val = [&](size_t k) { return values[k * dims + d]; };
            float slopeIn = 0, slopeOut = 0;
            bool hasIn = i > 0, hasOut = i + 1 < n;
            // Two keys may share a time, so the divisor is kept at 1e-6 or more to avoid dividing
            // by zero.
            if (hasIn) slopeIn = (val(i) - val(i - 1)) / std::max(times[i] - times[i - 1], 1e-6f);
            if (hasOut) slopeOut = (val(i + 1) - val(i)) / std::max(times[i + 1] - times[i], 1e-6f);
            if (cyclic && !hasIn) {  // the key before the first is the one before the last, a pass earlier
                slopeIn = (val(0) - val(n - 2)) / std::max(times[0] - (times[n - 2] - length), 1e-6f);
                hasIn = true;
            }
            // The last key looks past the loop to key 1. With length 2 and keys 0:0, 0.5:1, 2:0,
            // both end keys get slopes -1/1.5 and 1/0.5, hence the same tangent of about 0.667,
            // and the loop passes its seam without a kink.
            if (cyclic && !hasOut) {
                slopeOut = (val(1) - val(n - 1)) / std::max(times[1] + length - times[n - 1], 1e-6f);
                hasOut = true;
            }
            // Ends of an open curve are flat, so a clip eases in and out of its first and last pose.
            tangents[i * dims + d] = (hasIn && hasOut) ? 0.5f * (slopeIn + slopeOut) : 0.f;
        }
    }
}

void AnimationCurve::Evaluate(float t, float* out) const {
    const size_t n = times.size();
    // A curve without keys leaves out untouched, so the caller's values remain.
    if (n == 0) return;
    if (n == 1 || t <= times.front()) {
        std::copy_n(values.data(), dims, out);
        return;
    }
    if (t >= times.back()) {
        std::copy_n(values.data() + (n - 1) * dims, dims, out);
        return;
    }
    // Finds the first key strictly later than t. The early returns above guarantee first < t <
    // last, so both lo and hi are valid indices. With keys at 0, 1 and 2, t = 1 gives lo = 1 and
    // hi = 2: a key takes effect exactly at its own time, and among keys sharing a time the last
    // one wins.
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t lo = hi - 1;
    const float* a = values.data() + lo * dims;
    const float* b = values.data() + hi * dims;
    if (interpolation == CurveInterpolation::Constant) {
        std::copy_n(a, dims, out);
        return;
    }
    const float h = times[hi] - times[lo];
    const float s = h > 0 ? (t - times[lo]) / h : 1.f;
    if (interpolation == CurveInterpolation::Linear) {
        for (int d = 0; d < dims; ++d) out[d] = a[d] + (b[d] - a[d]) * s;
        return;
    }
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are per second while s runs from 0 to 1 over the segment,
    // hence the factor h below. With flat tangents, going from 0 to 10 gives 1.5625 at s = 0.25
    // and 5 at s = 0.5.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    const float* ma = tangents.data() + lo * dims;
    const float* mb = tangents.data() + hi * dims;
    for (int d = 0; d < dims; ++d) out[d] = h00 * a[d] + h10 * h * ma[d] + h01 * b[d] + h11 * h * mb[d];
}

// Builds the clip in a local shared_ptr and returns null at the first problem, so a half-read clip
// is never handed out. Error texts carry no label; Parse puts it in front.
std::shared_ptr<AnimationClip> AnimationClip::FromValue(const std::string& name, const Value& v, std::string& error) {
    if (!v.IsObject()) {
        error = "a clip must be a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // A missing or null "wrap" keeps the default, Clamp.
    if (const Value* w = v.Find("wrap"); w && !w->IsNull()) {
        if (w->IsString() && w->AsString() == "loop") clip->wrap = ClipWrap::Loop;
        else if (w->IsString() && w->AsString() == "clamp") clip->wrap = ClipWrap::Clamp;
        else {
            error = "\"wrap\" must be \"loop\" or \"clamp\"";
            return nullptr;
        }
    }
    const Value* curves = v.Find("curves");
    if (curves && !curves->IsNull() && !curves->IsArray()) {
        error = "\"curves\" must be an array";
        return nullptr;
    }
    // Latest key time over all curves, used as the clip length when the description gives none.
    float lastKey = 0;
    if (curves && curves->IsArray()) {
        for (size_t i = 0; i < curves->size(); ++i) {
            const Value& cv = (*curves)[i];
            const std::string where = "curve " + std::to_string(i);
            if (!cv.IsObject()) {
                error = where + ": must be an object";
                return nullptr;
            }
            AnimationCurve c;
            const Value& path = cv["path"];
            if (!path.IsNull() && !path.IsString()) {
                error = where + ": \"path\" must be a string";
                return nullptr;
            }
            if (path.IsString()) c.path = path.AsString();
            const Value& prop = cv["property"];
            if (!prop.IsString()) {
                error = where + ": \"property\" is missing";
                return nullptr;
            }
            std::string e;
            if (!ParseCurveProperty(prop.AsString(), c, e) || !ReadInterpolation(cv["interpolation"], c.interpolation, e)) {
                error = where + ": " + e;
                return nullptr;
            }
            if (c.property == CurveProperty::Active || c.property == CurveProperty::ComponentEnabled)
                c.interpolation = CurveInterpolation::Constant;  // on/off never blends between keys
            const Value& rel = cv["relative"];
            if (!rel.IsNull() && !rel.IsBool()) {
                error = where + ": \"relative\" must be true or false";
                return nullptr;
            }
            c.relative = rel.IsBool() && rel.AsBool();
            const Value& keys = cv["keys"];
            if (!keys.IsArray() || keys.size() == 0) {
                error = where + " (" + prop.AsString() + "): \"keys\" must be a non-empty array of [time, value]";
                return nullptr;
            }
            c.times.reserve(keys.size());
            // Sized up front so that ReadKeyValue can write key k straight to offset k * dims;
            // dims must therefore already have been set by ParseCurveProperty.
            c.values.resize(keys.size() * c.dims);
            for (size_t k = 0; k < keys.size(); ++k) {
                const Value& key = keys[k];
                const std::string kw = where + " key " + std::to_string(k);
                if (!key.IsArray() || key.size() != 2 || !key[size_t(0)].IsNumber()) {
                    error = kw + ": must be [time, value]";
                    return nullptr;
                }
                float t = key[size_t(0)].AsFloat();
                if (!Finite(t) || t < 0) {
                    error = kw + ": time must be a number of seconds, 0 or more";
                    return nullptr;
                }
                // Equal times pass and make a sudden jump; a step backwards is refused because
                // Evaluate does a binary search over times.
                if (!c.times.empty() && t < c.times.back()) {
                    error = kw + ": keys must be in time order";
                    return nullptr;
                }
                if (!ReadKeyValue(key[size_t(1)], c.dims, c.values.data() + k * c.dims, e)) {
                    error = kw + ": " + e;
                    return nullptr;
                }
                c.times.push_back(t);
            }
            lastKey = std::max(lastKey, c.times.back());
            clip->curves.push_back(std::move(c));
        }
    }
    clip->length = lastKey;
    if (const Value* len = v.Find("length"); len && !len->IsNull()) {
        if (!len->IsNumber() || !Finite(len->AsFloat()) || len->AsFloat() < 0) {
            error = "\"length\" must be a number of seconds, 0 or more";
            return nullptr;
        }
        // An explicit length replaces the last key time, and may be shorter or longer than it.
        clip->length = len->AsFloat();
    }
    if (const Value* evs = v.Find("events"); evs && !evs->IsNull()) {
        if (!evs->IsArray()) {
            error = "\"events\" must be an array";
            return nullptr;
        }
        for (size_t i = 0; i < evs->size(); ++i) {
            const Value& ev = (*evs)[i];
            const std::string where = "event " + std::to_string(i);
            if (!ev.IsObject() || !ev["time"].IsNumber() || !ev["function"].IsString() ||
                ev["function"].AsString().empty()) {
                error = where + ": must be {\"time\": seconds, \"function\": name}";
                return nullptr;
            }
            AnimationEvent e;
            e.time = ev["time"].AsFloat();
            // Checked against the final length, so this has to follow the "length" block. The 1e-5
            // slack lets an event sit at the very end despite float rounding. A clip with events
            // but no curves and no "length" has length 0, so its events must be at 0.
            if (!Finite(e.time) || e.time < 0 || e.time > clip->length + 1e-5f) {
                error = where + " ('" + ev["function"].AsString() + "'): time must lie within the clip (0 to " +
                        std::to_string(clip->length) + " s)";
                return nullptr;
            }
            e.function = ev["function"].AsString();
            e.argument = ev["argument"];
            clip->events.push_back(std::move(e));
        }
        // Stable, so events with the same time keep their order from the description.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (clip->curves.empty() && clip->events.empty()) {
        error = "the clip has neither curves nor events";
        return nullptr;
    }
    // Runs once the length is final, since Prepare compares the last key with it; passing 0 for a
    // clamped clip rules out cyclic tangents.
    for (auto& c : clip->curves) c.Prepare(clip->wrap == ClipWrap::Loop ? clip->length : 0.f);
    return clip;
}

// Wraps FromValue for text input: a JSON exception becomes an error string and a null result
// instead of reaching the caller, and both kinds of failure begin with label.
std::shared_ptr<AnimationClip> AnimationClip::Parse(const std::string& name, const std::string& label,
                                                    std::string_view text, std::string& error) {
    Value v;
    try {
        v = Value::Parse(text);
    } catch (const std::exception& e) {
        error = label + ": not valid JSON: " + e.what();
        return nullptr;
    }
    std::string e;
    auto clip = FromValue(name, v, e);
    if (!clip) error = label + ": " + e;
    return clip;
}

namespace {
// Function-local static: constructed at the first call, so a lookup during another file's static
// initialization still finds a built cache.
NamedAssetCache<AnimationClip>& ClipCache() {
    static NamedAssetCache<AnimationClip> cache("anim", "animation clip");
    return cache;
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClips::Get(const std::string& name) { return ClipCache().Get(name); }

// Clips that were already handed out stay alive for as long as someone holds their shared_ptr.
void AnimationClips::ClearCache() { ClipCache().Clear(); }

}  // namespace engine
