/*
 * Slides an unlocked door towards its open z position, a little each frame through Step, or in one
 * move through SnapToRest.
 */
#include "game/world/StoneDoor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Assets::Scripts {

void StoneDoor::Update() { Step(engine::Time::deltaTime); }

void StoneDoor::Step(float dt) {
    if (doorStatus != DoorState::Unlock) return;
    engine::Transform* t = transform();
    // Once it moves it no longer offers a use button.
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->tag = "Untagged";
    engine::Vector3 p = t->localPosition();
    if (p.z == targetOpen) return;
    // Each step covers a share of the distance left, so the door slows as it arrives: from 0
    // towards 2 with a share of 0.1 it reaches 0.2, then 0.38.
    p.z = engine::Mathf::Lerp(p.z, targetOpen, dt * speedStoneDoor);
    t->SetLocalPosition(p);
}

void StoneDoor::SnapToRest() {
    isTargetAngleReached = true;
    // A door that is not unlocked keeps its position and its child's tag; only the flag above
    // changes.
    if (doorStatus != DoorState::Unlock) return;
    engine::Transform* t = transform();
    engine::Vector3 p = t->localPosition();
    p.z = targetOpen;
    t->SetLocalPosition(p);
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->tag = "Untagged";
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::StoneDoor, "StoneDoor");
