/*
 * Completes a mirror with a single item: Use accepts a Mirror5Item once, and CheckComplete then
 * shows the model and passes the beam on. OnLoad restores isComplete and calls the same
 * CheckComplete, so the lasting effects belong there and not in Use.
 */
#include "game/world/puzzles/altar/Mirror5Complete.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstant.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

void Mirror5Complete::Awake() {
    AltarMirror::Awake();
    // A collider already assigned through the fields is kept; the lookup only fills an empty
    // reference.
    if (!mBoxCollider) mBoxCollider.Reset(GetComponent<engine::BoxCollider>());
}

void Mirror5Complete::Start() { FaceBeams(lightBeamPre.Get(), lightBeamNext.Get()); }

engine::GameObject* Mirror5Complete::Use(engine::GameObject* itemCaring, engine::Transform*,
                                         engine::Transform*) {
    if (isComplete || !AltarUse::Holds<Mirror5Item>(itemCaring)) return nullptr;
    // CheckComplete does nothing until this is true, so it must be set before that call.
    isComplete = true;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    AltarUse::ConsumeAt(itemCaring, transform());
    CheckComplete();
    AltarUse::SaveGame();
    return nullptr;
}

void Mirror5Complete::CheckComplete() {
    if (!isComplete) return;
    if (modelDisplay) modelDisplay->SetActive(true);
    // Switched off here and not in Use, because a mirror restored by OnLoad needs its collider off
    // as well.
    if (mBoxCollider) mBoxCollider->SetEnabled(false);
    AltarUse::PassOn(lightBeamPre.Get(), lightBeamNext.Get());
    AltarUse::Track(GameConstant::Set_five_mirror);
}

SaveRecord Mirror5Complete::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void Mirror5Complete::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isComplete = r->Get("isComplete", isComplete);
    CheckComplete();
}

void Mirror5Complete::Describe(engine::Fields& f) {
    AltarMirror::Describe(f);
    f.Field("lightBeamPre", lightBeamPre);
    f.Field("mBoxCollider", mBoxCollider);
    f.Field("lightBeamNext", lightBeamNext);
    f.Field("modelDisplay", modelDisplay);
    f.Field("isComplete", isComplete);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Mirror5Complete, "Mirror5Complete");
