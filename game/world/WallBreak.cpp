/*
 * Tells whether the player is inside a low passage, by comparing the player's collider with the
 * trigger boxes of the enabled passages. Trigger events remember the collider and update the
 * static flag, while PlayerInside measures afresh whenever it is called. The list of passages and
 * the collider are shared by all instances.
 */
#include "game/world/WallBreak.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/FacadeHooks.h"

namespace Assets::Scripts {

namespace {
// The constant exists for its side effect: initialising it installs the hook, so core code can ask
// without including this class.
const bool kHooked = [] {
    FacadeHooks::isInWallBreak = [] { return WallBreak::PlayerInside(); };
    return true;
}();
}  // namespace

bool WallBreak::Holds(const engine::Collider* body) const {
    const engine::Bounds b = body->bounds();
    // Several triggers on one object form one passage, and overlap with a single enabled one is
    // enough.
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>())
        if (c->isTrigger && c->enabled() && c->bounds().Intersects(b)) return true;
    return false;
}

bool WallBreak::PlayerInside() {
    engine::Collider* body = player_.Get();
    if (!body || !body->enabled() || !body->gameObject()->activeInHierarchy()) return false;
    for (WallBreak* w : passages_)
        if (w->Holds(body)) return true;
    return false;
}

void WallBreak::OnEnable() {
    if (std::find(passages_.begin(), passages_.end(), this) == passages_.end()) passages_.push_back(this);
}

void WallBreak::OnDisable() { passages_.erase(std::remove(passages_.begin(), passages_.end(), this), passages_.end()); }

void WallBreak::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    player_.Reset(other);
    IsInWallBreak = true;
}

// Leaving one box of a passage may come after entering the next.
void WallBreak::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    // Clearing the flag outright would lose a player who has already entered the next box, so the
    // position is measured instead.
    IsInWallBreak = PlayerInside();
}

// The flag is static: a scene change with the player inside must not keep them crouched.
void WallBreak::OnDestroy() {
    OnDisable();
    IsInWallBreak = false;
    // The collider is shared, so it is forgotten only once no enabled passage remains.
    if (passages_.empty()) player_.Reset();
}

void WallBreak::Describe(engine::Fields& f) {
    f.Operation("IsInWallBreak", [] { return PlayerInside(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::WallBreak, "WallBreak");
