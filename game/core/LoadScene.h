#pragma once
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonPersistent.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// The one scene loader: every scene change goes through Load, behind a loading
// screen whose bar is a presentation (the scene switches as soon as it is loaded).
class LoadScene : public SingletonPersistent<LoadScene> {
public:
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingTxt;
    engine::Ref<engine::Text> TxtTip;

    void Load(const std::string& sceneName);
    // The loading tip in the current language.
    void ResetText();
    // The two effect switches of the settings onto every post-processing volume.
    void ApplyEffectsSettings();

    // The percentage shown for a bar value: never 100.
    static int PercentFor(float sliderValue);
    static std::string PercentText(float sliderValue);

    void Describe(engine::Fields& f) override;
    void OnDestroy() override;

private:
    engine::Routine Loading(std::string sceneName);
    engine::TweenHandle barTween_;
    engine::Coroutine routine_{};
};

}  // namespace Assets::Scripts
