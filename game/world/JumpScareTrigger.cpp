/*
 * Sets off a linked scare the first time a collider tagged Player enters, and remembers that it
 * has played. OnTriggerEnter raises isPlayed, OnSave stores it, and OnLoad restores it and turns
 * the collider off again.
 */
#include "game/world/JumpScareTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/world/JumpScareBase.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

void JumpScareTrigger::Awake() {
    // A collider assigned beforehand is kept; only an empty reference is filled from this object.
    if (!mBoxCollider) mBoxCollider.Reset(GetComponent<engine::BoxCollider>());
}

void JumpScareTrigger::OnTriggerEnter(engine::Collider* other) {
    if (isPlayed || !other || !other->CompareTag("Player")) return;
    if (mBoxCollider) mBoxCollider->SetEnabled(false);
    // Raised before the scare runs, so another entry stops at the first check even if there is no
    // box collider to turn off.
    isPlayed = true;
    engine::Debug::Log("Jump scare: " + name());
    if (jumpScareObj) jumpScareObj->JumpScare();
}

// Two triggers of one name setting off different scares keep separate records.
std::string JumpScareTrigger::GetKey() {
    // A trigger Hall linked to an object Door gives HallDoor; with no link the key is just Hall.
    return name() + (jumpScareObj ? jumpScareObj->gameObject()->name : std::string());
}

SaveRecord JumpScareTrigger::OnSave() {
    SaveRecord r;
    r.Set("isPlayed", isPlayed);
    return r;
}

void JumpScareTrigger::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    // If the record lacks the field, the current value is the fallback.
    isPlayed = r->Get("isPlayed", isPlayed);
    if (isPlayed && mBoxCollider) mBoxCollider->SetEnabled(false);
}

void JumpScareTrigger::Describe(engine::Fields& f) {
    f.Field("mBoxCollider", mBoxCollider);
    f.Field("jumpScareObj", jumpScareObj);
    f.Field("isPlayed", isPlayed);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::JumpScareTrigger, "JumpScareTrigger");
