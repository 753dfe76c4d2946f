/*
 * Rebuilds a mirror from numbered shards. Use accepts a shard only if its partID has a free place,
 * then shows that place, counts the shard and lets CheckComplete compare the count with the number
 * of places. The count and the list of ids are saved together, and OnLoad replays them to show the
 * same shards and reach the same result.
 */
#include "game/world/puzzles/altar/MirrorNum3.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/audio/AssignAudio.h"
#include "game/core/GameConstant.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"

namespace Assets::Scripts {

void MirrorNum3::Start() { FaceBeams(lightBeamPre.Get(), lightBeamNext.Get()); }

engine::GameObject* MirrorNum3::PartFor(int partID) const {
    // Ids start at 1 and the vector at 0: with five places, ids 1 to 5 give indexes 0 to 4, while
    // 0 and 6 give nullptr.
    if (partID < 1 || partID > static_cast<int>(mirrorPart.size())) return nullptr;
    return mirrorPart[static_cast<size_t>(partID - 1)].Get();
}

engine::GameObject* MirrorNum3::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (mirrorComplete) return nullptr;
    auto* shard = AltarUse::Holds<MirrorNum3Part>(itemCaring);
    if (!shard) return nullptr;
    // A shard with no place here, or whose place is filled, is not taken: it would
    // count towards a mirror that then shows a hole.
    const int id = shard->partID;
    // lstPartActive serves as the set of filled places, so a second shard with the same id is
    // turned away here and numOfPart cannot count one place twice.
    if (id < 1 || id > static_cast<int>(mirrorPart.size()) ||
        std::find(lstPartActive.begin(), lstPartActive.end(), id) != lstPartActive.end()) {
        engine::Debug::LogError(name() + ": shard " + itemCaring->name + " has no free place (partID " +
                                std::to_string(id) + ")");
        return nullptr;
    }
    numOfPart += 1;
    if (engine::GameObject* part = PartFor(id)) part->SetActive(true);
    lstPartActive.push_back(id);
    // The size is read after the push, so shards one to kSoundedShards play the sound: with 4, the
    // fourth sounds and a fifth is silent.
    if (lstPartActive.size() <= kSoundedShards && assignAudio) WorldUse::Play(assignAudio.Get());
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    AltarUse::ConsumeByPlayer(itemCaring);
    CheckComplete();
    AltarUse::SaveGame();
    return nullptr;
}

void MirrorNum3::CheckComplete() {
    if (numOfPart < static_cast<int>(mirrorPart.size())) return;
    mirrorComplete = true;
    AltarUse::PassOn(lightBeamPre.Get(), lightBeamNext.Get());
    WorldUse::MarkUsed(gameObject());
    AltarUse::Track(GameConstant::Set_third_mirror);
}

// mirrorComplete is left out of the record because CheckComplete works it out again from numOfPart
// on load.
SaveRecord MirrorNum3::OnSave() {
    SaveRecord r;
    r.Set("numOfPart", numOfPart);
    r.Set("ListPartActive", lstPartActive);
    return r;
}

void MirrorNum3::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    numOfPart = r->Get("numOfPart", numOfPart);
    lstPartActive = r->Get("ListPartActive", lstPartActive);
    for (int id : lstPartActive)
        if (engine::GameObject* part = PartFor(id)) part->SetActive(true);
    CheckComplete();
}

void MirrorNum3::Describe(engine::Fields& f) {
    AltarMirror::Describe(f);
    f.Field("assignAudio", assignAudio);
    f.Field("mirrorPart", mirrorPart);
    f.Field("lightBeamPre", lightBeamPre);
    f.Field("lightBeamNext", lightBeamNext);
    f.Field("mirrorComplete", mirrorComplete);
    f.Field("numOfPart", numOfPart);
    f.Field("lstPartActive", lstPartActive);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::MirrorNum3, "MirrorNum3");
