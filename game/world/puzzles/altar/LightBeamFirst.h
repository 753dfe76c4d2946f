#pragma once
#include "game/world/puzzles/altar/LightBeam.h"

namespace Assets::Scripts {

// The segment leaving the statue's hand: when it goes dark, so does the whole beam.
class LightBeamFirst : public LightBeam {
  public:
    static inline engine::Event<> OnLightBeamFirstDisable;
    bool quitting = false;

    void OnDisable() override;
    void OnApplicationQuit() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
