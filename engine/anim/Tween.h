#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    OutBack, OutBounce,
};

// t in [0, 1] -> eased progress.
float Evaluate(Ease ease, float t);

// A handle on a running value tween; empty or finished handles are harmless.
struct TweenHandle {
    uint64_t id = 0;
    bool IsActive() const;
    // Stops it; when complete, first jumps to the end value (and runs its completion).
    void Kill(bool complete = false) const;
    TweenHandle& OnComplete(std::function<void()> fn);
    explicit operator bool() const { return IsActive(); }
};

// Value tweens: each frame a tween moves a value from where it started toward its
// end over its duration, through a setter. Tweens run on game time multiplied by
// the global time scale (0 freezes every tween where it is).
class Tweens {
public:
    // The default ease of a tween.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // owner (optional): the tween ends silently once the owner is destroyed.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                          float duration, Ease ease = kDefaultEase, Object* owner = nullptr);
    // Kills every tween started with this owner.
    static int KillAll(Object* owner, bool complete = false);
    static int ActiveCount();
    // Advances every tween (the runtime calls this each frame after LateUpdate).
    static void Update(float dt);
    static void Clear();

    static inline float timeScale = 1.0f;
};

}  // namespace engine
