#pragma once
#include "engine/core/Component.h"

namespace Assets::Scripts {

// Turns a cutscene stage that plays wherever the player is, when it starts: toward the boss
// when asked and she is near, otherwise toward the most open way from the player's eyes, so
// its figures do not stand inside a wall.
class CutsceneStageAim : public engine::Component {
  public:
    bool faceBoss = false;
    float eyeHeight = 0.9f;   // above the stage's origin
    float wantedRoom = 3.5f;  // metres of free floor in front that end the search early

    void OnEnable() override;
    void Describe(engine::Fields& f) override;

    // The yaw in degrees the stage ends up with (tests).
    float chosenYaw() const { return chosenYaw_; }

  private:
    float chosenYaw_ = 0;
};

}  // namespace Assets::Scripts
