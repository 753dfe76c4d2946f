/*
 * Runs a statue through two stages: an axe takes the head off, then a maiden sculpture completes
 * it. Use picks the stage from isHasHeadStatue and isComplete, which are also what is saved and
 * loaded. Completing it uses up the held item, reports the quest and asks the end-game condition
 * to check again.
 */
#include "game/world/puzzles/altar/BaphometBody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"
#include "game/world/puzzles/altar/BaphometSculptureItem.h"
#include "game/world/puzzles/altar/EndGameCondition.h"

namespace Assets::Scripts {

// The head is on the statue when the scene is made, before any load.
void BaphometBody::Awake() { isHasHeadStatue = true; }

// A head still on the body sits on its neck.
void BaphometBody::Start() {
    // Only a head that is still locked in place is moved; one already freed keeps its own
    // position.
    if (!isHasHeadStatue || !baphometSculpture || !baphometSculpture->isLock) return;
    if (engine::Transform* neck = AltarUse::FindDeep(transform(), "HeadPoint"))
        baphometSculpture->transform()->SetPosition(neck->position());
}

engine::GameObject* BaphometBody::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                      engine::Transform*) {
    if (!itemCaring) return nullptr;
    // While the head is on, only an axe has an effect. This branch always returns, so one use
    // cannot both behead and complete the statue.
    if (isHasHeadStatue) {
        if (!AltarUse::Holds<AxeItem>(itemCaring)) return nullptr;
        // The head gets the same axe and does its own part of the work; the body only records that
        // it is gone.
        if (baphometSculpture) baphometSculpture->Use(itemCaring, holdItemPosition, nullptr);
        isHasHeadStatue = false;
        WorldUse::MarkUsed(gameObject());
        WorldUse::MarkUsed(itemCaring);
        return nullptr;
    }
    // A finished statue refuses further sculptures, so the item is consumed and the quest reported
    // once.
    if (isComplete || !AltarUse::Holds<MaidenSculpture>(itemCaring)) return nullptr;
    // The statue shows its own copy of the sculpture, while the carried one is dropped and hidden
    // below.
    if (maidenSculpture) maidenSculpture->SetActive(true);
    if (PlayerController* p = PlayerController::Instance()) p->DropItem();
    itemCaring->SetActive(false);
    isComplete = true;
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    // Both objects are marked as used before the hint manager checks the quest, whose id comes
    // from the item and not the statue.
    WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    // This comes last, when isComplete is already true for a condition that asks this body.
    if (endGameCondition) endGameCondition->CheckCondition();
    return nullptr;
}

std::string BaphometBody::GetKey() { return name(); }

SaveRecord BaphometBody::OnSave() {
    SaveRecord r;
    r.Set("isHasHeadStatue", isHasHeadStatue);
    r.Set("isComplete", isComplete);
    return r;
}

void BaphometBody::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isHasHeadStatue = r->Get("isHasHeadStatue", isHasHeadStatue);
    isComplete = r->Get("isComplete", isComplete);
    // The displayed sculpture is not saved itself, so it is switched on again from the flag.
    if (isComplete && maidenSculpture) maidenSculpture->SetActive(true);
}

void BaphometBody::Describe(engine::Fields& f) {
    f.Field("baphometSculpture", baphometSculpture);
    f.Field("endGameCondition", endGameCondition);
    f.Field("maidenSculpture", maidenSculpture);
    f.Field("isHasHeadStatue", isHasHeadStatue);
    f.Field("isComplete", isComplete);
    f.Operation("IsComplete", [this] { return IsComplete(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BaphometBody, "BaphometBody");
