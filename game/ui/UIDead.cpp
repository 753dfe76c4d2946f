/*
 * Drives the death screen's buttons. Giving up swaps the death screen for a confirmation, going
 * back swaps them again, and quitting asks the cutscene manager for the game-over film, with the
 * end screen as the fallback.
 */
#include "game/ui/UIDead.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/core/SceneLookup.h"

namespace Assets::Scripts {

// A button that is not bound is skipped, and the others are still wired.
void UIDead::Awake() {
    if (CancleBtn) cancel_ = CancleBtn->onClick.AddListener([this] { OnCancle(); });
    if (BackToDeadUIBtn) back_ = BackToDeadUIBtn->onClick.AddListener([this] { OnBack(); });
    if (QuitToMainMenu) quit_ = QuitToMainMenu->onClick.AddListener([this] { OnQuit(); });
}

void UIDead::OnCancle() {
    if (ConfirmObj) ConfirmObj->SetActive(true);
    if (DeadUI) DeadUI->SetActive(false);
}

void UIDead::OnBack() {
    if (DeadUI) DeadUI->SetActive(true);
    if (ConfirmObj) ConfirmObj->SetActive(false);
}

void UIDead::OnQuit() {
    // The game-over film's end opens the end screen; without the cutscene system it opens at once.
    if (!SceneLookup::Call(SceneLookup::FindByTypeName("CutSceneManager"), "PlayCutSceneGameOver"))
        if (GameManager* gm = GameManager::Instance()) gm->ShowEndGameUI();
    // Logged whichever way was taken, once the film or the end screen has been asked for.
    FacadeHooks::LogEvent(GameConstant::PlayerDie);
}

void UIDead::Describe(engine::Fields& f) {
    f.Field("CancleBtn", CancleBtn);
    f.Field("BackToDeadUIBtn", BackToDeadUIBtn);
    f.Field("QuitToMainMenu", QuitToMainMenu);
    f.Field("ConfirmObj", ConfirmObj);
    f.Field("DeadUI", DeadUI);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::UIDead, "UIDead");
