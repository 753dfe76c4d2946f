/*
 * Starts cutscenes by switching on their scene objects and takes control back when they finish.
 * The play operations all go through Play, which enters cutscene mode, runs an optional step,
 * activates the object and runs a second optional step. From there the cutscene times itself and
 * calls one of the end operations, which decides what follows: resumed play, the end-game screen,
 * another cutscene or the credits scene. The flag inCutscene_ links both halves:
 * DuringPlayCutScene raises it, and the end operations lower it, except the one that chains
 * straight into the next cutscene.
 */
#include "game/cutscenes/CutSceneManager.h"

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"
#include "game/cutscenes/BossPresence.h"

WM_REGISTER_COMPONENT(Assets::Scripts::CutSceneManager, "CutSceneManager");

namespace Assets::Scripts {

void CutSceneManager::Describe(engine::Fields& f) {
    f.Field("cutSceneLostDaughter", cutSceneLostDaughter);
    f.Field("cutSceneKeyBlood", cutSceneKeyBlood);
    f.Field("cutSceneGameOver", cutSceneGameOver);
    f.Field("cutSceneMeetMom", cutSceneMeetMom);
    f.Field("cutSceneEndingBeta", cutSceneEndingBeta);
    f.Field("cutSceneWakeUp", cutSceneWakeUp);
    f.Field("cutSceneMeetTheBoy", cutSceneMeetTheBoy);
    f.Field("cutSceneRescuedaughter", cutSceneRescuedaughter);
    f.Field("cutsceneEvilgirl", cutsceneEvilgirl);
    f.Field("miniCutsceneFreshlookDf", miniCutsceneFreshlookDf);
    f.Field("miniCutsceneLibraryBlood", miniCutsceneLibraryBlood);
    f.Field("miniCutsceneValakBlood", miniCutsceneValakBlood);
    f.Field("miniCutsceneSatanblood", miniCutsceneSatanblood);
    f.Field("miniCutsceneDungeonBlood", miniCutsceneDungeonBlood);
    f.Field("miniCutscenePaimonblood", miniCutscenePaimonblood);
    f.Field("cutScenePreAttack", cutScenePreAttack);
    f.Field("cutSceneUsePepperSpray", cutSceneUsePepperSpray);
    // Raised by CutSceneSlot when a slot with the EndingBeta ending is enabled, not by the play
    // operation here.
    f.Field("IsFinishCutSceneEngdingBeta", IsFinishCutSceneEngdingBeta);
    // Readable by name but not settable: the empty setter drops a written value, so the flag
    // changes only through the play and end operations.
    f.Property(
        "inCutscene", [this] { return inCutscene_; }, [](bool) {});
    f.Operation("DuringPlayCutScene", [this] { DuringPlayCutScene(); });
    f.Operation("PlayCutSceneLostDaughter", [this] { PlayCutSceneLostDaughter(); });
    f.Operation("PlayCutSceneMeetMom", [this] { PlayCutSceneMeetMom(); });
    f.Operation("PlayCutSceneOuijaTable", [this] { PlayCutSceneOuijaTable(); });
    f.Operation("PlayCutSceneGameOver", [this] { PlayCutSceneGameOver(); });
    f.Operation("PlayCutSceneEndingBeta", [this] { PlayCutSceneEndingBeta(); });
    f.Operation("PlayCutSceneWakeUp", [this] { PlayCutSceneWakeUp(); });
    f.Operation("PlayCutSceneRescuedaughter", [this] { PlayCutSceneRescuedaughter(); });
    f.Operation("PlayCutSceneMeetTheBoy", [this] { PlayCutSceneMeetTheBoy(); });
    f.Operation("PlayCutsceneEvilgirl", [this] { PlayCutsceneEvilgirl(); });
    f.Operation("PlayMiniCutsceneDungeonBlood", [this] { PlayMiniCutsceneDungeonBlood(); });
    f.Operation("PlayMiniCutsceneFreshlookDf", [this] { PlayMiniCutsceneFreshlookDf(); });
    f.Operation("PlayMiniCutsceneLibraryBlood", [this] { PlayMiniCutsceneLibraryBlood(); });
    f.Operation("PlayMiniCutScenePaimonblood", [this] { PlayMiniCutScenePaimonblood(); });
    f.Operation("PlayMiniCutSceneSatanblood", [this] { PlayMiniCutSceneSatanblood(); });
    f.Operation("PlayMiniCutsceneValakBlood", [this] { PlayMiniCutsceneValakBlood(); });
    f.Operation("PlayCutScenePreAttack", [this] { PlayCutScenePreAttack(); });
    f.Operation("PlayCutSceneUsePepperSpray", [this] { PlayCutSceneUsePepperSpray(); });
    f.Operation("EndCutSceneNormal", [this] { EndCutSceneNormal(); });
    f.Operation("EndingCutSceneGameOver", [this] { EndingCutSceneGameOver(); });
    f.Operation("EndingCutSceneEndingBeta", [this] { EndingCutSceneEndingBeta(); });
    f.Operation("EndingCutScenePreAttack", [this] { EndingCutScenePreAttack(); });
    f.Operation("EndingCutSceneRescueDaughter", [this] { EndingCutSceneRescueDaughter(); });
}

// The flag goes up first, so it is set even without a game manager, and code reached from the
// manager's call already sees a cutscene running.
void CutSceneManager::DuringPlayCutScene() {
    inCutscene_ = true;
    if (GameManager* gm = GameManager::Instance()) gm->DuringPlayCutScene();
}

// The shared path of the play operations. For PlayCutSceneGameOver the order is: slot checked,
// cutscene mode on, boss switched off, cutscene object on. An empty std::function tests false, so
// passing {} for before or after skips that step. The operation name is used only in the error
// text.
void CutSceneManager::Play(const char* operation, engine::Ref<engine::GameObject>& slot,
                           const std::function<void()>& before, const std::function<void()>& after) {
    try {
        engine::GameObject* go = slot.Get();
        // Checked before cutscene mode begins: an unset slot is logged and leaves the game state
        // as it was, rather than waiting on a cutscene that cannot end.
        if (!go) throw std::runtime_error("its cutscene object is not set");
        DuringPlayCutScene();
        if (before) before();
        // The story as it goes, in headless runs and bug reports.
        engine::Debug::Log("Cutscene: " + go->name);
        // Enabling the object is what starts the cutscene: its OnEnable schedules the finishing
        // routine that later calls an end operation.
        go->SetActive(true);
        // Runs once the object has been switched on, so this step acts with the cutscene already
        // under way.
        if (after) after();
    } catch (const std::exception& e) {
        // The exception stops here, so a trigger or button that called the play operation carries
        // on normally.
        engine::Debug::LogError(std::string("CutSceneManager.") + operation + ": " + e.what());
    }
}

void CutSceneManager::PlayCutSceneLostDaughter() {
    Play("PlayCutSceneLostDaughter", cutSceneLostDaughter, {}, {});
}
void CutSceneManager::PlayCutSceneMeetMom() { Play("PlayCutSceneMeetMom", cutSceneMeetMom, {}, {}); }
// The slot's name differs from the operation's: the Ouija table cutscene lives in
// cutSceneKeyBlood.
void CutSceneManager::PlayCutSceneOuijaTable() { Play("PlayCutSceneOuijaTable", cutSceneKeyBlood, {}, {}); }
namespace {
// Used as a before step, so the boss's object is already off when the cutscene's object comes on.
// A scene without a boss is left alone.
void SwitchBossOff() {
    if (engine::GameObject* boss = BossPresence::Object()) boss->SetActive(false);
}
// Used as an after step. It calls the boss's own operation instead of switching her object off,
// and the result is ignored because a scene may have no boss.
void DisableEnemy() { BossPresence::Call("DisableEnemy"); }
}  // namespace

void CutSceneManager::PlayCutSceneGameOver() {
    Play("PlayCutSceneGameOver", cutSceneGameOver, SwitchBossOff, {});
}
void CutSceneManager::PlayCutSceneEndingBeta() {
    Play("PlayCutSceneEndingBeta", cutSceneEndingBeta, {}, DisableEnemy);
}
void CutSceneManager::PlayCutSceneWakeUp() { Play("PlayCutSceneWakeUp", cutSceneWakeUp, {}, DisableEnemy); }
void CutSceneManager::PlayCutSceneRescuedaughter() {
    Play("PlayCutSceneRescuedaughter", cutSceneRescuedaughter, {}, DisableEnemy);
}
void CutSceneManager::PlayCutSceneMeetTheBoy() { Play("PlayCutSceneMeetTheBoy", cutSceneMeetTheBoy, {}, {}); }
void CutSceneManager::PlayCutsceneEvilgirl() { Play("PlayCutsceneEvilgirl", cutsceneEvilgirl, {}, {}); }
void CutSceneManager::PlayMiniCutsceneDungeonBlood() {
    Play("PlayMiniCutsceneDungeonBlood", miniCutsceneDungeonBlood, {}, {});
}
void CutSceneManager::PlayMiniCutsceneFreshlookDf() {
    Play("PlayMiniCutsceneFreshlookDf", miniCutsceneFreshlookDf, {}, {});
}
void CutSceneManager::PlayMiniCutsceneLibraryBlood() {
    Play("PlayMiniCutsceneLibraryBlood", miniCutsceneLibraryBlood, {}, {});
}
void CutSceneManager::PlayMiniCutScenePaimonblood() {
    Play("PlayMiniCutScenePaimonblood", miniCutscenePaimonblood, {}, {});
}
void CutSceneManager::PlayMiniCutSceneSatanblood() {
    Play("PlayMiniCutSceneSatanblood", miniCutsceneSatanblood, {}, {});
}
void CutSceneManager::PlayMiniCutsceneValakBlood() {
    Play("PlayMiniCutsceneValakBlood", miniCutsceneValakBlood, {}, {});
}
void CutSceneManager::PlayCutScenePreAttack() { Play("PlayCutScenePreAttack", cutScenePreAttack, {}, {}); }
void CutSceneManager::PlayCutSceneUsePepperSpray() {
    Play("PlayCutSceneUsePepperSpray", cutSceneUsePepperSpray, {}, {});
}

// The default ending, also used by CutSceneBase when a cutscene does not override its finishing
// step. The flag drops before ResumeGame, so code running inside that call no longer sees a
// cutscene.
void CutSceneManager::EndCutSceneNormal() {
    inCutscene_ = false;
    if (GameManager* gm = GameManager::Instance()) gm->ResumeGame();
}

// Leaves cutscene mode without resuming play, because the end-game screen takes over. A missing
// manager is thrown as an error so that it reaches the same log line as a failure inside
// ShowEndGameUI.
void CutSceneManager::EndingCutSceneGameOver() {
    inCutscene_ = false;
    try {
        if (GameManager* gm = GameManager::Instance())
            gm->ShowEndGameUI();
        else
            throw std::runtime_error("no game manager");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CutSceneManager.EndingCutSceneGameOver: ") + e.what());
    }
}

// Chains the first ending into the wake-up cutscene. inCutscene_ is deliberately not lowered here:
// control is not handed back between the two, and Play sets the flag again for the second one,
// whose own ending lowers it.
void CutSceneManager::EndingCutSceneEndingBeta() { PlayCutSceneWakeUp(); }

// Only clears the flag and switches the cutscene's object off; ResumeGame is not called, so a
// caller that needs play to continue must arrange that itself. An unset slot is skipped silently.
void CutSceneManager::EndingCutScenePreAttack() {
    inCutscene_ = false;
    try {
        if (engine::GameObject* go = cutScenePreAttack.Get()) go->SetActive(false);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CutSceneManager.EndingCutScenePreAttack: ") + e.what());
    }
}

// The story's last step: report the score, clear the saved-game marker, then load the credits. All
// three share one try block, so an exception in an earlier step skips the later ones and is
// logged.
void CutSceneManager::EndingCutSceneRescueDaughter() {
    inCutscene_ = false;
    try {
        SceneLookup::Call(SceneLookup::FindByTypeName("GameOptionsManager"), "ReportScore");
        // Written before the loader is looked up, so the marker is 0 by the time the credits load,
        // and also when no loader exists.
        Prefs::SetInt(PlayerPrefsKey::HasSaveGame, 0);
        if (LoadScene* loader = LoadScene::Instance())
            loader->Load(GameConstant::SceneCredit);
        else
            throw std::runtime_error("no scene loader");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CutSceneManager.EndingCutSceneRescueDaughter: ") + e.what());
    }
}

}  // namespace Assets::Scripts
