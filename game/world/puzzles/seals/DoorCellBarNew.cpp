#include "game/world/puzzles/seals/DoorCellBarNew.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/BodyStatue.h"
#include "game/world/puzzles/seals/SealSteps.h"
#include "game/world/puzzles/seals/StatueOwnedMapping.h"

namespace Assets::Scripts::Seals {

// The statues wired to these bars and active in the scene: a statue still empty counts
// (and holds the seal shut); statues of another set of scales do not.
std::vector<BodyStatue*> DoorCellBarNew::Statues() const {
    std::vector<BodyStatue*> out;
    for (BodyStatue* s : engine::FindObjectsOfType<BodyStatue>(false))
        if (s->doorCellBarNew.Get() == this) out.push_back(s);
    return out;
}

void DoorCellBarNew::CheckConditions() {
    const auto statues = Statues();
    for (BodyStatue* s : statues)
        if (!s->IsCorrect) return;
    if (statues.empty()) return;
    if (!isComplete) {
        isComplete = true;
        PlayMiniCutscene("PlayMiniCutScenePaimonblood");
        RemoveBlood(bloodObj.Get(), true);
        RemoveBlood(gameObject(), true);
        SaveGame();
    }
    FixWeights();
}

// Once open, no weight can be taken back: the shown models lose their colliders.
void DoorCellBarNew::FixWeights() const {
    for (BodyStatue* s : Statues())
        for (auto& m : s->listDataRequiredMapping)
            if (engine::GameObject* d = m.itemDisplay.Get(); d && d->activeInHierarchy())
                if (auto* owned = d->GetComponent<StatueOwnedMapping>()) owned->DisableAfterCorrect();
}

SaveRecord DoorCellBarNew::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void DoorCellBarNew::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isComplete = r->Get("isComplete", isComplete);
    if (!isComplete) return;
    if (bloodObj) bloodObj->SetActive(false);
    gameObject()->SetActive(false);
}

void DoorCellBarNew::Describe(engine::Fields& f) {
    f.Field("bloodObj", bloodObj);
    f.Field("isComplete", isComplete);
    f.Operation("CheckConditions", [this] { CheckConditions(); });
    f.Operation("UpdateItemHeight", [this](float h) { UpdateItemHeight(h); });
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts::Seals

WM_REGISTER_COMPONENT(Assets::Scripts::Seals::DoorCellBarNew, "DoorCellBarNew");
