/*
 * Drives object properties from animation clips through flat float buffers, four floats per
 * channel. Adding a clip resolves its curves to channels shared with the other clips and records
 * each new channel's current value as rest. A frame is built by filling a buffer with the rest
 * pose, sampling a clip over it, blending in further buffers and then applying the result to the
 * live objects. Buffers are indexed by channel, so they must hold floatCount() floats, a number
 * that grows whenever a clip brings new channels. Clip events are fired separately, from unwrapped
 * time, and do not touch the buffers.
 */
#include "engine/anim/PoseBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Finds where a described field lives, so a plain float can be written in place.
class FieldLocator : public Fields {
public:
    // Keeps a reference to the name, so the string must outlive the locator.
    explicit FieldLocator(const std::string& name) : name_(name) {}
    bool found = false;
    bool computed = false;
    void* ptr = nullptr;
    std::string kind;

protected:
    // The first field with a matching name wins. A commit callback marks a field whose value must
    // go through that callback, so no address is handed out and writes to it take the slower path
    // by name.
    void VisitField(const char* name, const FieldRef& ref, const std::function<void()>* commit) override {
        if (found || name_ != name) return;
        found = true;
        computed = commit != nullptr;
        ptr = computed ? nullptr : ref.ptr;
        kind = ref.kind;
    }

private:
    const std::string& name_;
};

// The text serves only as part of a channel's key, so each property needs its own string; two
// sharing one would be merged into a single channel.
const char* PropertyName(const AnimationCurve& c) {
    switch (c.property) {
        case CurveProperty::LocalPosition: return "localPosition";
        case CurveProperty::LocalRotation: return "localRotation";
        case CurveProperty::LocalScale: return "localScale";
        case CurveProperty::Active: return "active";
        case CurveProperty::MaterialColor: return "material";
        case CurveProperty::ComponentField: return "field";
        case CurveProperty::ComponentEnabled: return "enabled";
    }
    return "";
}

void ToQuat(const Quaternion& q, float* out) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}
Quaternion FromQuat(const float* v) { return Quaternion{v[0], v[1], v[2], v[3]}; }

// Quaternion::Euler in single precision, skipping axes at zero: bones mostly turn
// about one or two axes, and this runs for every rotation channel of every frame.
inline void SinCosHalf(float deg, float& s, float& c) {
    // Gives exactly 0 and 1 for a zero angle, so the products in EulerFast drop out without a sin
    // or cos call.
    if (deg == 0.f) {
        s = 0.f;
        c = 1.f;
        return;
    }
    // Halving and the change to radians are one factor: 90 degrees gives 90 * pi / 360, about
    // 0.785, which is half of the angle in radians.
    const float h = deg * (3.14159265358979f / 360.f);
    s = std::sin(h);
    c = std::cos(h);
}
// Expands the product qy * qx * qz, so the z turn acts first, then x, then y. For (90, 0, 0) the
// sines and cosines give about (0.707, 0, 0, 0.707).
Quaternion EulerFast(float x, float y, float z) {
    float sx, cx, sy, cy, sz, cz;
    SinCosHalf(x, sx, cx);
    SinCosHalf(y, sy, cy);
    SinCosHalf(z, sz, cz);
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

}  // namespace

PoseBinding::PoseBinding(GameObject* root, std::string owner) : root_(root), owner_(std::move(owner)) {}

// Finds or creates the channel for a curve and returns its index, or -1 if it cannot be bound. The
// key joins path, property, component and field, so curves from different clips that drive the
// same thing share one slot and can be blended.
int PoseBinding::Channel(const AnimationCurve& c, const AnimationClip& clip) {
    std::string key = c.path + "\n" + PropertyName(c) + "\n" + c.component + "\n" + c.field;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].key == key) return channels_[i].failed ? -1 : static_cast<int>(i);
    PoseChannel ch;
    ch.key = key;
    ch.property = c.property;
    ch.name = c.field;
    GameObject* root = root_.Get();
    // An empty path means the root itself. A root that no longer exists leaves go null and fails
    // like a path that is not found.
    GameObject* go = !root ? nullptr : c.path.empty() ? root : root->FindChild(c.path);
    // A failed channel is still stored, with its four rest floats. Later curves with the same key
    // then find it and get -1 without logging again, and the channel index times four stays a
    // valid offset into the buffers.
    auto fail = [&](const std::string& why) {
        Debug::LogError(owner_ + ": clip '" + clip.name + "' " + why);
        ch.failed = true;
        channels_.push_back(std::move(ch));
        rest_.resize(channels_.size() * 4, 0.f);
        return -1;
    };
    if (!go) return fail("animates '" + c.path + "', which is not below " + (root ? root->name : std::string("it")));
    ch.object.Reset(go);
    ch.transform.Reset(go->transform());
    switch (c.property) {
        case CurveProperty::MaterialColor: {
            auto* r = go->GetComponent<Renderer>();
            if (!r) return fail("animates a material colour of '" + go->name + "', which has no renderer");
            ch.component.Reset(r);
            break;
        }
        case CurveProperty::ComponentEnabled:
        case CurveProperty::ComponentField: {
            Component* comp = go->GetComponentByTypeName(c.component);
            if (!comp) return fail("animates " + c.component + " on '" + go->name + "', which has none");
            ch.component.Reset(comp);
            if (c.property == CurveProperty::ComponentField) {
                FieldLocator loc(c.field);
                comp->Describe(loc);
                if (!loc.found) return fail("animates " + c.component + "." + c.field + ", which has no such field");
                // Only kinds that fit in one float pass. Of these, float and bool fields with a
                // known address are written in place; int, double and computed fields keep
                // directKind 0 and go through GetField and SetField in Apply.
                if (loc.kind != "float" && loc.kind != "bool" && loc.kind != "int" && loc.kind != "double")
                    return fail("animates " + c.component + "." + c.field + ", which is not a number (" + loc.kind + ")");
                if (loc.ptr && loc.kind == "float") ch.directKind = 'f';
                if (loc.ptr && loc.kind == "bool") ch.directKind = 'b';
                ch.direct = ch.directKind ? loc.ptr : nullptr;
            }
            break;
        }
        default: break;
    }
    channels_.push_back(std::move(ch));
    rest_.resize(channels_.size() * 4, 0.f);
    const int index = static_cast<int>(channels_.size() - 1);
    // Rest of a new channel: what the object shows now.
    PoseChannel& nc = channels_.back();
    // Taken after the resize above, which may move the storage and would leave an earlier pointer
    // dangling.
    float* r = rest_.data() + index * 4;
    switch (nc.property) {
        case CurveProperty::LocalPosition: {
            Vector3 p = go->transform()->localPosition();
            r[0] = p.x, r[1] = p.y, r[2] = p.z;
            break;
        }
        case CurveProperty::LocalRotation: ToQuat(go->transform()->localRotation(), r); break;
        case CurveProperty::LocalScale: {
            Vector3 s = go->transform()->localScale();
            r[0] = s.x, r[1] = s.y, r[2] = s.z;
            break;
        }
        case CurveProperty::Active: r[0] = go->activeSelf() ? 1.f : 0.f; break;
        case CurveProperty::ComponentEnabled: r[0] = nc.component->enabled() ? 1.f : 0.f; break;
        case CurveProperty::MaterialColor: {
            Color col = static_cast<Renderer*>(nc.component.Get())->drawnMaterial().GetColor(nc.name);
            r[0] = col.r, r[1] = col.g, r[2] = col.b, r[3] = col.a;
            break;
        }
        case CurveProperty::ComponentField: {
            // A bool field rests as 1 or 0, the form Apply turns back into a bool with its 0.5
            // threshold.
            Value v;
            if (GetField(*nc.component.Get(), nc.name, v) && v.IsNumber()) r[0] = v.AsFloat();
            else if (v.IsBool()) r[0] = v.AsBool() ? 1.f : 0.f;
            break;
        }
    }
    std::memcpy(nc.rest, r, sizeof nc.rest);
    return index;
}

// Clips are compared by address and kept as raw pointers, so they must outlive this binding.
// Adding the same clip twice returns the first index. A null clip also gets an index, with no
// curves, and sampling it leaves the buffer as it was.
int PoseBinding::AddClip(const AnimationClip* clip) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i] == clip) return static_cast<int>(i);
    std::vector<int> map;
    if (clip) {
        map.reserve(clip->curves.size());
        for (const auto& c : clip->curves) map.push_back(Channel(c, *clip));
    }
    clips_.push_back(clip);
    curveChannels_.push_back(std::move(map));
    return static_cast<int>(clips_.size() - 1);
}

// Reads only transforms and active flags again; colours, component fields and enabled flags keep
// the rest taken when their channel was created. Calling it while a clip's pose is applied makes
// that pose the new rest, which relative curves then build on.
void PoseBinding::CaptureRest() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        PoseChannel& ch = channels_[i];
        if (ch.failed) continue;
        GameObject* go = ch.object.Get();
        if (!go) continue;
        float* r = rest_.data() + i * 4;
        Transform* t = go->transform();
        switch (ch.property) {
            case CurveProperty::LocalPosition: {
                Vector3 p = t->localPosition();
                r[0] = p.x, r[1] = p.y, r[2] = p.z;
                break;
            }
            case CurveProperty::LocalRotation: ToQuat(t->localRotation(), r); break;
            case CurveProperty::LocalScale: {
                Vector3 s = t->localScale();
                r[0] = s.x, r[1] = s.y, r[2] = s.z;
                break;
            }
            case CurveProperty::Active: r[0] = go->activeSelf() ? 1.f : 0.f; break;
            default: break;
        }
    }
}

// Call this before Sample, which writes only the channels its clip drives and would leave old or
// uninitialised floats in the others.
void PoseBinding::Rest(float* buf) const { std::memcpy(buf, rest_.data(), rest_.size() * sizeof(float)); }

void PoseBinding::Sample(int clipIndex, float clipTime, float* buf) const {
    if (clipIndex < 0 || clipIndex >= static_cast<int>(clips_.size()) || !clips_[clipIndex]) return;
    const AnimationClip& clip = *clips_[clipIndex];
    const std::vector<int>& map = curveChannels_[clipIndex];
    float v[4];
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const int ch = map[i];
        // Curves that could not be bound have no slot; using -1 would write before the start of
        // the buffer.
        if (ch < 0) continue;
        const AnimationCurve& c = clip.curves[i];
        c.Evaluate(clipTime, v);
        float* out = buf + ch * 4;
        const float* rest = rest_.data() + ch * 4;
        switch (c.property) {
            case CurveProperty::LocalPosition:
                for (int d = 0; d < 3; ++d) out[d] = c.relative ? rest[d] + v[d] : v[d];
                break;
            case CurveProperty::LocalRotation: {
                Quaternion q = EulerFast(v[0], v[1], v[2]);
                // Rest stays on the left: quaternion products depend on order, and swapping them
                // would turn the bone about different axes.
                if (c.relative) q = FromQuat(rest) * q;
                ToQuat(q, out);
                break;
            }
            case CurveProperty::LocalScale:
                for (int d = 0; d < 3; ++d) out[d] = c.relative ? rest[d] * v[d] : v[d];
                break;
            case CurveProperty::MaterialColor:
                for (int d = 0; d < 4; ++d) out[d] = c.relative ? rest[d] * v[d] : v[d];
                break;
            case CurveProperty::ComponentField: out[0] = c.relative ? rest[0] + v[0] : v[0]; break;
            case CurveProperty::Active:
            case CurveProperty::ComponentEnabled: out[0] = v[0]; break;
        }
    }
}

// Both buffers must come from this binding at its present size and must not overlap, since a full
// weight copies b over a outright. Plain values move linearly: 2 toward 6 at 0.25 gives 3.
void PoseBinding::Blend(float* a, const float* b, float w) const {
    if (w <= 0) return;
    if (w >= 1) {
        std::memcpy(a, b, floatCount() * sizeof(float));
        return;
    }
    for (size_t i = 0; i < channels_.size(); ++i) {
        float* x = a + i * 4;
        const float* y = b + i * 4;
        switch (channels_[i].property) {
            case CurveProperty::LocalRotation: ToQuat(Quaternion::LerpUnclamped(FromQuat(x), FromQuat(y), w), x); break;
            case CurveProperty::Active:
            case CurveProperty::ComponentEnabled:
                // On/off values cannot be mixed, so they switch to b at half weight, with exactly
                // 0.5 already taking b.
                if (w >= 0.5f) x[0] = y[0];
                break;
            default:
                for (int d = 0; d < 4; ++d) x[d] += (y[d] - x[d]) * w;
        }
    }
}

// Writes every bound channel, including those the sampled clip does not drive, which is how they
// return to rest. Channels whose object or component is gone are skipped through their references.
void PoseBinding::Apply(const float* buf) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        PoseChannel& ch = channels_[i];
        if (ch.failed) continue;
        const float* v = buf + i * 4;
        switch (ch.property) {
            case CurveProperty::LocalPosition:
                if (Transform* t = ch.transform.Get()) t->SetLocalPosition({v[0], v[1], v[2]});
                break;
            case CurveProperty::LocalRotation:
                if (Transform* t = ch.transform.Get()) t->SetLocalRotation(FromQuat(v));
                break;
            case CurveProperty::LocalScale:
                if (Transform* t = ch.transform.Get()) t->SetLocalScale({v[0], v[1], v[2]});
                break;
            case CurveProperty::Active:
                // Sets the flag only when it differs, so an unchanged value does not call
                // SetActive every frame. Exactly 0.5 counts as off.
                if (GameObject* go = ch.object.Get(); go && go->activeSelf() != (v[0] > 0.5f)) go->SetActive(v[0] > 0.5f);
                break;
            case CurveProperty::ComponentEnabled:
                if (Component* c = ch.component.Get(); c && c->enabled() != (v[0] > 0.5f)) c->SetEnabled(v[0] > 0.5f);
                break;
            case CurveProperty::MaterialColor:
                if (auto* r = static_cast<Renderer*>(ch.component.Get())) r->material().SetColor(ch.name, {v[0], v[1], v[2], v[3]});
                break;
            case CurveProperty::ComponentField: {
                Component* c = ch.component.Get();
                if (!c) break;
                // The direct pointer points into the component, so it is used only after the
                // reference above has shown that the component still exists.
                if (ch.directKind == 'f') {
                    *static_cast<float*>(ch.direct) = v[0];
                } else if (ch.directKind == 'b') {
                    *static_cast<bool*>(ch.direct) = v[0] > 0.5f;
                } else {
                    try {
                        Value cur;
                        GetField(*c, ch.name, cur);
                        // The field's current type picks the conversion: a bool uses the
                        // threshold, an int is rounded (2.6 becomes 3) and the rest take the
                        // float.
                        SetField(*c, ch.name, cur.IsBool() ? Value(v[0] > 0.5f) : cur.IsInt() ? Value(static_cast<int64_t>(std::lround(v[0]))) : Value(v[0]));
                    } catch (const std::exception& e) {
                        Debug::LogError(owner_ + ": cannot animate " + c->TypeName() + "." + ch.name + ": " + e.what());
                        // Stops further attempts, so a field that throws is logged once and not on
                        // every frame. Clips added later get -1 for this key too.
                        ch.failed = true;
                    }
                }
                break;
            }
        }
    }
}

// With a length of 2, time 5 becomes 1 when looping and 2 when not. A looping time equal to the
// length gives 0, the start of the next pass.
float ClipLocalTime(const AnimationClip& clip, double t, bool loop) {
    const double len = clip.length;
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (len <= 0) return 0.f;
    if (loop) {
        double r = std::fmod(t, len);
        // fmod keeps the sign of t: -0.5 over a length of 2 gives -0.5, moved here to 1.5.
        if (r < 0) r += len;
        return static_cast<float>(r);
    }
    return static_cast<float>(std::clamp(t, 0.0, len));
}

namespace {
// Calls every matching component, not just the first. A null argument means none is passed.
void CallEvent(GameObject* target, const AnimationClip& clip, const AnimationEvent& e, const std::string& owner) {
    bool received = false;
    std::vector<Value> args;
    if (!e.argument.IsNull()) args.push_back(e.argument);
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> comps;
    for (auto& c : target->Components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        // Checked just before each call, because an earlier receiver may have destroyed or
        // disabled this component.
        if (!c || !c->isActiveAndEnabled()) continue;
        int arity = -1;
        // The parameter count must match, except that an operation without parameters also accepts
        // an event with one argument, which is dropped. The delayed call below is tried only for
        // events without an argument.
        if (HasOperation(*c, e.function, &arity) && (arity == static_cast<int>(args.size()) || (arity == 0 && args.size() == 1))) {
            received = true;
            std::vector<Value> use = arity == 0 ? std::vector<Value>{} : args;
            World::GuardCall(c, e.function.c_str(), [&] { CallOperation(*c, e.function, use); });
        } else if (args.empty() && c->CallByName(e.function)) {
            received = true;
        }
    }
    if (!received)
        Debug::LogError(owner + ": event '" + e.function + "' of clip '" + clip.name + "' has no receiver on '" +
                        target->name + "'");
}
}  // namespace

void FireClipEvents(GameObject* target, const AnimationClip& clip, double from, double to, bool loop,
                    const std::string& owner) {
    // Time that stands still or runs backwards fires nothing.
    if (clip.events.empty() || !target || !(to > from)) return;
    // A receiver may destroy the target, so this reference is tested before each further event.
    Ref<GameObject> alive(target);
    const double len = clip.length;
    if (!loop || len <= 0) {
        for (const auto& e : clip.events) {
            // The open start and closed end make consecutive frames fire an event once: at time
            // 1.0 it belongs to (0.9, 1.0] and not to (1.0, 1.1]. An event at time 0 needs a
            // negative from.
            if (e.time > from && e.time <= to) {
                if (!alive) return;
                CallEvent(target, clip, e, owner);
            }
        }
        return;
    }
    // Each pass of a looping clip calls each event once, also when a frame spans several passes.
    double pass = std::floor(std::max(from, 0.0) / len);
    // For a length of 2, an event at 0.5 and the range (1.5, 4.6], passes 0 to 2 put it at 0.5,
    // 2.5 and 4.5; the last two fall inside, so it is called twice.
    const double lastPass = std::floor(to / len);
    // Bounds the work when a very short clip meets a long time step: one call covers at most 1000
    // passes, and events in later passes are dropped.
    int guard = 0;
    for (; pass <= lastPass && guard < 1000; ++pass, ++guard) {
        for (const auto& e : clip.events) {
            const double at = pass * len + e.time;
            if (at > from && at <= to) {
                if (!alive) return;
                CallEvent(target, clip, e, owner);
            }
        }
    }
}

}  // namespace engine
