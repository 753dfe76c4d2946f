/*
 * Plays a timed loading bar that follows no real progress: enabling starts a tween of the slider
 * to 0.99, Update turns the slider's value into the percent text, and disabling kills the tween.
 */
#include "game/ui/UILoadingsSlider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UILoadingsSlider, "UILoadingsSlider");

namespace Assets::Scripts {

std::string UILoadingsSlider::PercentText(float value) {
    // 0.45 is half of 0.9 and gives 49.5, shown as 50%; from 0.9 upwards the text stays at 99%.
    return std::to_string(engine::Mathf::RoundToInt(engine::Mathf::Clamp01(value / 0.9f) * 99.0f)) + "%";
}

void UILoadingsSlider::OnEnable() {
    engine::Slider* bar = sliderTaskBar.Get();
    if (!bar) return;
    // The lambdas hold a Ref and test it, so a slider that goes away during the tween is skipped.
    engine::Ref<engine::Slider> ref = bar;
    tween_ = engine::Tweens::To([ref] { return ref ? ref->value() : 0.f; },
                                [ref](float v) {
                                    if (ref) ref->SetValue(v);
                                },
                                0.99f, 3.0f, engine::Tweens::kDefaultEase, this);
}

void UILoadingsSlider::OnDisable() { tween_.Kill(); }

void UILoadingsSlider::Update() {
    if (sliderTaskBar && sliderText && sliderTaskBar->value() < 0.99f)
        sliderText->SetText(PercentText(sliderTaskBar->value()));
}

void UILoadingsSlider::Describe(engine::Fields& f) {
    f.Field("sliderTaskBar", sliderTaskBar);
    f.Field("sliderText", sliderText);
}

}  // namespace Assets::Scripts
