/*
 * Lets a StickItem bring down the doll, once. Use moves the doll to the stick, drops the reference
 * and closes the quest tied to the stick; any other use shows a help text while the doll is still
 * there. The held item is returned in both cases.
 */
#include "game/world/puzzles/house/BuckControl.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* BuckControl::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (itemCaring && itemCaring->GetComponent<StickItem>() && !isDisable) {
        if (doll) doll->transform()->SetPosition(itemCaring->transform()->position());
        // Clears only the reference, after the move that needs it. The empty reference is also
        // what silences the help text below from now on.
        doll.Reset();
        isDisable = true;
        WorldUse::MarkUsed(gameObject());
        WorldUse::MarkUsed(itemCaring);
        // The quest id comes from the stick and not from this object.
        WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
        return itemCaring;
    }
    if (doll) WorldUse::ShowHelpText("InteractiveRabbit", timeShowHelpText);
    return itemCaring;
}

void BuckControl::Describe(engine::Fields& f) {
    f.Field("doll", doll);
    f.Field("helpText", helpText);
    f.Field("timeShowHelpText", timeShowHelpText);
    f.Field("isDisable", isDisable);
    f.Operation("Use", [this] {
        PlayerController* p = PlayerController::Instance();
        Use(p ? p->itemCaring.Get() : nullptr, p ? p->holdItemPoint.Get() : nullptr, p ? p->transform() : nullptr);
    });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BuckControl, "BuckControl");
