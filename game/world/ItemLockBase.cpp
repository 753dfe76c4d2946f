/*
 * Keeps whether a lock is still shut across saves, and hides its object once it is open. OnSave
 * writes isLock, OnLoad reads it back under the same key, and OnLoad and Start both deactivate the
 * object when the flag is false.
 */
#include "game/world/ItemLockBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

// A lock named Rope gets the key ItemLockBaseRope, so locks need distinct names to keep separate
// records.
std::string ItemLockBase::GetKey() { return "ItemLockBase" + name(); }

SaveRecord ItemLockBase::OnSave() {
    SaveRecord r;
    r.Set("isLock", isLock);
    return r;
}

void ItemLockBase::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    // Without a saved value, isLock keeps its present setting.
    if (!r || !r->Has("isLock")) return;
    isLock = r->Get<bool>("isLock");
    // Whether the scene has started yet or not, an opened lock is gone.
    if (!isLock) gameObject()->SetActive(false);
}

void ItemLockBase::Start() {
    if (!isLock) gameObject()->SetActive(false);
}

void ItemLockBase::Describe(engine::Fields& f) {
    f.Field("isLock", isLock);
    f.Operation("IsLock", [this] { return IsLock(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ItemLockBase, "ItemLockBase");
