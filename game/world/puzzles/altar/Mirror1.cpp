/*
 * Tracks the cleaning of a mirror that needs two different items, in either order, and passes the
 * beam on once both jobs are done. Use and OnLoad both finish in CheckComplete, which does nothing
 * until both flags are set. Each job hides its own layer and has its own saved flag, so a
 * half-cleaned mirror survives a load.
 */
#include "game/world/puzzles/altar/Mirror1.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/GameConstant.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

void Mirror1::Start() { FaceBeams(lightBeamPre.Get(), lightBeamNext.Get()); }

engine::GameObject* Mirror1::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (AltarUse::Holds<Alcohol>(itemCaring)) {
        AltarUse::ConsumeAt(itemCaring, transform());
        if (bloodLayout) bloodLayout->SetActive(false);
        isCleanBlood = true;
        WorldUse::MarkUsed(itemCaring);
    } else if (AltarUse::Holds<Wiper>(itemCaring)) {
        AltarUse::ConsumeAt(itemCaring, transform());
        if (dirtyLayout) dirtyLayout->SetActive(false);
        isCleanDirty = true;
        WorldUse::MarkUsed(itemCaring);
        WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    } else {
        return nullptr;
    }
    WorldUse::MarkUsed(gameObject());
    CheckComplete();
    // Saved last, so the record includes both the new flag and a beam that CheckComplete has just
    // passed on.
    AltarUse::SaveGame();
    return nullptr;
}

void Mirror1::CheckComplete() {
    // After the first of the two jobs one flag is still false, so the call ends here.
    if (!IsRepaired()) return;
    AltarUse::PassOn(lightBeamPre.Get(), lightBeamNext.Get());
    AltarUse::Track(GameConstant::Set_first_mirror);
}

SaveRecord Mirror1::OnSave() {
    SaveRecord r;
    r.Set("isCleanDirty", isCleanDirty);
    r.Set("isCleanBlood", isCleanBlood);
    return r;
}

void Mirror1::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isCleanDirty = r->Get("isCleanDirty", isCleanDirty);
    isCleanBlood = r->Get("isCleanBlood", isCleanBlood);
    // Set in both directions: a record with the dirt still on brings the layer back as well as
    // hiding it when clean.
    if (dirtyLayout) dirtyLayout->SetActive(!isCleanDirty);
    if (bloodLayout) bloodLayout->SetActive(!isCleanBlood);
    CheckComplete();
}

void Mirror1::Describe(engine::Fields& f) {
    AltarMirror::Describe(f);
    f.Field("dirtyLayout", dirtyLayout);
    f.Field("bloodLayout", bloodLayout);
    f.Field("lightBeamPre", lightBeamPre);
    f.Field("lightBeamNext", lightBeamNext);
    f.Field("isCleanDirty", isCleanDirty);
    f.Field("isCleanBlood", isCleanBlood);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Mirror1, "Mirror1");
