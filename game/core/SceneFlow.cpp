/*
 * Runs the story's scene changes: each step writes the flags the next scene will read, then hands
 * the scene name to the scene loader. The continue flag is the main link, since it decides at
 * scene start whether items are placed anew or left to the saved state. The steps are static and
 * keep their state in the stored settings, so they need no instance; the component only exposes
 * them as named operations.
 */
#include "game/core/SceneFlow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/GameOptionsManager.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"

namespace Assets::Scripts {

namespace {
// Returns false without a loader; the callers here ignore the result.
bool Load(const std::string& scene) {
    LoadScene* loader = LoadScene::Instance();
    if (!loader) return false;
    loader->Load(scene);
    return true;
}
}  // namespace

void SceneFlow::NewGame() {
    // The flags are written before the load because components such as ItemLoad read them in Start
    // of the new scene.
    Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0);
    Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 0);
    Prefs::SetFloat(PlayerPrefsKey::ScoreTime, 0);
    GameOptionsManager::ResetForNewGame();
    if (!LoadScene::Instance()) return;
    if (Prefs::IntToBool(Prefs::GetInt(PlayerPrefsKey::IsOnSkipIntro, 0))) {
        Load(GameConstant::SceneGamePlay);
        FacadeHooks::LogEvent(GameConstant::InDoorOpen);
        FacadeHooks::LogEvent(GameConstant::Skip_Intro);
    } else {
        FacadeHooks::LogEvent(GameConstant::Non_Skip_Intro);
        Load(GameConstant::SceneCutSceneIntro);
    }
}

std::string SceneFlow::ContinueScene() {
    std::string s = Prefs::GetString(PlayerPrefsKey::CurrentScenePlaying);
    // True for an empty string as well as for one of only whitespace. Any other name is returned
    // as stored, without trimming.
    if (s.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return GameConstant::SceneGamePlay;
    return s;
}

void SceneFlow::ContinueGame() {
    if (!LoadScene::Instance()) return;
    // Written after the loader check, so a continue that cannot load leaves the flag as it was.
    Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 1);
    Load(ContinueScene());
}

void SceneFlow::IntroEnded() { Load(GameConstant::SceneOutdoor); }

void SceneFlow::DaughterRescued() {
    // The manager is looked up by type name, and Call accepts nullptr, so a scene without it still
    // goes on to the credits.
    SceneLookup::Call(SceneLookup::FindByTypeName("GameOptionsManager"), "ReportScore");
    Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 0);
    Load(GameConstant::SceneCredit);
}

void SceneFlow::RestartDarkFloors(bool isReloadToLastPoint) {
    // True stores 1 and items keep their places; false stores 0 and they are drawn again.
    Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, Prefs::BoolToInt(isReloadToLastPoint));
    Load(GameConstant::SceneDarkfloors);
}

void SceneFlow::CreditsEnded() { Load(GameConstant::SceneMainMenu); }

void SceneFlow::BackToMenu() { Load(GameConstant::SceneMainMenu); }

void SceneFlow::Describe(engine::Fields& f) {
    f.Operation("NewGame", [] { NewGame(); });
    f.Operation("ContinueGame", [] { ContinueGame(); });
    f.Operation("IntroEnded", [] { IntroEnded(); });
    f.Operation("DaughterRescued", [] { DaughterRescued(); });
    f.Operation("RestartDarkFloors", [](bool reload) { RestartDarkFloors(reload); });
    f.Operation("CreditsEnded", [] { CreditsEnded(); });
    f.Operation("BackToMenu", [] { BackToMenu(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::SceneFlow, "SceneFlow");
