/*
 * Gives the apple a single impulse along the player's forward direction.
 */
#include "game/world/AppleWeapon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts {

bool AppleWeapon::Attack() {
    engine::Rigidbody* body = rigid.Get();
    PlayerController* p = PlayerController::Instance();
    // Without a body or a player no force is applied, and the result is still true.
    if (body && p) body->AddForce(p->transform()->forward() * 10.0f, engine::ForceMode::Impulse);
    return true;
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::AppleWeapon, "AppleWeapon");
