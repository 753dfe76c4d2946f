#pragma once
#include "game/cutscenes/CutsceneTrigger.h"

namespace Assets::Scripts {

// Starts the cutscene of the first look at the dark floors once; saved under "TriggerFreshLookcDF".
class TriggerFreshLookDF : public RememberingCutsceneTrigger {
public:
    std::string GetKey() override { return "TriggerFreshLookcDF"; }

protected:
    void PlayCutscene() override;
    const char* OperationName() const override { return "PlayMiniCutsceneFreshlookDf"; }
    engine::GameObject* CutsceneObject() const override;
};

}  // namespace Assets::Scripts
