/*
 * Small steps the seals call when an item is set down or a seal opens, written so that an absent
 * optional object makes the step do nothing. PlayerUses is the exception: it drives the player as
 * a scripted action and throws when that cannot work.
 */
#include "game/world/puzzles/seals/SealSteps.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/SceneLookup.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/world/IDrop.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/SealFade.h"

namespace Assets::Scripts::Seals {

void PlayMiniCutscene(const char* operation) {
    SceneLookup::Call(SceneLookup::FindByTypeName("CutSceneManager"), operation);
}

void SaveGame() {
    if (SaveLoadGameHandle* save = SaveLoadGameHandle::Instance()) save->SaveGame();
}

void OpenStone(engine::Animator* anim, bool settle) {
    if (!anim) return;
    anim->SetBool("IsOpen", true);
    // Used when the seal was already open before the scene started, so the opening is not played
    // again.
    if (settle) WorldUse::SettleOpen(anim);
}

void SetDown(engine::GameObject* item, engine::Transform* at) {
    if (!item) return;
    if (IDrop* d = item->GetComponent<IDrop>()) d->Drop(at);
    item->SetActive(false);
}

void PlayerSetsDown(engine::GameObject* item) {
    if (!item) return;
    // What the player holds is dropped through the player; an item not in hand is dropped through
    // its own IDrop. Either way it ends switched off.
    if (PlayerController* player = PlayerController::Instance(); player && player->ItemCaring() == item)
        player->DropItem();
    else if (IDrop* d = item->GetComponent<IDrop>())
        d->Drop(nullptr);
    item->SetActive(false);
}

void RemoveBlood(engine::GameObject* blood, bool fade) {
    if (!blood) return;
    SealFade* f = blood->GetComponent<SealFade>();
    // The fade needs frames to run in, so it is started only on an object active in the hierarchy;
    // otherwise the blood is switched off at once.
    if (fade && f && blood->activeInHierarchy())
        f->FadeOut();
    else
        blood->SetActive(false);
}

void PlayerUses(engine::GameObject* target, const std::string& itemPath) {
    PlayerController* player = PlayerController::Instance();
    if (!player) throw std::runtime_error("the scene has no player");
    if (!itemPath.empty()) {
        engine::GameObject* item = engine::GameObject::Find(itemPath);
        if (!item) throw std::runtime_error("no object '" + itemPath + "'");
        // PickUpItem takes no argument: the target has to be in interactingObject first. The same
        // holds for UseItem below.
        player->interactingObject.Reset(item);
        player->PickUpItem();
        // The hand is compared afterwards, so a refused pick-up throws here instead of using the
        // target with the wrong item.
        if (player->ItemCaring() != item)
            throw std::runtime_error("the player could not take '" + itemPath + "'");
    }
    player->interactingObject.Reset(target);
    player->UseItem();
}

const std::string& NameOf(engine::GameObject* item) {
    // Static, so the reference returned for a null item stays valid after the call.
    static const std::string none;
    return item ? item->name : none;
}

}  // namespace Assets::Scripts::Seals
