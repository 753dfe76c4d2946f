/*
 * Decides when the seal is solved and turns that into scene changes. A frame calls CheckConditions
 * after taking its right picture; the first time all wired frames are correct, isComplete is set,
 * the opening steps run and the game is saved. After a load, OnLoad brings isComplete back and
 * Start shows the opened state without the fade. Start reads the flag once, so a restored value
 * has to be in place before it runs.
 */
#include "game/world/puzzles/seals/PictureControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/seals/PictureFrame.h"
#include "game/world/puzzles/seals/SealSteps.h"

namespace Assets::Scripts::Seals {

// Frames of another seal do not hold this one shut; an empty frame does.
std::vector<PictureFrame*> PictureControl::Frames() const {
    std::vector<PictureFrame*> out;
    for (PictureFrame* f : engine::FindObjectsOfType<PictureFrame>(false))
        if (f->pictureControl.Get() == this) out.push_back(f);
    return out;
}

void PictureControl::CheckConditions() {
    const auto frames = Frames();
    // With no wired frames the loop below would find nothing wrong, and the seal would open by
    // itself.
    if (frames.empty()) return;
    for (PictureFrame* f : frames)
        if (!f->IsCorrect) return;
    if (isComplete) return;
    // Set before SaveGame, so the flag is already true when the save is asked for, and a later
    // call returns one line above instead of replaying the cutscene.
    isComplete = true;
    PlayMiniCutscene("PlayMiniCutsceneLibraryBlood");
    OpenStone(bloodStoneAnim.Get(), false);
    RemoveBlood(bloodObj.Get(), true);
    if (objSpawn) objSpawn->Spawn();
    SaveGame();
}

void PictureControl::Start() {
    if (!isComplete) return;
    OpenStone(bloodStoneAnim.Get(), true);
    if (bloodObj) bloodObj->SetActive(false);
}

SaveRecord PictureControl::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    engine::GameObject* p = pictureSpawn.Get();
    // Without a pictureSpawn the record holds inactive and zero vectors. OnLoad returns before
    // using them when the reference is empty.
    r.Set("pictureSpawnActive", p ? p->activeSelf() : false);
    r.Set("pictureSpawnPosition", p ? p->transform()->position() : engine::Vector3{});
    r.Set("pictureSpawnEulerAngles", p ? p->transform()->eulerAngles() : engine::Vector3{});
    return r;
}

void PictureControl::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isComplete = r->Get("isComplete", isComplete);
    engine::GameObject* p = pictureSpawn.Get();
    if (!p) return;
    // The current state is the fallback for each value, so an entry absent from the record leaves
    // the object as the scene placed it.
    p->SetActive(r->Get("pictureSpawnActive", p->activeSelf()));
    p->transform()->SetPosition(r->Get("pictureSpawnPosition", p->transform()->position()));
    p->transform()->SetEulerAngles(r->Get("pictureSpawnEulerAngles", p->transform()->eulerAngles()));
}

void PictureControl::Describe(engine::Fields& f) {
    f.Field("bloodStoneAnim", bloodStoneAnim);
    f.Field("bloodObj", bloodObj);
    f.Field("objSpawn", objSpawn);
    f.Field("pictureSpawn", pictureSpawn);
    f.Field("isComplete", isComplete);
    f.Operation("CheckConditions", [this] { CheckConditions(); });
}

}  // namespace Assets::Scripts::Seals

// The loose picture of the house has the plain name; this is the frames' controller.
WM_REGISTER_COMPONENT(Assets::Scripts::Seals::PictureControl, "PictureControl:frames");
