/*
 * Prepares the game in its first scene. Awake sets up the persistent singleton, then Start
 * initialises the service hooks, writes the first-run settings if they are still due and makes a
 * language current. Opening the main menu is a separate step, reached through the LoadScene
 * operation. State between runs lives in the preferences, where IsInitForFirstGame decides whether
 * the defaults are written.
 */
#include "game/core/DownloadManager.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Paths.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/InitDefaultData.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/VersionBundleCode.h"

WM_REGISTER_COMPONENT(Assets::Scripts::DownloadManager, "DownloadManager");

namespace Assets::Scripts {

namespace fs = std::filesystem;
using K = PlayerPrefsKey;

void DownloadManager::Awake() {
    SingletonPersistent<DownloadManager>::Awake();
    engine::Debug::Log("VersionBundleCode: " + VersionBundleCode::BundleVersionCode);
}

void DownloadManager::Start() {
    FacadeHooks::InitAds();
    FacadeHooks::InitGameServices();
    CheckInitFirstGame();
    OnSetDefaultLanguage();
}

void DownloadManager::CheckInitFirstGame() {
    // An absent key and a stored 0 both count as a first run. Without this return, each start
    // would overwrite the player's own settings with the defaults.
    if (Prefs::Exist(K::IsInitForFirstGame) && Prefs::GetInt(K::IsInitForFirstGame, 0) != 0) return;
    auto data = engine::Resources::Load<InitDefaultData>("InitDefaultData");
    if (!data) {
        engine::Debug::LogError("InitDefaultData is missing: first-run settings not written");
        // Returns before the flag is set, so the next start tries again.
        return;
    }
    Prefs::SetInt(K::id_GraphicsQuality, data->GraphicMode);
    Prefs::SetInt(K::DisplayFilmGrain, data->FilmGrainEffect);
    Prefs::SetInt(K::DisplayChromaticAberration, data->ChromaticAberration);
    Prefs::SetInt(K::IsOnSkipIntro, data->IsOnSkipIntro);
    // The mode is fixed here, not read from the defaults asset like its neighbours.
    Prefs::SetInt(K::Current_Game_Mode, 1);  // Easy
    Prefs::SetFloat(K::Current_Music, data->MusicVolume);
    Prefs::SetFloat(K::Current_Sound, data->SoundVolume);
    Prefs::SetFloat(K::Sensitivity, data->Sensitivity);
    Prefs::SetFloat(K::JoystickSize, data->Joystick);
    Prefs::SetInt(K::LifePoint, data->LifePoint);
    Prefs::SetInt(K::PepperSpray, data->PepperSpray);
    Prefs::SetInt(K::IsInitForFirstGame, 1);
    Prefs::SetInt(K::SlotInventory, 1);
    Prefs::SetInt(K::IsOpenSlotInventoryAds, 0);
    Prefs::SetInt(K::IsOpenSlotInventoryBlock, 0);
    Prefs::SetInt(K::HasSpecialGun, 1);
    Prefs::SetInt(K::IsOnPlayWithScore, 1);
    // Behind the same one-time check, so files saved in this folder later survive the following
    // starts.
    DeleteLooseFiles(engine::Paths::PersistentDataPath());
}

// Works with error codes, so one file that can't be deleted is logged and the rest still go. A
// folder with two files, a link to a folder and a real sub-folder gives 3, and the sub-folder
// stays. A folder that can't be listed gives 0.
int DownloadManager::DeleteLooseFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) {
        engine::Debug::LogError("Cannot list " + folder + ": " + ec.message());
        return 0;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        // symlink_status: a link to a folder is removed as a link, never followed.
        std::error_code se;
        auto st = it->symlink_status(se);
        // An entry whose type can't be read is left alone, since it might be a folder.
        if (se || st.type() == fs::file_type::directory) continue;
        std::error_code re;
        // When the file is already gone, remove returns false without an error, so it is neither
        // counted nor logged.
        if (fs::remove(it->path(), re))
            ++removed;
        else if (re)
            engine::Debug::LogError("Cannot delete " + it->path().string() + ": " + re.message());
    }
    return removed;
}

std::string DownloadManager::LanguageForDevice(engine::SystemLanguage lang) {
    using L = engine::SystemLanguage;
    switch (lang) {
        case L::Chinese: return "Chinese";
        case L::German: return "German";
        case L::Italian: return "Italia";
        case L::Portuguese: return "Portuguese";
        case L::Russian: return "Russian";
        case L::Vietnamese: return "Vietnamese";
        default: return "English";
    }
}

void DownloadManager::OnSetDefaultLanguage() {
    // A stored name is used as it is, without a check against the names LanguageForDevice can
    // return.
    std::string language = Prefs::Exist(K::CurrentLanguage) ? Prefs::GetString(K::CurrentLanguage)
                                                              : LanguageForDevice(engine::Device::systemLanguage());
    engine::Localization::SetCurrentLanguage(language);
    // Must follow SetCurrentLanguage, so the loader's texts are reset with the new language in
    // place.
    if (Assets::Scripts::LoadScene* ls = loadScene.Get()) ls->ResetText();
}

void DownloadManager::LoadScene() {
    // Inside this class the plain name LoadScene means the method, so the type needs its full
    // path.
    Assets::Scripts::LoadScene* loader = Assets::Scripts::LoadScene::Instance();
    // Tries the live singleton first, then the scene's reference, and searches the scene only as a
    // last resort.
    if (!loader) loader = loadScene.Get();
    if (!loader) loader = engine::FindObjectOfType<Assets::Scripts::LoadScene>();
    if (!loader) {
        engine::Debug::LogError("DownloadManager: no scene loader to open " + GameConstant::SceneMainMenu);
        return;
    }
    loader->Load(GameConstant::SceneMainMenu);
}

void DownloadManager::Describe(engine::Fields& f) {
    f.Field("loadScene", loadScene);
    f.Operation("LoadScene", [this] { LoadScene(); });
    f.Operation("CheckInitFirstGame", [this] { CheckInitFirstGame(); });
    f.Operation("OnSetDefaultLanguage", [this] { OnSetDefaultLanguage(); });
}

}  // namespace Assets::Scripts
