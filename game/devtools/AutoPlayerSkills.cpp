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

// Where to hide from a chase: a bed the bot reaches, and gets under, before she can be at any
// point of its way there; the nearest such. With none, the one whose way keeps the most room
// between them. Her way to each point is hers on the mesh, at her running speed.
engine::GameObject* AutoPlayer::ChooseRefuge(float* length) const {
    PlayerController* p = PlayerController::Instance();
    EnemyBase* boss = EnemyBase::Instance();
    if (!p) return nullptr;
    const Vector3 from = p->transform()->position();
    const bool bossOn = boss && boss->gameObject()->activeInHierarchy();
    const Vector3 her = bossOn ? boss->transform()->position() : Vector3();
    const float mySpeed = std::max(0.5f, p->movermentSpeed > 0 ? p->movermentSpeed : 4.0f);
    const float ratio = bossOn ? std::max(0.3f, boss->runSpeed) / mySpeed : 1.0f;
    const float reach = bossOn ? boss->attackRange + 0.4f : 0;
    // How much room she leaves at the worst point of the way (getting under takes a moment).
    auto room = [&](const std::vector<Vector3>& corners) {
        float worst = 1e9f, walked = 0;
        auto at = [&](const Vector3& q, float s, float extra) {
            engine::NavMeshPath hers;
            engine::NavMesh::CalculatePath(her, q, hers);
            const float d = hers.status == engine::NavMeshPathStatus::PathComplete ? hers.Length()
                                                                                    : std::hypot(q.x - her.x, q.z - her.z);
            worst = std::min(worst, d - (s + extra) * ratio - reach);
        };
        for (size_t i = 1; i < corners.size(); ++i) {
            const Vector3 a = corners[i - 1], b = corners[i];
            const float len = std::hypot(b.x - a.x, b.z - a.z);
            for (float t = 1.5f; t < len; t += 2.0f) at(a + (b - a) * (t / len), walked + t, 0);
            walked += len;
            at(b, walked, i + 1 == corners.size() ? 0.8f * mySpeed : 0);
        }
        return worst;
    };
    engine::GameObject* safe = nullptr;
    engine::GameObject* least = nullptr;
    float safeLen = 1e9f, leastRoom = -1e9f, leastLen = 0;
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Bed")) {
        if (!g->activeInHierarchy()) continue;
        Vector3 goal;
        if (!engine::NavMesh::SamplePosition(g->transform()->position(), goal, 2.5f)) continue;
        engine::NavMeshPath mine;
        engine::NavMesh::CalculatePath(from, goal, mine);
        if (mine.status != engine::NavMeshPathStatus::PathComplete) continue;
        const float len = mine.Length();
        const float r = bossOn ? room(mine.corners) : 1e9f;
        if (r > 0) {
            if (len < safeLen) safeLen = len, safe = g;
        } else if (r > leastRoom) {
            leastRoom = r, least = g, leastLen = len;
        }
    }
    if (length) *length = safe ? safeLen : leastLen;
    return safe ? safe : least;
}

// On the run with the bed already under the look ray and its Hide button up: under it at
// once, without stopping to aim (she is a step behind).
bool AutoPlayer::HideIfLookingAtBed() {
    if (!bed_ || Crouched() || !LooksAt(bed_.Get())) return false;
    engine::Button* hide = HudButton("hide");
    if (!hide || !Reachable(hide) || !TapButton(hide)) return false;
    engine::Input::SetJoystick({0, 0});
    ++summary_.hides;
    Story("hiding under " + bed_->name);
    hidden_ = true;
    return true;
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
