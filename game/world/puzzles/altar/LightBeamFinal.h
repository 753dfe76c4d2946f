#pragma once
#include "game/world/puzzles/altar/LightBeam.h"

namespace Assets::Scripts {

class BaphometHand;
class LightBeamListCondition;

// The segment that reaches the statue's breast: lit while the hand holds the quartz,
// it meets the light condition.
class LightBeamFinal : public LightBeam {
  public:
    engine::Ref<LightBeamListCondition> lightBeamCondition;
    engine::Ref<BaphometHand> baphometHand;

    void OnEnable() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
