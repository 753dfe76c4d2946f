/*
 * Fires one trigger and one sound per use, and hands the carried item straight back. No open flag
 * is kept here, so which way the drawer moves is left to the animator.
 */
#include "game/world/Drawers.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/audio/AssignAudio.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* Drawers::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    if (animator) animator->SetTrigger("OpenClose");
    WorldUse::Play(assignAudio.Get());
    return itemCaring;
}

void Drawers::Describe(engine::Fields& f) {
    f.Field("animator", animator);
    f.Field("assignAudio", assignAudio);
    // Nulls will do: the transforms are ignored and the item is only passed back.
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Drawers, "Drawers");
