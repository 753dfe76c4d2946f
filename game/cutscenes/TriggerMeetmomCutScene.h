#pragma once
#include "engine/core/Object.h"
#include "game/cutscenes/CutsceneTrigger.h"

namespace Assets::Scripts {

// Starts the first meeting with the boss once; saved under "MeetMomcutScene" with
// whether the first ending had started, so a game saved after it does not bring
// the boss back on load.
class TriggerMeetmomCutScene : public RememberingCutsceneTrigger {
public:
    engine::Ref<engine::GameObject> boss;  // the boss's object

    void Describe(engine::Fields& f) override;
    std::string GetKey() override { return "MeetMomcutScene"; }
    SaveRecord OnSave() override;

protected:
    void PlayCutscene() override;
    const char* OperationName() const override { return "PlayCutSceneMeetMom"; }
    engine::GameObject* CutsceneObject() const override;
    void OnLoaded(const SaveRecord& record) override;
};

}  // namespace Assets::Scripts
