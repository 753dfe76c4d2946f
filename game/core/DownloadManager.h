#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Device.h"
#include "game/core/SingletonPersistent.h"

namespace Assets::Scripts {

class LoadScene;

// Start-up of the first scene: first-run settings, the interface language, the
// service facades; its LoadScene() (bound in the scene) opens the main menu.
class DownloadManager : public SingletonPersistent<DownloadManager> {
public:
    engine::Ref<Assets::Scripts::LoadScene> loadScene;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;

    // Opens "MainMenu" through the scene loader.
    void LoadScene();
    // Writes the first-run values once per installation and clears loose files in the data folder.
    void CheckInitFirstGame();
    // The stored language, else the device's; made current.
    void OnSetDefaultLanguage();

    // The game's language name for a device language ("Italia" for Italian, "English" for the rest).
    static std::string LanguageForDevice(engine::SystemLanguage lang);
    // Deletes the files lying directly in the folder (not sub-folders); returns how many.
    static int DeleteLooseFiles(const std::string& folder);
};

}  // namespace Assets::Scripts
