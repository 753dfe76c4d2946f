/*
 * Makes save and load observable from outside: OnLoad counts and records its call before it may
 * throw, so a refused load still shows in loadCount and loadOrder.
 */
#include "SaveProbe.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/saveload/SaveLoadGameHandle.h"

WM_REGISTER_COMPONENT(wmtest::SaveProbe, "SaveProbe");

namespace wmtest {

Assets::Scripts::SaveRecord SaveProbe::OnSave() {
    if (throwOnSave) throw std::runtime_error("probe refuses to save");
    return toSave;
}

void SaveProbe::OnLoad() {
    ++loadCount;
    loadOrder.push_back(gameObject()->name);
    if (throwOnLoad) throw std::runtime_error("probe refuses to load");
    auto* handle = Assets::Scripts::SaveLoadGameHandle::Instance();
    // With no handle alive, loaded is emptied, replacing whatever an earlier load left.
    loaded = handle ? handle->LoadGameDataByKey(key) : std::nullopt;
}

}  // namespace wmtest
