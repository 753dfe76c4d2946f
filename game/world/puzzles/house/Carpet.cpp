/*
 * Hides its object for good on first use, whatever is held, and saves that so a load hides it
 * again.
 */
#include "game/world/puzzles/house/Carpet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

engine::GameObject* Carpet::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    // Recorded in a flag because OnSave writes isCollect and not the object's active state.
    isCollect = true;
    gameObject()->SetActive(false);
    return itemCaring;
}

std::string Carpet::GetKey() { return name(); }

SaveRecord Carpet::OnSave() {
    SaveRecord r;
    r.Set("isCollect", isCollect);
    return r;
}

void Carpet::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    isCollect = r->Get("isCollect", isCollect);
    // Only the taken state is applied; a false value leaves the object's active state untouched.
    if (isCollect) gameObject()->SetActive(false);
}

void Carpet::Describe(engine::Fields& f) {
    f.Field("isCollect", isCollect);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Carpet, "Carpet");
