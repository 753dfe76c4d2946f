/*
 * Counts offerings up to a required number, then runs the opening sequence once and saves.
 * UpdateConditions raises the count and hands over to CheckConditions, which can also be called
 * alone without adding an offering. Loading restores the flag and the count, with no cutscene.
 */
#include "game/world/puzzles/seals/Blood1.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

void Blood1::UpdateConditions() {
    ++itemCountActive;
    CheckConditions();
}

void Blood1::CheckConditions() {
    // The seal opens once: an offering beyond the count does not replay its cutscene.
    if (isComplete || itemCountActive < itemCountRequeire) return;
    PlayMiniCutscene("PlayMiniCutSceneSatanblood");
    // Set before SaveGame, so a record taken from here on describes an open seal.
    isComplete = true;
    RemoveBlood(gameObject(), true);
    SaveGame();
}

SaveRecord Blood1::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    r.Set("itemCountActive", itemCountActive);
    return r;
}

void Blood1::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isComplete = r->Get("isComplete", isComplete);
    // A seal already open is switched off at once instead of going through RemoveBlood again.
    if (isComplete) gameObject()->SetActive(false);
    itemCountActive = r->Get("itemCountActive", itemCountActive);
}

void Blood1::Describe(engine::Fields& f) {
    f.Field("itemCountRequeire", itemCountRequeire);
    f.Field("itemCountActive", itemCountActive);
    f.Field("isComplete", isComplete);
    f.Operation("UpdateConditions", [this] { UpdateConditions(); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::Blood1, "Blood1");
