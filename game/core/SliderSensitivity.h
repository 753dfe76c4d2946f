#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Slider;
}

namespace Assets::Scripts {

// The look-sensitivity slider of the settings screen.
class SliderSensitivity : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;  // the slider on this object when not set

    void Awake() override;
    void SetSensitivity(float value);
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription sub_;
};

}  // namespace Assets::Scripts
