/*
 * Implements items that cannot be taken until the right tool is in hand. RabitDollItem holds the
 * shared flow: Use asks the virtual IsKey, then either refuses or frees the item and takes it.
 * SnowGlobeItem reuses that flow with another tool, but saves and loads a record of its own.
 */
#include "game/world/LockedItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/world/ItemKinds.h"

namespace Assets::Scripts {

bool RabitDollItem::IsKey(engine::GameObject* itemInHand) const {
    // The tool is known by its component, not by its object name. An empty hand does not count as
    // a key.
    return itemInHand && itemInHand->GetComponent<StickItem>();
}
bool SnowGlobeItem::IsKey(engine::GameObject* itemInHand) const {
    return itemInHand && itemInHand->GetComponent<WrenchItem>();
}
const char* RabitDollItem::FirstTakeEvent() const { return GameConstant::Rabit_Doll_Item.c_str(); }
const char* SnowGlobeItem::FirstTakeEvent() const { return GameConstant::Snow_Globe_Item.c_str(); }

engine::GameObject* RabitDollItem::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                       engine::Transform*) {
    // The tool matters only while isLock holds; once freed, the item can be taken whatever is in
    // hand.
    if (isLock && !IsKey(itemCaring)) {
        // Players tried it with bare hands and saw nothing happen: say why.
        if (holdItemPosition)
            if (GameManager* gm = GameManager::Instance()) gm->ShowHelpTextProcess(HeldFastMessage(), 2);
        // Returning the same object leaves the hand as it was.
        return itemCaring;
    }
    isLock = false;
    isUsed = true;
    MarkUsed(itemCaring);
    return TakeItem(itemCaring, holdItemPosition);
}

SaveRecord RabitDollItem::OnSave() {
    // isLock is added on top of the base record, and OnLoad mirrors this by calling LoadBase
    // before reading it.
    SaveRecord r = BaseRecord();
    r.Set("isLock", isLock);
    return r;
}

void RabitDollItem::OnLoad() {
    auto r = MyRecord();
    if (!r) return;
    LoadBase(*r);
    // A record without isLock leaves the present value.
    isLock = r->Get("isLock", isLock);
}

void RabitDollItem::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("isLock", isLock);
}

// The globe keeps only where it is, whether it is free and whether it is still there.
SaveRecord SnowGlobeItem::OnSave() {
    SaveRecord r;
    r.Set("position", transform()->position());
    r.Set("isLock", isLock);
    r.Set("IsEnable", gameObject()->activeSelf());
    return r;
}

void SnowGlobeItem::OnLoad() {
    auto r = MyRecord();
    if (!r) return;
    // Init runs before the saved values are applied, so it cannot overwrite them afterwards.
    if (!isInit) Init();
    isLock = r->Get("isLock", isLock);
    gameObject()->SetActive(r->Get("IsEnable", gameObject()->activeSelf()));
    // The current position is the fallback, so a record without one leaves the globe where it is.
    transform()->SetPosition(r->Get<engine::Vector3>("position", transform()->position()));
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::RabitDollItem, "RabitDollItem");
WM_REGISTER_COMPONENT(Assets::Scripts::SnowGlobeItem, "SnowGlobeItem");
