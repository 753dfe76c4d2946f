/*
 * Start launches a single coroutine that makes the logo transparent, starts a tween to bring it
 * in, waits out the full duration and then invokes onFinished.
 */
#include "game/core/StartupPresentation.h"

#include "engine/anim/Tween.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"

WM_REGISTER_COMPONENT(Assets::Scripts::StartupPresentation, "StartupPresentation");

namespace Assets::Scripts {

void StartupPresentation::Start() { StartCoroutine(Present()); }

engine::Routine StartupPresentation::Present() {
    if (engine::Image* img = logo.Get()) {
        img->color.a = 0;
        engine::Ref<engine::Image> ref(img);
        // The tween outlives this block, so both lambdas check their own Ref; a lost image reads
        // as 1, the target value.
        engine::Tweens::To([ref] { return ref ? ref->color.a : 1.f; },
                           [ref](float a) {
                               if (ref) ref->color.a = a;
                           },
                           1.0f, duration * 0.5f, engine::Ease::OutSine, img);
    }
    // Counts from the fade's start: 1.5 s gives 0.75 s of fade and 0.75 s of hold.
    co_await engine::WaitForSeconds{duration};
    onFinished.Invoke({});
}

void StartupPresentation::Describe(engine::Fields& f) {
    f.Field("duration", duration);
    f.Field("logo", logo);
    f.Field("onFinished", onFinished);
}

}  // namespace Assets::Scripts
