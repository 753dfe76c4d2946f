/*
 * Guards a shard with a lock that only an item of type UtilityPliers opens. Once isLock is false,
 * Use goes straight to the inherited TakeItem, and the lock state is saved next to the base
 * record.
 */
#include "game/world/puzzles/altar/MirrorNum3PartLock.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

engine::GameObject* MirrorNum3PartLock::Use(engine::GameObject* itemCaring,
                                            engine::Transform* holdItemPosition,
                                            engine::Transform* charactorPos) {
    if (isLock) {
        if (!AltarUse::Holds<UtilityPliers>(itemCaring)) {
            if (!refusalText.empty() && WorldUse::IsPlayer(charactorPos))
                WorldUse::ShowHelpText(refusalText, 2);
            // The held item is handed back unchanged, and the shard stays locked.
            return itemCaring;
        }
        isLock = false;
        isUsed = true;
        MarkUsed(itemCaring);
    }
    // Reached in the same call that opens the lock, so one use with the pliers both frees the
    // shard and goes on to take it.
    return TakeItem(itemCaring, holdItemPosition);
}

SaveRecord MirrorNum3PartLock::OnSave() {
    SaveRecord r = BaseRecord();
    r.Set("isLock", isLock);
    return r;
}

void MirrorNum3PartLock::OnLoad() {
    auto r = MyRecord();
    if (!r) return;
    // The base fields come out of the same record that BaseRecord started in OnSave, so the two
    // must stay paired.
    LoadBase(*r);
    isLock = r->Get("isLock", isLock);
}

void MirrorNum3PartLock::Describe(engine::Fields& f) {
    MirrorNum3Part::Describe(f);
    f.Field("isLock", isLock);
    f.Field("refusalText", refusalText);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::MirrorNum3PartLock, "MirrorNum3PartLock");
