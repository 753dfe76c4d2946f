#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Toggle;
}

namespace Assets::Scripts {

// Quality-level toggles (index = level) and the two post-effect switches of the settings screen.
class GraphicsSetting : public engine::Component {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;
    engine::Ref<engine::Toggle> toggleFilmGrain;
    engine::Ref<engine::Toggle> toggleChromaticAberration;
    int idGraphicsQuality = 0;

    void Awake() override;
    void OnEnable() override;
    void ApplyGraphics(int id);
    void DisplayFilmGrain(bool isOn);
    void DisplayChromaticAberration(bool isOn);
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
