/*
 * Turns intact glass into falling shards when it is used with a hammer, then removes it after a
 * delay. Use checks the tool and reports the quest, Break does the visible work, and a routine
 * hides the object at the end. Loading skips the show and puts the object straight into its final
 * state. isBreaked is the saved fact, while breaking_ covers just the time the shards are falling.
 */
#include "game/world/GlassBreak.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AssignAudio.h"
#include "game/core/GameConstant.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

void GlassBreak::Awake() {
    if (!myCollider) myCollider.Reset(GetComponent<engine::Collider>());
}

void GlassBreak::Start() {
    // What lies behind stays hidden until the glass breaks; a glass already broken shows it.
    if (ObjectSpawn) ObjectSpawn->SetActive(isBreaked);
}

engine::GameObject* GlassBreak::Use(engine::GameObject* itemCaring, engine::Transform*,
                                    engine::Transform* charactorPos) {
    if (isBreaked || breaking_) return itemCaring;
    if (!itemCaring || !itemCaring->GetComponent<HammerItem>()) {
        // The hint is for the player alone, so another acting body that fails here gets no text.
        if (!refusalText.empty() && WorldUse::IsPlayer(charactorPos)) WorldUse::ShowHelpText(refusalText, 3);
        return itemCaring;
    }
    Break();
    WorldUse::MarkUsed(gameObject());
    WorldUse::MarkUsed(itemCaring);
    WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
    return itemCaring;
}

void GlassBreak::Break() {
    // The object's name picks the event: only "glass_break_wc" counts as the bathroom mirror, so
    // renaming that object changes what is reported.
    MyFireBaseTracking::TrackEvent(name() == "glass_break_wc" ? GameConstant::Mirror_Bathroom
                                                              : GameConstant::Mirror_Box_Mandy_Doll);
    if (ObjectSpawn) ObjectSpawn->SetActive(true);
    if (myCollider) myCollider->SetEnabled(false);
    // The pieces are held in place as kinematic bodies until now; clearing the flag lets physics
    // drop them.
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) rb->isKinematic = false;
    if (shatterParticles) shatterParticles->Emit(shatterBurst);
    // The component switches itself off only once the shards are gone, or its routine would stop with it.
    breaking_ = true;
    // Set at once, not when the shards vanish: a save made one second into the two-second fall
    // already records the glass as broken.
    isBreaked = true;
    StartCoroutine(HideShards());
    WorldUse::Play(assignAudio.Get());
}

engine::Routine GlassBreak::HideShards() {
    co_await engine::WaitForSeconds(kShardsTime);
    breaking_ = false;
    SetEnabled(false);
    gameObject()->SetActive(false);
}

void GlassBreak::ApplyBroken() {
    // An unbroken glass is switched back on, but ObjectSpawn is left alone here, as Start hides
    // it.
    gameObject()->SetActive(!isBreaked);
    if (isBreaked && ObjectSpawn) ObjectSpawn->SetActive(true);
}

std::string GlassBreak::GetKey() { return name(); }

SaveRecord GlassBreak::OnSave() {
    SaveRecord r;
    r.Set("isBreaked", isBreaked);
    return r;
}

// A continued game with no record of the glass counts it broken.
void GlassBreak::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    isBreaked = r ? r->Get("isBreaked", true) : true;
    ApplyBroken();
}

void GlassBreak::Describe(engine::Fields& f) {
    f.Field("ObjectSpawn", ObjectSpawn);
    f.Field("spawnPoint", spawnPoint);
    f.Field("itemsPrefab", itemsPrefab);
    f.Field("assignAudio", assignAudio);
    f.Field("myCollider", myCollider);
    f.Field("shatterParticles", shatterParticles);
    f.Field("shatterBurst", shatterBurst);
    f.Field("refusalText", refusalText);
    f.Field("isBreaked", isBreaked);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GlassBreak, "GlassBreak");
