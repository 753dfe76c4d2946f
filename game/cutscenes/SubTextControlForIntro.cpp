/*
 * Ends the intro when its subtitle track has run out. The base class calls OnTrackFinished after
 * the last line, and the stage's SkipCutScene is called by name, so this class need not know the
 * stage's type.
 */
#include "game/cutscenes/SubTextControlForIntro.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SubTextControlForIntro, "SubTextControlForIntro");

namespace Assets::Scripts {

void SubTextControlForIntro::Describe(engine::Fields& f) {
    SubTextControl::Describe(f);
    f.Field("BlackScreenCutScene", BlackScreenCutScene);
}

void SubTextControlForIntro::OnTrackFinished() {
    engine::Component* stage = BlackScreenCutScene.Get();
    if (!stage) return;
    if (!stage->CallByName("SkipCutScene"))
        engine::Debug::LogError("Subtitles: " + stage->gameObject()->name +
                                " has no SkipCutScene to end the intro");
}

}  // namespace Assets::Scripts
