/*
 * Remembers that the light condition is met and prompts the check of the end. The flag is saved,
 * and can be read through a typed reference or by name.
 */
#include "game/world/puzzles/altar/LightBeamListCondition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/EndGameCondition.h"

namespace Assets::Scripts {

void LightBeamListCondition::CompleteLight() {
    // Set before the check, because CheckCondition reads it back through IsComplete.
    isComplete = true;
    if (endGameCondition) endGameCondition->CheckCondition();
}

std::string LightBeamListCondition::GetKey() { return name(); }

SaveRecord LightBeamListCondition::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void LightBeamListCondition::OnLoad() {
    // Restores the flag alone; the end is not checked from here.
    if (auto r = WorldUse::Record(GetKey())) isComplete = r->Get("isComplete", isComplete);
}

void LightBeamListCondition::Describe(engine::Fields& f) {
    f.Field("isComplete", isComplete);
    f.Field("endGameCondition", endGameCondition);
    f.Operation("IsComplete", [this] { return IsComplete(); });
    f.Operation("CompleteLight", [this] { CompleteLight(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LightBeamListCondition, "LightBeamListCondition");
