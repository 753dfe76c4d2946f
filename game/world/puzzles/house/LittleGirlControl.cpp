/*
 * Makes a character follow the player over the navigation mesh. Awake collects the components and
 * configures the agent, Start finds the player, and Update sends the agent after the player, turns
 * the body and sets the walking animation. The agent moves her while this code alone handles the
 * turning.
 */
#include "game/world/puzzles/house/LittleGirlControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts {

using engine::Vector3;

void LittleGirlControl::Awake() {
    if (!agent) agent.Reset(GetComponent<engine::NavMeshAgent>());
    if (!characterController) characterController.Reset(GetComponent<engine::CharacterController>());
    if (!anim) anim.Reset(GetComponentInChildren<engine::Animator>(true));
    if (agent) {
        // A negative value means the agent keeps its own setting, so 0 remains usable as a real
        // speed or distance.
        if (agentSpeed >= 0) agent->speed = agentSpeed;
        if (stoppingDistance >= 0) agent->stoppingDistance = stoppingDistance;
        // She turns herself, toward where the agent steers.
        agent->updateRotation = false;
    }
}

void LittleGirlControl::Start() {
    if (auto* pc = engine::FindObjectOfType<PlayerController>()) player.Reset(pc->transform());
}

void LittleGirlControl::Update() {
    // Without an agent or a player she is left as she is; the player is looked up only once, in
    // Start.
    if (!agent || !player) return;
    agent->SetDestination(player->position());
    // The steering target is the next corner of the path, so she faces the way she walks and not
    // the player behind a wall.
    Vector3 toward = agent->steeringTarget() - transform()->position();
    // Height is dropped so that a target on stairs does not tilt her.
    toward.y = 0;
    // Squared length: 1e-6 means a distance of 0.001. Closer than that there is no usable
    // direction for LookRotation, so she keeps her facing.
    if (toward.sqrMagnitude() > 1e-6f) {
        const engine::Quaternion look = engine::Quaternion::LookRotation(toward);
        // Turns by a share of the remaining angle: if deltaTime * kTurnRate is 0.1, a 90 degree
        // turn starts with 9 degrees and eases out.
        transform()->SetRotation(engine::Quaternion::Slerp(transform()->rotation(), look, engine::Time::deltaTime * kTurnRate));
    }
    if (anim) anim->SetBool("isMoving", agent->velocity().magnitude() > 0);
}

void LittleGirlControl::Describe(engine::Fields& f) {
    f.Field("agent", agent);
    f.Field("characterController", characterController);
    f.Field("anim", anim);
    f.Field("player", player);
    f.Field("agentSpeed", agentSpeed);
    f.Field("stoppingDistance", stoppingDistance);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LittleGirlControl, "LittleGirlControl");
