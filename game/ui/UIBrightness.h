#pragma once
#include <vector>

#include "game/ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Slider;
}  // namespace engine

namespace Assets::Scripts {

// The brightness calibration: three dark marks over black, a slider that lifts the
// picture until the left mark is barely visible. Shown before the first game and from
// the settings; the choice is stored and applied to every rendered frame.
class UIBrightness : public UIBase {
  public:
    static constexpr const char* BrightnessKey = "Brightness";
    static constexpr const char* CalibratedKey = "BrightnessCalibrated";

    engine::Ref<engine::Slider> slider;
    std::vector<engine::Ref<engine::Image>> marks;  // left (darkest) to right
    std::vector<float> markLevels{0.02f, 0.06f, 0.14f};
    engine::Ref<engine::Button> btnDone;
    bool startGameWhenDone = false;  // opened on the way into a new game

    // The stored brightness onto the renderer (0 when never calibrated).
    static void ApplyStored();
    static bool IsCalibrated();

    void SetBrightness(float value);
    void Done();

    void Awake() override;
    void OnEnable() override;
    void Describe(engine::Fields& f) override;

  private:
    void PaintMarks(float value);
    std::vector<engine::Subscription> subs_;
};

}  // namespace Assets::Scripts
