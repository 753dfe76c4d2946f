#pragma once
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// A loading bar for show: runs to 99 % over three seconds.
class UILoadingsSlider : public engine::Component {
  public:
    engine::Ref<engine::Slider> sliderTaskBar;
    engine::Ref<engine::Text> sliderText;

    // "{0}%" of round-half-to-even(clamp01(value / 0.9) * 99).
    static std::string PercentText(float value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

  private:
    engine::TweenHandle tween_;
};

}  // namespace Assets::Scripts
