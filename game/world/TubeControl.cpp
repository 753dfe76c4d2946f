/*
 * Flips a valve between open and shut on each use, mirrors the state in an animator and keeps it
 * in the save record under the object's name.
 */
#include "game/world/TubeControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* TubeControl::Use(engine::GameObject*, engine::Transform*, engine::Transform*) {
    isOpen = !isOpen;
    if (mAnim) mAnim->SetBool("IsOpen", isOpen);
    return nullptr;
}

std::string TubeControl::GetKey() { return name(); }

SaveRecord TubeControl::OnSave() {
    SaveRecord r;
    r.Set("isOpen", isOpen);
    return r;
}

void TubeControl::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    // The current value is the fallback, so a record without this entry changes nothing.
    isOpen = r->Get("isOpen", isOpen);
    if (!mAnim) return;
    mAnim->SetBool("IsOpen", isOpen);
    // Only an open valve needs its pose settled, so that loading does not replay the turn.
    if (isOpen) WorldUse::SettleOpen(mAnim.Get());
}

void TubeControl::Describe(engine::Fields& f) {
    f.Field("mAnim", mAnim);
    f.Field("isOpen", isOpen);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::TubeControl, "TubeControl");
