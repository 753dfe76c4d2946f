/*
 * Turns one digit wheel and has its lock check the code. Use steps the number, calls CheckPassword
 * and then rotates the model.
 */
#include "game/world/LockPassWheel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/world/LockUsePass.h"

namespace Assets::Scripts {

// Wheels are not saved: every scene start shows 5 again.
void LockPassWheel::Start() { numberShown = kStartNumber; }

engine::GameObject* LockPassWheel::Use(engine::GameObject* itemCaring, engine::Transform*,
                                       engine::Transform*) {
    // 5 becomes 4, and 0 becomes 9 because 0 - 1 is negative. A number from 0 to 9 therefore stays
    // a single digit.
    numberShown = numberShown - 1 < 0 ? 9 : numberShown - 1;
    // The number must already be stepped, since the lock reads it back through NumberShown.
    if (mLockUsePass) mLockUsePass->CheckPassword();
    // At the default 36 degrees, ten uses make 360 and bring the wheel round to where it began.
    transform()->Rotate(engine::Vector3{targetAngle, 0, 0});
    return itemCaring;
}

void LockPassWheel::Describe(engine::Fields& f) {
    f.Field("isCanRotate", isCanRotate);
    f.Field("numberShown", numberShown);
    f.Field("targetAngle", targetAngle);
    f.Field("mLockUsePass", mLockUsePass);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LockPassWheel, "LockPassWheel");
