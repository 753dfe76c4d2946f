#pragma once
#include "game/cutscenes/CutsceneTrigger.h"

namespace Assets::Scripts {

// Starts the cutscene of the boy once; saved under "MeetTheBoyCutScene".
class TriggerMeetTheBoyCutScene : public RememberingCutsceneTrigger {
public:
    std::string GetKey() override { return "MeetTheBoyCutScene"; }

protected:
    void PlayCutscene() override;
    const char* OperationName() const override { return "PlayCutSceneMeetTheBoy"; }
    engine::GameObject* CutsceneObject() const override;
};

}  // namespace Assets::Scripts
