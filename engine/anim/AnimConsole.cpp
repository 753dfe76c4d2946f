// The console's animation command: what every animator and director is doing.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Console.h"

namespace engine {
namespace {

const char* StateText(PlayState s) {
    return s == PlayState::Playing ? "Playing" : s == PlayState::Paused ? "Paused" : "Stopped";
}

// Takes exactly one argument, "dump"; a missing, extra or different word throws ConsoleError with
// the usage text. The result is one object holding two arrays, both built from the lists of
// enabled components, so a disabled animator does not appear.
Value AnimCommand(Console&, const std::vector<std::string>& a) {
    if (a.size() != 1 || a[0] != "dump") throw ConsoleError("usage: anim dump");
    Value animators = Value::MakeArray();
    for (Animator* an : Animator::Enabled()) {
        // Without a controller or an entered state this is a default-constructed info, so the
        // animator still gets an entry.
        const AnimatorStateInfo info = an->GetCurrentAnimatorStateInfo();
        Value e = Value::MakeObject();
        e.Set("path", Value(an->gameObject()->Path()));
        e.Set("controller", Value(an->controllerName()));
        e.Set("state", Value(info.name));
        // Not wrapped to 0..1: 2.25 on a looping state means a quarter into the third pass.
        e.Set("normalizedTime", Value(info.normalizedTime));
        e.Set("speed", Value(an->speed));
        e.Set("inTransition", Value(an->IsInTransition()));
        animators.Append(std::move(e));
    }
    Value directors = Value::MakeArray();
    for (PlayableDirector* d : PlayableDirector::Enabled()) {
        Value e = Value::MakeObject();
        e.Set("path", Value(d->gameObject()->Path()));
        e.Set("timeline", Value(d->playableAsset()));
        e.Set("state", Value(StateText(d->state())));
        e.Set("time", Value(d->time()));
        e.Set("duration", Value(d->duration()));
        directors.Append(std::move(e));
    }
    Value r = Value::MakeObject();
    r.Set("animators", std::move(animators));
    r.Set("directors", std::move(directors));
    return r;
}

// The comma expression calls Register during static initialization and yields true; the variable
// exists to give that call a place to run.
const bool registered = (Console::Register("anim", AnimCommand), true);

}  // namespace
}  // namespace engine
