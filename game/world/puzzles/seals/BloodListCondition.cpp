/*
 * Tests whether all the listed blood objects have gone off, then records completion, calls the
 * end-game object's "CheckCondition" operation and sends a tracking event.
 * BloodObjectCondition::OnDisable calls CheckConditions after raising its own flag, so the last
 * object to go off completes the list.
 */
#include "game/world/puzzles/seals/BloodListCondition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameConstant.h"
#include "game/core/SceneLookup.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/BloodObjectCondition.h"

namespace Assets::Scripts::Seals {

void BloodListCondition::CheckConditions() {
    // An unset entry blocks completion just like blood still present, while an empty list passes.
    for (auto& c : lstBloodObjectConditions)
        if (!c || !c->IsDisable) return;
    isComplete = true;
    if (engine::GameObject* end = endGameCondition.Get())
        SceneLookup::Call(SceneLookup::WithOperation(end, "CheckCondition"), "CheckCondition");
    MyFireBaseTracking::TrackEvent(GameConstant::Close_blood_mechanism);
}

SaveRecord BloodListCondition::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void BloodListCondition::OnLoad() {
    // With no record, the flag keeps its current value.
    if (auto r = WorldUse::Record(GetKey())) isComplete = r->Get("isComplete", isComplete);
}

void BloodListCondition::Describe(engine::Fields& f) {
    f.Field("lstBloodObjectConditions", lstBloodObjectConditions);
    f.Field("endGameCondition", endGameCondition);
    f.Field("isComplete", isComplete);
    // The empty setter makes the property read-only: writes are ignored.
    f.Property(
        "IsComplete", [this] { return isComplete; }, [](bool) {});
    f.Operation("CheckConditions", [this] { CheckConditions(); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::BloodListCondition, "BloodListCondition");
