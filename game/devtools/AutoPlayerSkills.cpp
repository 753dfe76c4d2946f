// Small skills of the bot kept apart from its walking and aiming.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "game/enemies/EnemyBase.h"
#include "game/core/GameManager.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/devtools/AutoPlayer.h"
#include "game/ui/UIManager.h"
#include "game/world/DoorController.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts::DevTools {

using engine::Vector2;
using engine::Vector3;

// Standing over a thing the view cannot tilt far enough to see (a stone on a low stand right
// at the feet): a step back, as a player would.
bool AutoPlayer::StepBackToSee(engine::GameObject* target) {
    PlayerController* p = PlayerController::Instance();
    if (!p || !p->cameraMain || !target) return false;
    const Vector3 eye = p->cameraMain->position();
    const Vector3 pt = AimPoint(target, aimVariant_);
    Vector3 away(eye.x - pt.x, 0, eye.z - pt.z);
    const float flat = away.magnitude();
    const float pitch = std::atan2(pt.y - eye.y, std::max(flat, 1e-3f)) * engine::Mathf::Rad2Deg;
    if (pitch > p->minRotateCamera + 5.0f && pitch < p->maxRotateCamera - 5.0f) return false;
    if (flat > 1.5f) return false;  // far enough: nothing a step would change
    away = flat > 1e-3f ? away * (1.0f / flat) : p->transform()->forward() * -1.0f;
    const Vector3 fwd = p->transform()->forward(), right = p->transform()->right();
    engine::Input::SetJoystick(
        Vector2(away.x * right.x + away.z * right.z, away.x * fwd.x + away.z * fwd.z) * 0.6f);
    trying_ = "step back to see " + target->name;
    return true;
}

// A door the step would open that stands open already (opened on the way, after a catch):
// there is nothing left to do, and its leaf no longer stops the look ray.
bool AutoPlayer::AlreadyOpen(engine::GameObject* door) const {
    auto* d = door ? door->GetComponent<DoorController>() : nullptr;
    return d && d->isDoorOpen;
}

// A trigger that switched its volume off has gone off (a scare plays once).
bool AutoPlayer::WentOff(engine::GameObject* trigger) const {
    bool any = false;
    for (engine::Collider* c : trigger->GetComponents<engine::Collider>()) {
        if (!c->isTrigger) return false;
        if (c->enabled()) return false;
        any = true;
    }
    return any;
}

// A shut door right ahead that the look ray does not take (slammed by a scare, out of reach for
// a while): a player waits at it rather than giving the way up. Not for ever: the step's own
// time limit still holds.
bool AutoPlayer::HeldByShutDoor(const Vector3& dir) {
    PlayerController* p = PlayerController::Instance();
    if (!p) return false;
    engine::RaycastHit h;
    if (!engine::Physics::Raycast(p->transform()->position(), dir, h, 1.0f, engine::Physics::AllLayers,
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    auto* door = h.collider->gameObject()->GetComponentInParent<DoorController>();
    return door && !door->isDoorOpen && LookedAt() != door->gameObject();
}

bool AutoPlayer::CutscenePlaying() const {
    CutSceneManager* m = CutSceneManager::Instance();
    if (!m || !m->inCutscene()) return false;
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    const bool controls = ui && ui->GamePlayUI && ui->GamePlayUI->activeInHierarchy();
    return (gm && gm->IsGamePause()) || !controls;
}

}  // namespace Assets::Scripts::DevTools
