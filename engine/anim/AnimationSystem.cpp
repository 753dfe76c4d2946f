#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/World.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

// The animation phase of the frame, after LateUpdate and before audio: animators
// first, then timelines (so a timeline's track wins over an animator on the same object).
class AnimationSystem : public Subsystem {
public:
    void OnAnimate(float dt) override {
        // Snapshots: an animation event may enable, disable or destroy animators.
        animators_.clear();
        for (Animator* a : Animator::Enabled()) animators_.emplace_back(a);
        for (auto& ref : animators_)
            if (Animator* a = ref.Get(); a && a->isActiveAndEnabled())
                World::GuardCall(a, "Animate", [&] { a->Animate(dt); });
        directors_.clear();
        for (PlayableDirector* d : PlayableDirector::Enabled()) directors_.emplace_back(d);
        for (auto& ref : directors_)
            if (PlayableDirector* d = ref.Get(); d && d->isActiveAndEnabled())
                World::GuardCall(d, "Advance", [&] { d->Advance(dt); });
    }

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<PlayableDirector>> directors_;
};

WM_REGISTER_SUBSYSTEM(AnimationSystem, "animation", 40);

}  // namespace engine
