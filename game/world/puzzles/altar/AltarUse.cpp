/*
 * Collects the steps altar pieces share when an item is used up, a beam segment is lit or the game
 * is saved, each tolerating a missing object or manager.
 */
#include "game/world/puzzles/altar/AltarUse.h"

#include "engine/core/Transform.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/world/IDrop.h"

namespace Assets::Scripts::AltarUse {

void ConsumeAt(engine::GameObject* item, engine::Transform* at) {
    if (!item) return;
    // The drop comes before the item is switched off, so it is still active while it leaves the
    // hand.
    if (IDrop* d = item->GetComponent<IDrop>()) d->Drop(at);
    item->SetActive(false);
}

void ConsumeByPlayer(engine::GameObject* item) {
    if (PlayerController* p = PlayerController::Instance()) p->DropItem();
    if (item) item->SetActive(false);
}

void PassOn(engine::GameObject* pre, engine::GameObject* next) {
    // The incoming segment must be lit with all its parents, while the next is judged by its own
    // switch alone.
    if (pre && next && pre->activeInHierarchy() && !next->activeSelf()) next->SetActive(true);
}

void SaveGame() {
    if (SaveLoadGameHandle* h = SaveLoadGameHandle::Instance()) h->SaveGame();
}

void Track(const std::string& event) { MyFireBaseTracking::TrackEvent(event); }

engine::Transform* FindDeep(engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (size_t i = 0; i < root->childCount(); ++i) {
        engine::Transform* c = root->GetChild(i);
        if (c->gameObject()->name == name) return c;
        // Each child's whole branch is searched before its next sibling, so with duplicate names
        // the first in that order wins. The root itself is not tested.
        if (engine::Transform* d = FindDeep(c, name)) return d;
    }
    return nullptr;
}

}  // namespace Assets::Scripts::AltarUse
