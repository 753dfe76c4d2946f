/*
 * Collects medals and opens a door once enough are in. Wire finds the medal places, Use counts and
 * shows each medal, and UnLock hides the head and opens the door. The count and the ids are saved;
 * OnLoad shows the medals again and, if the places are filled, calls UnLock after a short delay.
 * Wire has to run before headParts is read, so Awake, Use and OnLoad each call it.
 */
#include "game/world/puzzles/house/GoatHead.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/AssignAudio.h"
#include "game/core/GameConstant.h"
#include "game/player/PlayerController.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/world/DoorController.h"
#include "game/world/IDrop.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

namespace {
constexpr int kMedalsWithSound = 3;
}

// A head built from a template has its medal places as parts "Medal1", "Medal2"...
// of its model, shown only once their medal is set.
void GoatHead::Wire() {
    if (wired_) return;
    wired_ = true;
    // Places assigned through the fields win, and the model is then not searched.
    if (!headParts.empty()) return;
    engine::GameObject* model = gameObject()->FindChild("Model");
    if (!model) return;
    // Numbering starts at 1 and stops at the first gap: with Medal1, Medal2 and Medal4 present,
    // only two places are found.
    for (int id = 1;; ++id) {
        engine::GameObject* part = model->FindChild("Medal" + std::to_string(id));
        if (!part) break;
        part->SetActive(false);
        headParts.emplace_back(part);
    }
}

void GoatHead::Awake() { Wire(); }

engine::GameObject* GoatHead::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // Repeated here in case Use comes before Awake; after the first call wired_ makes it return at
    // once.
    Wire();
    if (GoatHeadPart* medal = itemCaring ? itemCaring->GetComponent<GoatHeadPart>() : nullptr) {
        numOfPart += 1;
        const int id = medal->partID;
        // partID 1 shows headParts[0]. The range test must come before the index, since an id
        // outside it would read past the vector.
        if (id >= 1 && id <= static_cast<int>(headParts.size()) && headParts[id - 1]) headParts[id - 1]->SetActive(true);
        lstPartActive.push_back(id);
        // The list already holds this medal, so the first three sound and a fourth would be
        // silent.
        if (static_cast<int>(lstPartActive.size()) <= kMedalsWithSound && assignAudio) WorldUse::Play(assignAudio.Get());
        WorldUse::MarkUsed(gameObject());
        WorldUse::MarkUsed(itemCaring);
        WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
        medal->Drop(transform());
        itemCaring->SetActive(false);
    }
    // Outside the medal branch, so a use with empty hands also opens the door once the count is at
    // 3.
    if (numOfPart >= kPartsToUnlock) UnLock();
    return itemCaring;
}

// The door is unlocked and opened once. A door already unlocked (a continued game, or
// a head shown again after one) is left as it stands: using it again would close it.
void GoatHead::UnLock() {
    // Comes before the door test, so a finished head disappears even when its door is missing or
    // already unlocked.
    gameObject()->SetActive(false);
    if (!doorToUnLock || doorToUnLock->doorStatus != DoorController::DoorState::Lock) return;
    doorToUnLock->UnlockDoor();
    // Needs UnlockDoor first, and passes no item because the lock is already off.
    doorToUnLock->Use(nullptr, nullptr, transform());
    // Reached only when this call unlocked the door, so a continued game with an open door is not
    // tracked again.
    MyFireBaseTracking::TrackEvent(GameConstant::DoorStoneOpen);
}

std::string GoatHead::GetKey() { return name(); }

SaveRecord GoatHead::OnSave() {
    SaveRecord r;
    r.Set("numOfPart", numOfPart);
    r.Set("ListPartActive", lstPartActive);
    return r;
}

void GoatHead::OnLoad() {
    Wire();
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    numOfPart = r->Get("numOfPart", numOfPart);
    lstPartActive = r->Get("ListPartActive", lstPartActive);
    for (int id : lstPartActive)
        if (id >= 1 && id <= static_cast<int>(headParts.size()) && headParts[id - 1]) headParts[id - 1]->SetActive(true);
    // An empty headParts is excluded because any count, even 0, would satisfy the comparison.
    if (!headParts.empty() && numOfPart >= static_cast<int>(headParts.size())) Invoke("UnLock", kUnlockDelayOnLoad);
}

void GoatHead::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Field("numOfPart", numOfPart);
    f.Field("headParts", headParts);
    f.Field("doorToUnLock", doorToUnLock);
    f.Field("lstPartActive", lstPartActive);
    f.Operation("UnLock", [this] { UnLock(); });
    f.Operation("Use", [this] {
        PlayerController* p = PlayerController::Instance();
        Use(p ? p->itemCaring.Get() : nullptr, p ? p->holdItemPoint.Get() : nullptr, p ? p->transform() : nullptr);
    });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GoatHead, "GoatHead");
