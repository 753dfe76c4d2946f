// Small skills of the bot kept apart from its walking and aiming.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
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

// Where to hide from a chase: a bed the way to which does not run past her and which she
// does not reach first; the nearest such. With none, the one that keeps farthest from her.
engine::GameObject* AutoPlayer::ChooseRefuge(float* length) const {
    PlayerController* p = PlayerController::Instance();
    EnemyBase* boss = EnemyBase::Instance();
    if (!p) return nullptr;
    const Vector3 from = p->transform()->position();
    const bool bossOn = boss && boss->gameObject()->activeInHierarchy();
    const Vector3 her = bossOn ? boss->transform()->position() : Vector3();
    // How near the way comes to where she stands now, from half a metre on.
    auto closest = [&](const std::vector<Vector3>& corners) {
        float best = 1e9f, walked = 0;
        for (size_t i = 1; i < corners.size(); ++i) {
            const Vector3 a = corners[i - 1], b = corners[i];
            const float len = std::hypot(b.x - a.x, b.z - a.z);
            for (float t = 0; t <= len; t += 0.5f) {
                const float k = len > 0 ? t / len : 0;
                const Vector3 q = a + (b - a) * k;
                if (walked + t >= 0.5f) best = std::min(best, std::hypot(q.x - her.x, q.z - her.z));
            }
            walked += len;
        }
        return best;
    };
    engine::GameObject* safe = nullptr;
    engine::GameObject* least = nullptr;
    float safeLen = 1e9f, leastScore = -1e9f, leastLen = 0;
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("Bed")) {
        if (!g->activeInHierarchy()) continue;
        Vector3 goal;
        if (!engine::NavMesh::SamplePosition(g->transform()->position(), goal, 2.5f)) continue;
        engine::NavMeshPath mine;
        engine::NavMesh::CalculatePath(from, goal, mine);
        if (mine.status != engine::NavMeshPathStatus::PathComplete) continue;
        const float len = mine.Length();
        if (!bossOn) {
            if (len < safeLen) safeLen = len, safe = g;
            continue;
        }
        engine::NavMeshPath hers;
        engine::NavMesh::CalculatePath(her, goal, hers);
        const float herLen = hers.status == engine::NavMeshPathStatus::PathComplete ? hers.Length() : 1e6f;
        const float near = closest(mine.corners);
        if (near >= 3.0f && herLen > len + 1.5f) {
            if (len < safeLen) safeLen = len, safe = g;
        } else if (const float score = std::min(near, herLen - len); score > leastScore) {
            leastScore = score, least = g, leastLen = len;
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

bool AutoPlayer::CutscenePlaying() const {
    CutSceneManager* m = CutSceneManager::Instance();
    if (!m || !m->inCutscene()) return false;
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    const bool controls = ui && ui->GamePlayUI && ui->GamePlayUI->activeInHierarchy();
    return (gm && gm->IsGamePause()) || !controls;
}

}  // namespace Assets::Scripts::DevTools
