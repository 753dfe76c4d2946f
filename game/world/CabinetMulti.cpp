/*
 * Steps through a row of animated drawers, one per use. The number of the open drawer is the
 * shared state: the cycle advances it, saving stores it, and loading checks it before setting that
 * drawer open.
 */
#include "game/world/CabinetMulti.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AssignAudio.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

// Turns the 1-based drawer number into a list index. Zero or a number past the end gives null, so
// callers must test the result.
engine::Animator* CabinetMulti::Drawer(int number) const {
    if (number < 1 || number > static_cast<int>(drawersList.size())) return nullptr;
    return drawersList[static_cast<size_t>(number - 1)].Get();
}

engine::GameObject* CabinetMulti::Use(engine::GameObject* itemCaring, engine::Transform*,
                                      engine::Transform*) {
    DrawerCycle();
    return itemCaring;
}

void CabinetMulti::DrawerCycle() {
    if (drawersList.empty()) {
        engine::Debug::LogError("drawersList is null or not assign any drawers");
        return;
    }
    if (drawersActive > 0) {
        if (engine::Animator* d = Drawer(drawersActive)) d->SetTrigger("OpenClose");
        WorldUse::Play(assignAudio.Get());
    }
    // Wraps after the last drawer. With three drawers and number 3, the trigger above goes to
    // drawer 3, the number drops to 0, drawer 1 is triggered and the number ends at 1.
    if (drawersActive >= static_cast<int>(drawersList.size())) drawersActive = 0;
    if (engine::Animator* d = Drawer(drawersActive + 1)) d->SetTrigger("OpenClose");
    drawersActive += 1;
}

std::string CabinetMulti::GetKey() { return name(); }

SaveRecord CabinetMulti::OnSave() {
    SaveRecord r;
    r.Set("drawersActive", drawersActive);
    return r;
}

void CabinetMulti::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    drawersActive = r->Get("drawersActive", drawersActive);
    // The list may be shorter than when the record was saved, so a number outside it falls back to
    // 0, meaning none open.
    if (drawersActive > static_cast<int>(drawersList.size()) || drawersActive < 0) drawersActive = 0;
    if (drawersActive > 0) WorldUse::SettleOpen(Drawer(drawersActive));
}

void CabinetMulti::Describe(engine::Fields& f) {
    f.Field("drawersList", drawersList);
    f.Field("assignAudio", assignAudio);
    f.Field("drawersActive", drawersActive);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::CabinetMulti, "CabinetMulti");
