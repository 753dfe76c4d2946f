#include "game/world/WallBreak.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/FacadeHooks.h"

namespace Assets::Scripts {

namespace {
const bool kHooked = [] {
    FacadeHooks::isInWallBreak = [] { return WallBreak::IsInWallBreak; };
    return true;
}();
}  // namespace

// Entering the next box may come before leaving the last: counted, not switched.
void WallBreak::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    ++boxesInside;
    IsInWallBreak = true;
}

void WallBreak::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    boxesInside = boxesInside > 0 ? boxesInside - 1 : 0;
    IsInWallBreak = boxesInside > 0;
}

// The flag is static: a scene change with the player inside must not keep them crouched.
void WallBreak::OnDestroy() {
    IsInWallBreak = false;
    boxesInside = 0;
}

void WallBreak::Describe(engine::Fields& f) {
    f.Operation("IsInWallBreak", [] { return IsInWallBreak; });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::WallBreak, "WallBreak");
