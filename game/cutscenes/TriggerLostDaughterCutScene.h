#pragma once
#include "game/cutscenes/CutsceneTrigger.h"

namespace Assets::Scripts {

// Starts the lost-daughter cutscene once. It remembers that in the save, so a continue
// neither fires it again nor plays it: what its end left behind (the call loop) is put
// back without the cutscene.
class TriggerLostDaughterCutScene : public RememberingCutsceneTrigger {
public:
    std::string GetKey() override { return "TriggerLostDaughterCutScene"; }

protected:
    void PlayCutscene() override;
    const char* OperationName() const override { return "PlayCutSceneLostDaughter"; }
    engine::GameObject* CutsceneObject() const override;
    void OnLoaded(const SaveRecord& record) override;
};

}  // namespace Assets::Scripts
