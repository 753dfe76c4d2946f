/*
 * Picks one yaw for the stage each time it is enabled. A nearby active boss settles it at once;
 * otherwise up to eight horizontal rays measure the free distance around the eye point, and the
 * stage turns to the best of them.
 */
#include "game/cutscenes/CutsceneStageAim.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyBase.h"

namespace Assets::Scripts {

void CutsceneStageAim::OnEnable() {
    engine::Transform* t = transform();
    const engine::Vector3 eye = t->position() + engine::Vector3(0, eyeHeight, 0);
    if (faceBoss)
        if (EnemyBase* boss = EnemyBase::Instance(); boss && boss->gameObject()->activeInHierarchy()) {
            engine::Vector3 to = boss->transform()->position() - t->position();
            to.y = 0;
            // Height was dropped above, so this is floor distance. Closer than 1 cm gives no
            // usable direction; 6 or more falls through to the rays.
            if (to.sqrMagnitude() > 1e-4f && to.magnitude() < 6.0f) {
                // Yaw is measured from +z toward +x, hence x first: an offset of (3, 0, 3) gives
                // 45 degrees.
                chosenYaw_ = std::atan2(to.x, to.z) * 57.29578f;
                t->SetRotation(engine::Quaternion::Euler(0, chosenYaw_, 0));
                return;
            }
        }
    // Eight ways round, starting with the one the stage already faces; the first with room
    // enough wins, else the longest.
    const int mask = engine::LayerMask::GetMask({"Wall", "Door", "Ground", "Default"});
    const float start = t->rotation().eulerAngles().y;
    // Starting at -1 lets even a ray with zero free distance count as the first best.
    float best = start, bestFree = -1;
    for (int i = 0; i < 8; ++i) {
        const float yaw = start + 45.0f * i;
        const engine::Vector3 dir = engine::Quaternion::Euler(0, yaw, 0) * engine::Vector3(0, 0, 1);
        engine::RaycastHit hit;
        const float free =
            engine::Physics::Raycast(eye, dir, hit, wantedRoom, mask, engine::QueryTriggerInteraction::Ignore)
                ? hit.distance
                : wantedRoom;
        // Strictly greater, so ties keep the earlier direction: 1.2, 2.0, 2.0 and then shorter
        // picks start + 45.
        if (free > bestFree) bestFree = free, best = yaw;
        // A miss counts as exactly wantedRoom, so it ends the search here.
        if (free >= wantedRoom) break;
    }
    chosenYaw_ = best;
    t->SetRotation(engine::Quaternion::Euler(0, best, 0));
}

void CutsceneStageAim::Describe(engine::Fields& f) {
    f.Field("faceBoss", faceBoss);
    f.Field("eyeHeight", eyeHeight);
    f.Field("wantedRoom", wantedRoom);
    f.Property(
        "chosenYaw", [this] { return chosenYaw_; }, [](float) {});
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::CutsceneStageAim, "CutsceneStageAim");
