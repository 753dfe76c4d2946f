/*
 * Adds a one-time opening step to an item that can be carried. While isLock holds, Use opens the
 * stone, plays the cutscene, removes the blood and saves; locked or not, it ends in TakeItem. The
 * lock is saved on top of the base item record, and loading an unlocked hand restores the opened
 * scene.
 */
#include "game/world/puzzles/seals/DemonHand.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

engine::GameObject* DemonHand::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                   engine::Transform*) {
    if (isLock) {
        // Cleared first, so later takes skip the sequence and a record taken by the save holds the
        // unlocked state.
        isLock = false;
        OpenStone(stoneBloodAnim.Get(), false);
        PlayMiniCutscene("PlayMiniCutsceneDungeonBlood");
        RemoveBlood(bloodObj.Get(), true);
        SaveGame();
    }
    return TakeItem(itemCaring, holdItemPosition);
}

SaveRecord DemonHand::OnSave() {
    SaveRecord r = BaseRecord();
    r.Set("isLock", isLock);
    return r;
}

void DemonHand::OnLoad() {
    auto r = MyRecord();
    if (!r) return;
    // The base item state is restored even when the hand is still locked.
    LoadBase(*r);
    isLock = r->Get("isLock", isLock);
    if (isLock) return;
    OpenStone(stoneBloodAnim.Get(), true);
    if (bloodObj) bloodObj->SetActive(false);
}

void DemonHand::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("isLock", isLock);
    f.Field("stoneBloodAnim", stoneBloodAnim);
    f.Field("bloodObj", bloodObj);
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::DemonHand, "DemonHand");
