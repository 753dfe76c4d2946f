/*
 * Ties the remembering trigger to one of the manager's cutscenes: PlayCutscene starts it, and
 * CutsceneObject gives the base class the object whose end it watches.
 */
#include "game/cutscenes/TriggerFreshLookDF.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/cutscenes/CutSceneManager.h"

WM_REGISTER_COMPONENT(Assets::Scripts::TriggerFreshLookDF, "TriggerFreshLookDF");

namespace Assets::Scripts {

void TriggerFreshLookDF::PlayCutscene() {
    if (CutSceneManager* m = CutSceneManager::Instance())
        m->PlayMiniCutsceneFreshlookDf();
    else
        engine::Debug::LogError(std::string("TriggerFreshLookDF: no cutscene manager for ") +
                                OperationName());
}

// Null without a manager, and the base class then counts the cutscene as ended.
engine::GameObject* TriggerFreshLookDF::CutsceneObject() const {
    CutSceneManager* m = CutSceneManager::Instance();
    return m ? m->miniCutsceneFreshlookDf.Get() : nullptr;
}

}  // namespace Assets::Scripts
