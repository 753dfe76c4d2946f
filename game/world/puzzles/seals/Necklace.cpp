/*
 * Fills numbered settings with stones and opens the seal when the count reaches the number of
 * settings. Use checks the stone's partID, shows the matching part, records the id, sets the stone
 * down, then tests IsComplete. Loading rebuilds the shown parts from the saved ids and, if
 * complete, applies the open state without the cutscene.
 */
#include "game/world/puzzles/seals/Necklace.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/audio/AssignAudio.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/ui/ItemName.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

namespace {
constexpr size_t kStonesWithSound = 4;
}

engine::GameObject* Necklace::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (!itemCaring) return itemCaring;
    if (auto* stone = itemCaring->GetComponent<RubyStone>()) {
        const int id = stone->partID;
        // A stone with no setting of its number, or one already set, stays in the hand.
        if (id < 1 || id > static_cast<int>(stonePart.size()) ||
            std::find(lstPartActive.begin(), lstPartActive.end(), id) != lstPartActive.end()) {
            engine::Debug::LogError("Necklace " + name() + ": no free setting for stone " + itemCaring->name +
                                    " (part " + std::to_string(id) + ")");
            return itemCaring;
        }
        // IsComplete reads this count while the duplicate test reads lstPartActive, so both must
        // grow together, once per stone.
        ++numOfPart;
        // Part numbers start at 1 and the vector at 0: stone 3 shows stonePart[2].
        if (engine::GameObject* part = stonePart[id - 1].Get()) part->SetActive(true);
        lstPartActive.push_back(id);
        // The size already includes this stone, so the first four play the sound and a fifth would
        // be silent.
        if (lstPartActive.size() <= kStonesWithSound) WorldUse::Play(assignAudio.Get());
        WorldUse::MarkUsed(gameObject());
        WorldUse::MarkUsed(itemCaring);
        // A stone without ItemNameObj gives an empty key, and the event is then named just "use_".
        const std::string key = stone->ItemNameObj ? stone->ItemNameObj->ItemNameKey() : std::string();
        PlayerSetsDown(itemCaring);
        MyFireBaseTracking::TrackEvent("use_" + key);
    }
    if (IsComplete()) {
        WorldUse::MarkUsed(gameObject());
        PlayMiniCutscene("PlayMiniCutsceneValakBlood");
        Open(false);
        RemoveBlood(bloodObj.Get(), true);
        SaveGame();
    }
    return itemCaring;
}

// Shared by play and loading: settle is false when the last stone goes in and true when a finished
// necklace is restored. Turning the collider off belongs to both cases.
void Necklace::Open(bool settle) {
    for (auto& a : lstAnimators) OpenStone(a.Get(), settle);
    if (mBoxCollider) mBoxCollider->SetEnabled(false);
}

SaveRecord Necklace::OnSave() {
    SaveRecord r;
    r.Set("numOfPart", numOfPart);
    r.Set("ListPartActive", lstPartActive);
    return r;
}

void Necklace::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    numOfPart = r->Get("numOfPart", numOfPart);
    lstPartActive = r->Get("ListPartActive", lstPartActive);
    // Saved ids are checked against the present settings before indexing; one outside the range
    // shows nothing.
    for (int id : lstPartActive)
        if (id >= 1 && id <= static_cast<int>(stonePart.size()))
            if (engine::GameObject* part = stonePart[id - 1].Get()) part->SetActive(true);
    if (!IsComplete()) return;
    Open(true);
    if (bloodObj) bloodObj->SetActive(false);
}

void Necklace::Describe(engine::Fields& f) {
    f.Field("assignAudio", assignAudio);
    f.Field("stonePart", stonePart);
    f.Field("lstAnimators", lstAnimators);
    f.Field("bloodObj", bloodObj);
    f.Field("mBoxCollider", mBoxCollider);
    f.Field("numOfPart", numOfPart);
    f.Field("lstPartActive", lstPartActive);
    f.Operation("UseWith", [this](std::string item) { PlayerUses(gameObject(), item); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::Necklace, "Necklace");
