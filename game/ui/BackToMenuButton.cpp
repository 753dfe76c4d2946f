/*
 * Loads the main menu scene through the scene loader and then lets the music play on.
 */
#include "game/ui/BackToMenuButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameConstant.h"
#include "game/core/LoadScene.h"

WM_REGISTER_COMPONENT(Assets::Scripts::BackToMenuButton, "BackToMenuButton");

namespace Assets::Scripts {

void BackToMenuButton::BackToMenu() {
    LoadScene* loader = LoadScene::Instance();
    // Without a loader the scene stays, so the music is left as it is; a missing audio manager
    // only skips the music.
    if (!loader) return;
    loader->Load(GameConstant::SceneMainMenu);
    if (auto* audio = Tallowby::AudioSystem::AudioManager::Instance()) audio->UnPauseMusic();
}

void BackToMenuButton::Describe(engine::Fields& f) {
    f.Operation("BackToMenu", [this] { BackToMenu(); });
}

}  // namespace Assets::Scripts
