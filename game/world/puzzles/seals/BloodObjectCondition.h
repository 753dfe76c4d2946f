#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Assets::Scripts::Seals {

class BloodListCondition;

// On each seal's blood: reports to the blood condition when its object goes off.
class BloodObjectCondition : public engine::Component {
  public:
    bool IsDisable = false;
    engine::Ref<BloodListCondition> bloodListCondition;
    bool quitting = false;

    void Awake() override;
    void OnDisable() override;
    void OnApplicationQuit() override { quitting = true; }
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
