/*
 * Handles what the altar mirrors have in common: any beam segment lighting up triggers the
 * mirror's own completion check, and FaceBeams turns it between the incoming and outgoing beams.
 */
#include "game/world/puzzles/altar/AltarMirror.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "game/world/puzzles/altar/LightBeam.h"

namespace Assets::Scripts {

void AltarMirror::Awake() {
    beamEnabled_ = LightBeam::OnLightBeamEnable.Subscribe([this] { CheckComplete(); });
}

std::string AltarMirror::GetKey() { return name(); }

void AltarMirror::FaceBeams(engine::GameObject* pre, engine::GameObject* next) {
    LightBeam* in = pre ? pre->GetComponent<LightBeam>() : nullptr;
    LightBeam* out = next ? next->GetComponent<LightBeam>() : nullptr;
    if (!in || !out || !in->from) return;
    const engine::Vector3 here = transform()->position();
    const engine::Vector3 source = in->from->position();
    // An outgoing beam without an end point is followed along its aim, taken from the mirror's
    // position.
    const engine::Vector3 target = out->to ? out->to->position() : here + out->aim;
    engine::Vector3 a = source - here, b = target - here;
    a.y = 0;
    b.y = 0;
    if (a.sqrMagnitude() < 1e-6f) return;
    a = a.normalized();
    b = b.sqrMagnitude() < 1e-6f ? a : b.normalized();
    // Adding two unit vectors gives the direction midway between them: a source along x and a
    // target along z sum to (1, 0, 1), a yaw of 45 degrees.
    engine::Vector3 n = a + b;
    // Exactly opposite directions cancel to zero, which leaves no direction to take a yaw from.
    if (n.sqrMagnitude() < 1e-6f) n = a;  // straight back: face the source
    const float yaw = std::atan2(n.x, n.z) * engine::Mathf::Rad2Deg;
    transform()->SetEulerAngles(engine::Vector3{0, yaw, 0});
}

void AltarMirror::Describe(engine::Fields& f) {
    f.Operation("CheckComplete", [this] { CheckComplete(); });
    f.Operation("IsRepaired", [this] { return IsRepaired(); });
}

}  // namespace Assets::Scripts
