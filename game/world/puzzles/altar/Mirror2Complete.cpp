/*
 * Fits a carried mirror into its place and passes each beam that reaches it on to its partner
 * segment. listLightBeam pairs incoming with outgoing segments, and one outgoing segment may be
 * marked as a dead end that shows a help text when lit. Only isComplete is saved; CheckComplete
 * derives the model, the collider and the beams from it, after Use and after a load alike.
 */
#include "game/world/puzzles/altar/Mirror2Complete.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstant.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

void PreAndNextLightCouple::Describe(engine::Fields& f) {
    f.Field("PreLightBeam", PreLightBeam);
    f.Field("NextLightBeam", NextLightBeam);
}

void Mirror2Complete::Awake() {
    AltarMirror::Awake();
    if (!mBoxCollider) mBoxCollider.Reset(GetComponent<engine::BoxCollider>());
}

void Mirror2Complete::Start() {
    // Turned for the way on, not for the dead end.
    for (const auto& c : listLightBeam)
        if (c.NextLightBeam && c.NextLightBeam != deadEndBeam) {
            FaceBeams(c.PreLightBeam.Get(), c.NextLightBeam.Get());
            break;
        }
}

engine::GameObject* Mirror2Complete::Use(engine::GameObject* itemCaring, engine::Transform*,
                                         engine::Transform*) {
    if (isComplete || !AltarUse::Holds<Mirror2Item>(itemCaring)) return nullptr;
    // Set before CheckComplete, which returns at once without it.
    isComplete = true;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    AltarUse::ConsumeAt(itemCaring, transform());
    CheckComplete();
    AltarUse::SaveGame();
    return nullptr;
}

void Mirror2Complete::CheckComplete() {
    if (!isComplete) return;
    // The model and collider settle in the same state however often this method runs.
    if (modelDisplay) modelDisplay->SetActive(true);
    if (mBoxCollider) mBoxCollider->SetEnabled(false);
    for (const auto& c : listLightBeam) {
        engine::GameObject* next = c.NextLightBeam.Get();
        // A pair whose incoming segment is dark is passed over, so light arriving on one path does
        // not light the way out of another.
        if (!next || !c.PreLightBeam || !c.PreLightBeam->activeInHierarchy()) continue;
        // Read before PassOn, which may light the segment: the help text belongs to the change
        // from dark to lit, not to later calls that find it lit already.
        const bool wasLit = next->activeSelf();
        AltarUse::PassOn(c.PreLightBeam.Get(), next);
        if (!wasLit && next == deadEndBeam.Get() && !deadEndShown_ && !deadEndHelpText.empty()) {
            deadEndShown_ = true;
            WorldUse::ShowHelpText(deadEndHelpText, 3);
        }
    }
    AltarUse::Track(GameConstant::Set_second_mirror);
}

SaveRecord Mirror2Complete::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void Mirror2Complete::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isComplete = r->Get("isComplete", isComplete);
    // Must come before CheckComplete, which could otherwise show the text while relighting the
    // dead end.
    deadEndShown_ = true;  // said already, in the game that was saved
    CheckComplete();
}

void Mirror2Complete::Describe(engine::Fields& f) {
    AltarMirror::Describe(f);
    f.Field("listLightBeam", listLightBeam);
    f.Field("modelDisplay", modelDisplay);
    f.Field("mBoxCollider", mBoxCollider);
    f.Field("isComplete", isComplete);
    f.Field("deadEndBeam", deadEndBeam);
    f.Field("deadEndHelpText", deadEndHelpText);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Mirror2Complete, "Mirror2Complete");
