#pragma once
#include "engine/core/Object.h"
#include "game/cutscenes/SubTextControl.h"

namespace Assets::Scripts {

// The intro's subtitles: started by the black-screen stage, and when the last
// line has gone it ends the intro through that stage's skip.
class SubTextControlForIntro : public SubTextControl {
public:
    engine::Ref<engine::Component> BlackScreenCutScene;  // its "SkipCutScene" ends the intro

    void Describe(engine::Fields& f) override;

protected:
    bool StartsByItself() const override { return false; }
    void OnTrackFinished() override;
};

}  // namespace Assets::Scripts
