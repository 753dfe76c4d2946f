// The player's hiding and revival half: under a bed and out again, and back on its feet.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/PostProcessVolume.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts {

using engine::Vector3;

// Refused while crouching. The controller goes off before the body is moved, and stays off until
// GetOutBed.
void PlayerController::HideInBed() {
    if (characterState == CharacterState::Crouch) return;
    isHiding = true;
    if (characterController_) characterController_->SetEnabled(false);
    engine::Transform* body = transform();
    oldHidePos = body->position();
    engine::GameObject* bed = interactingObject.Get();
    if (!bed || bed->childCount() == 0) return;  // hiding in place
    Vector3 point = bed->GetChild(0)->transform()->position();
    float camHeight = cameraMain ? cameraMain->position().y : body->position().y;
    // The body goes as far below the point as the camera was above it: point 0.3 and camera 1.6
    // give 0.3 - 1.3 = -1.0.
    body->SetPosition({point.x, point.y - (camHeight - point.y), point.z});
    Vector3 e = body->localEulerAngles();
    e.y += 180;
    body->SetLocalEulerAngles(e);
    characterTargetRot = body->localRotation();
    // Both yaws take the new facing, or the easing would turn the body back.
    yRotInHide = yRot = e.y;
    if (engine::Transform* marker = targetPlayer.Get()) {
        // Measured after the body moved, with the marker still attached to it, then applied to the
        // old standing place.
        float offset = body->position().y - marker->position().y;
        marker->SetParent(nullptr, true);
        marker->SetPosition({oldHidePos.x, oldHidePos.y - offset, oldHidePos.z});
    }
    if (cameraMain) cameraMain->SetRotation(engine::Quaternion::identity());
}

void PlayerController::GetOutBed() {
    isHiding = false;
    transform()->SetPosition(oldHidePos);
    // Attached again only after the body is back, because the marker keeps its world position.
    if (engine::Transform* marker = targetPlayer.Get()) marker->SetParent(transform(), true);
    if (characterController_) characterController_->SetEnabled(true);
}

void PlayerController::RevivePlayer() {
    playerDied = false;
    movermentSpeed = playerData ? playerData->StandSpeed : runSpeed;
    if (slapPostProcessingVolume)
        if (auto* v = slapPostProcessingVolume->GetComponent<engine::PostProcessVolume>()) v->weight = 0;
    // Set directly because the easing in UpdateMovePlayer only lowers a crouched camera and never
    // raises one that is too low.
    if (characterState == CharacterState::Crouch && cameraMain) {
        Vector3 p = cameraMain->localPosition();
        p.y = camCrouchHeight;
        cameraMain->SetLocalPosition(p);
    }
}

}  // namespace Assets::Scripts
