#pragma once
#include "game/cutscenes/CutsceneTrigger.h"

namespace Assets::Scripts {

// Starts the lost-daughter cutscene; fires once per visit (its collider goes off),
// nothing is saved.
class TriggerLostDaughterCutScene : public CutsceneTrigger {
protected:
    void PlayCutscene() override;
    const char* OperationName() const override { return "PlayCutSceneLostDaughter"; }
};

}  // namespace Assets::Scripts
