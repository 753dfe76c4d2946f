/*
 * Passes this scene's hint term to the game manager once, when the component starts; with no
 * manager in place, nothing is shown.
 */
#include "game/core/StartMap.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/core/GameManager.h"

namespace Assets::Scripts {

void StartMap::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->ShowHelpTextProcess(helpText);
}

void StartMap::Describe(engine::Fields& f) {
    f.Field("helpText", helpText);
    f.Field("timeShowHelpText", timeShowHelpText);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::StartMap, "StartMap");
