/*
 * Runs value tweens from one shared list: Tweens::To appends an entry, Update advances the entries
 * each frame, and handles find theirs again by id. An ended tween is only marked dead, and Compact
 * erases it once no Update is walking the list, so callbacks can kill tweens without shifting the
 * indexes in use. The subsystem empties the list at start and stop and drives Update from
 * OnAnimate. Evaluate supplies the easing curves.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

float Evaluate(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float kPi = 3.14159265358979f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        // The formula gives about 0.001 at 0, so the end is set exactly; OutExpo does the same at
        // 1.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        // Overshoots before settling: at t = 0.5 it already gives about 1.088.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
        // Four parabolas joined where they reach 1. Each later one is shifted to its own low
        // point, the first of these being 0.75 at t = 1.5 / 2.75.
        case Ease::OutBounce: {
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

namespace {
struct TweenEntry {
    uint64_t id;
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    float end, duration, elapsed = 0;
    Ease ease;
    // Tells a tween that never had an owner from one whose owner is gone, since owner tests empty
    // in both cases.
    bool hasOwner = false;
    Ref<Object> owner;
    // Only compared in KillAll, never dereferenced.
    Object* ownerRaw = nullptr;
    bool started = false;
    float start = 0;
    bool dead = false;
};
struct State {
    std::vector<TweenEntry> tweens;
    // Starts at 1, so the id 0 of an empty handle matches no tween.
    uint64_t nextId = 1;
    int iterating = 0;
};
State& S() {
    static State s;
    return s;
}
TweenEntry* FindEntry(uint64_t id) {
    for (auto& t : S().tweens)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}
void Finish(TweenEntry& t, bool runCompletion) {
    // Marked dead before the completion runs, so a Kill from inside it finds nothing and cannot
    // complete the tween twice.
    t.dead = true;
    if (runCompletion && t.onComplete) {
        // Moved out first: the completion may start tweens, which can move the list's storage and
        // leave t dangling. For the same reason t is not touched after the call.
        auto fn = std::move(t.onComplete);
        t.onComplete = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in tween completion: ") + e.what());
        }
    }
}
void Compact() {
    if (S().iterating) return;
    std::erase_if(S().tweens, [](const TweenEntry& t) { return t.dead; });
}

class TweenSubsystem : public Subsystem {
public:
    void OnStart(Runtime&) override {
        Tweens::Clear();
        Tweens::timeScale = 1;
    }
    void OnAnimate(float dt) override { Tweens::Update(dt); }
    void OnStop() override { Tweens::Clear(); }
};
}  // namespace
WM_REGISTER_SUBSYSTEM(TweenSubsystem, "tweens", 50);

bool TweenHandle::IsActive() const { return id && FindEntry(id); }

void TweenHandle::Kill(bool complete) const {
    TweenEntry* t = FindEntry(id);
    if (!t) return;
    if (complete) {
        // With the owner gone the setter is skipped, but the completion still runs.
        if (!t->hasOwner || t->owner) t->setter(t->end);
        Finish(*t, true);
    } else {
        t->dead = true;
    }
    Compact();
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    // Replaces any earlier completion. If the tween has already ended, fn is dropped without being
    // called.
    if (TweenEntry* t = FindEntry(id)) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration, Ease ease, Object* owner) {
    TweenEntry t;
    t.id = S().nextId++;
    t.getter = std::move(getter);
    t.setter = std::move(setter);
    t.end = endValue;
    // A negative duration becomes 0, and such a tween reaches its end in its first update.
    t.duration = std::max(0.f, duration);
    t.ease = ease;
    if (owner) {
        t.hasOwner = true;
        t.owner.Reset(owner);
        t.ownerRaw = owner;
    }
    S().tweens.push_back(std::move(t));
    return TweenHandle{S().tweens.back().id};
}

int Tweens::KillAll(Object* owner, bool complete) {
    int n = 0;
    // A null owner matches the tweens started without one.
    for (auto& t : S().tweens)
        if (!t.dead && t.ownerRaw == owner) {
            ++n;
            if (complete) {
                if (t.owner) t.setter(t.end);
                Finish(t, true);
            } else {
                t.dead = true;
            }
        }
    Compact();
    return n;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : S().tweens) n += !t.dead;
    return n;
}

void Tweens::Update(float dt) {
    auto& s = S();
    float step = dt * timeScale;
    ++s.iterating;
    // New tweens started by setters or completions join in the next update.
    const size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenEntry* t = &s.tweens[i];
        if (t->dead) continue;
        if (t->hasOwner && !t->owner) {
            t->dead = true;
            continue;
        }
        try {
            if (!t->started) {
                t->started = true;
                // The start value is read at the first update, not in To, so changes made in
                // between count.
                t->start = t->getter();
            }
            t->elapsed += step;
            float k = t->duration <= 0 ? 1.f : std::min(1.f, t->elapsed / t->duration);
            // Going from 10 to 20 over 2 seconds with OutQuad, 1 second in: k is 0.5, Evaluate
            // gives 0.75 and v is 17.5.
            float v = t->start + (t->end - t->start) * Evaluate(t->ease, k);
            t->setter(v);
            t = &s.tweens[i];  // the setter may have started tweens
            if (k >= 1) Finish(*t, true);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Exception in tween: ") + e.what());
            // A tween whose callback throws ends without its completion. It is looked up by index
            // because t may point into old storage.
            s.tweens[i].dead = true;
        }
    }
    --s.iterating;
    Compact();
}

void Tweens::Clear() { S().tweens.clear(); }

}  // namespace engine
