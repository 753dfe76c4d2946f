/*
 * Moves an item to a slot drawn by the game manager when its scene starts, unless the stored
 * continue flag is set. The same draw can be run by name through the LoadMode operation.
 */
#include "game/core/ItemLoad.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"

namespace Assets::Scripts {

void ItemLoad::Start() {
    // A continued game keeps the saved positions.
    if (Prefs::GetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0) == 0) LoadMode();
}

void ItemLoad::LoadMode() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Only the position is taken over, so the item keeps its own rotation.
    if (engine::Transform* slot = gm->GetSlotItemRamdom(modeLoadLevel)) transform()->SetPosition(slot->position());
}

void ItemLoad::Describe(engine::Fields& f) {
    f.Field("modeLoadLevel", modeLoadLevel);
    f.Operation("LoadMode", [this] { LoadMode(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ItemLoad, "ItemLoad");
