#include "game/world/puzzles/seals/BloodObjectCondition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/puzzles/seals/BloodListCondition.h"

namespace Assets::Scripts::Seals {

void BloodObjectCondition::Awake() {
    if (!gameObject()->activeInHierarchy()) IsDisable = true;
}

// Only the object going off counts: a scene closing (its objects destroyed while still
// active) or the component alone being switched off are not the blood disappearing.
void BloodObjectCondition::OnDisable() {
    if (quitting || gameObject()->activeInHierarchy()) return;
    IsDisable = true;
    if (bloodListCondition) bloodListCondition->CheckConditions();
}

void BloodObjectCondition::Describe(engine::Fields& f) {
    f.Field("IsDisable", IsDisable);
    f.Field("bloodListCondition", bloodListCondition);
    f.Field("quitting", quitting);
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::BloodObjectCondition, "BloodObjectCondition");
