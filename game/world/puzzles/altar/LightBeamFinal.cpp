/*
 * Meets the light condition when this segment is enabled while the hand holds the quartz; without
 * the quartz it only draws.
 */
#include "game/world/puzzles/altar/LightBeamFinal.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/world/puzzles/altar/BaphometHand.h"
#include "game/world/puzzles/altar/LightBeamListCondition.h"

namespace Assets::Scripts {

void LightBeamFinal::OnEnable() {
    // Base first: the line is drawn and listeners are told before the end can be triggered.
    LightBeam::OnEnable();
    if (baphometHand && baphometHand->HasQuartzRuby && lightBeamCondition)
        lightBeamCondition->CompleteLight();
}

void LightBeamFinal::Describe(engine::Fields& f) {
    LightBeam::Describe(f);
    f.Field("lightBeamCondition", lightBeamCondition);
    f.Field("baphometHand", baphometHand);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LightBeamFinal, "LightBeamFinal");
