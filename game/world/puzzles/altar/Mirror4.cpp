/*
 * Fills an empty frame in two steps: Use takes a PictureGroupGlass first and a SilverBottle
 * second. The two flags hold the stage reached, and they are what OnSave writes. Both the second
 * step and OnLoad end in CheckComplete, so a finished mirror passes its beam on by the same path
 * in play and after a load.
 */
#include "game/world/puzzles/altar/Mirror4.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameConstant.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

void Mirror4::Start() { FaceBeams(lightBeamPre.Get(), lightBeamNext.Get()); }

engine::GameObject* Mirror4::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (hasGlassComplete) return nullptr;
    // The stage decides which item is wanted, so a bottle offered to the empty frame falls through
    // to the glass test below and is refused.
    if (hasGlassSimple) {
        if (!AltarUse::Holds<SilverBottle>(itemCaring)) return nullptr;
        AltarUse::ConsumeAt(itemCaring, transform());
        if (glassComplete) glassComplete->SetActive(true);
        // Set before CheckComplete, which returns at once while this is false; the save follows
        // both, so it records the finished state.
        hasGlassComplete = true;
        WorldUse::MarkUsed(itemCaring);
        CheckComplete();
        AltarUse::SaveGame();
        return nullptr;
    }
    if (!AltarUse::Holds<PictureGroupGlass>(itemCaring)) return nullptr;
    AltarUse::ConsumeAt(itemCaring, transform());
    if (glassSimple) glassSimple->SetActive(true);
    hasGlassSimple = true;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    return nullptr;
}

void Mirror4::CheckComplete() {
    if (!hasGlassComplete) return;
    AltarUse::PassOn(lightBeamPre.Get(), lightBeamNext.Get());
    WorldUse::MarkUsed(gameObject());
    AltarUse::Track(GameConstant::Set_fourth_mirror);
}

SaveRecord Mirror4::OnSave() {
    SaveRecord r;
    r.Set("hasGlassSimple", hasGlassSimple);
    r.Set("hasGlassComplete", hasGlassComplete);
    return r;
}

void Mirror4::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    hasGlassSimple = r->Get("hasGlassSimple", hasGlassSimple);
    hasGlassComplete = r->Get("hasGlassComplete", hasGlassComplete);
    // Each pane follows its flag in both directions, so a record with false hides a pane the scene
    // shows.
    if (glassSimple) glassSimple->SetActive(hasGlassSimple);
    if (glassComplete) glassComplete->SetActive(hasGlassComplete);
    CheckComplete();
}

void Mirror4::Describe(engine::Fields& f) {
    AltarMirror::Describe(f);
    f.Field("glassSimple", glassSimple);
    f.Field("glassComplete", glassComplete);
    f.Field("lightBeamPre", lightBeamPre);
    f.Field("lightBeamNext", lightBeamNext);
    f.Field("hasGlassSimple", hasGlassSimple);
    f.Field("hasGlassComplete", hasGlassComplete);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Mirror4, "Mirror4");
