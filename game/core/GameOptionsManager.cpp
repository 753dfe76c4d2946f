/*
 * Works out at scene start how many life points, extra requests, seconds and sprays the player
 * has, then keeps those counts in step with the settings, the save record and the UI. Awake reads
 * the settings and the mode's assets, OnLoad can replace part of that from the save, and Start
 * shows the result and starts the one-second clocks. A countdown that runs out goes through
 * EndingCutSceneEvilGirl to the end screen or to the offer of a restart, which
 * ResetToSavePointByMode carries out. Two file-level variables outlast the component and carry
 * state from one scene to the next.
 */
#include "game/core/GameOptionsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "game/core/GameConstant.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/core/GameManager.h"
#include "game/core/LoadScene.h"
#include "game/core/MaxLifePoint.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SavePointLevelConfig.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/HealthManager.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServicesManager.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/services/PlacementKeyConst.h"
#include "game/ui/UIManager.h"
#include "game/world/Gun.h"

namespace Assets::Scripts {

namespace {
using K = PlayerPrefsKey;

// What one play scene hands the next within a game: the requests still allowed.
// Without it every fresh scene would offer the mode's full count again.
struct Carry {
    bool valid = false;
    // The count belongs to one mode: Awake ignores it when the next scene runs in another, where
    // the maximum may differ.
    GameModeEnum mode = GameModeEnum::Practice;
    int requests = 0;
};
Carry g_carry;
// Set while the dark floors are reloaded after their countdown ran out.
bool g_afterTimeOut = false;

// Writes a corrected value back, so the same error is not logged again at the next scene start. A
// stored -5 becomes 0 and a stored 2000 becomes 999, while 999 itself passes unchanged.
int ClampStock(const char* key, int value) {
    if (value >= 0 && value <= GameOptionsManager::kMaxStock) return value;
    const int clamped = value < 0 ? 0 : GameOptionsManager::kMaxStock;
    engine::Debug::LogError(std::string("Stored \"") + key + "\" is " + std::to_string(value) + "; using " +
                            std::to_string(clamped));
    Prefs::SetInt(key, clamped);
    return clamped;
}

std::string Term(const char* key) { return LanguageManager::Instance().GetResourceByKey(key); }

// The dark floors count as a play scene too, so isSceneGameplay is true there along with
// isDarkFloorScene.
bool IsPlayScene(const std::string& name) {
    return name == GameConstant::SceneGamePlay || name == GameConstant::SceneDarkfloors;
}
}  // namespace

// Fractions are cut off, and a negative, infinite or NaN span reads 00:00:00. 3725 seconds give
// 01:02:05; 90000 seconds are 25 hours and read 01:00:00 after the modulo by 24.
std::string GameOptionsManager::FormatClock(float seconds) {
    long long s = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>((s / 3600) % 24), static_cast<int>((s / 60) % 60),
                  static_cast<int>(s % 60));
    return buf;
}

// Static, so it needs no live manager. Clearing g_carry makes the next Awake start from the mode's
// full number of requests, and clearing g_afterTimeOut keeps a time-out of the old game from
// refilling the clock or cutting OnLoad short.
void GameOptionsManager::ResetForNewGame() {
    Prefs::SetInt(K::SlotInventory, 1);
    Prefs::SetInt(K::IsOpenSlotInventoryAds, 0);
    g_carry = {};
    g_afterTimeOut = false;
}

void GameOptionsManager::Awake() {
    SingletonSingle<GameOptionsManager>::Awake();
    // A second manager stops here. Start and OnDestroy make the same test, so it neither runs
    // clocks nor overwrites the carried requests.
    if (Instance() != this) return;
    // Without a stored value the field keeps what it already holds; reading with the default 0
    // would wipe it.
    if (Prefs::Exist(K::LifePoint)) lifePoint = ClampStock(K::LifePoint, Prefs::GetInt(K::LifePoint, 0));
    int mode = Prefs::GetInt(K::Current_Game_Mode, 0);
    // Checked before the cast, so that currentGameMode is one of the enum's named values, 0 to 4.
    if (mode < 0 || mode > 4) {
        engine::Debug::LogError("Stored \"GameMode\" is " + std::to_string(mode) + "; playing Easy");
        mode = static_cast<int>(GameModeEnum::Easy);
    }
    currentGameMode = static_cast<GameModeEnum>(mode);

    auto lives = engine::Resources::Load<MaxLifePoint>("MaxLifePoint");
    auto points = engine::Resources::Load<SavePointLevelConfig>("SavePointLevelConfig");
    if (!lives) engine::Debug::LogError("GameOptionsManager: the MaxLifePoint asset was not found");
    if (!points) engine::Debug::LogError("GameOptionsManager: the SavePointLevelConfig asset was not found");
    // A missing asset or a mode without an entry gives 0 requests, and CheckConditionGameOver then
    // ends the game as soon as the life points are used up.
    maxRequestGetLifePoint = lives ? lives->GetByMode(mode).value_or(0) : 0;
    if (points)
        if (const LevelSavePointInfo* info = points->GetByMode(mode)) levelSavePointInfo = *info;

    countDownTime = levelSavePointInfo.timeCountDown;
    // The full count comes first and a carried one replaces it. With a maximum of 3 and 1 request
    // carried over in the same mode, this scene begins with 1.
    requestGetLifePointCount = maxRequestGetLifePoint;
    if (g_carry.valid && g_carry.mode == currentGameMode)
        requestGetLifePointCount = std::clamp(g_carry.requests, 0, maxRequestGetLifePoint);

    scoreTime = Prefs::GetFloat(K::ScoreTime);
    // A NaN would stay NaN through each later tick, so it has to be caught before the score clock
    // starts.
    if (!std::isfinite(scoreTime) || scoreTime < 0) {
        engine::Debug::LogError("Stored \"ScoreTime\" is not a play time; starting from 0");
        scoreTime = 0;
    }
    pepperSprayCount = ClampStock(K::PepperSpray, Prefs::GetInt(K::PepperSpray, 0));

    const engine::Scene* scene = gameObject()->scene();
    const std::string sceneName = scene ? scene->name() : std::string();
    isSceneGameplay = IsPlayScene(sceneName);
    isDarkFloorScene = sceneName == GameConstant::SceneDarkfloors;
}

void GameOptionsManager::Start() {
    if (Instance() != this) return;
    // A reload after a time-out keeps the score and the requests of the attempt
    // that failed and gives a full clock: the save's clock may be nearly run out.
    if (g_afterTimeOut && isDarkFloorScene) countDownTime = levelSavePointInfo.timeCountDown;
    g_afterTimeOut = false;  // meant for the reload that follows the time-out, whatever comes first
    RefreshDisplayLifePoint();
    // The life text and the request button are built from translated terms, so a change of
    // language has to rebuild them.
    languageSub_ = engine::Localization::languageChanged().Subscribe([this] { RefreshDisplayLifePoint(); });
    UIManager* ui = UIManager::Instance();
    if (isSceneGameplay && ui) {
        ui->RefreshBulletInventory();
        ui->RefreshSprayInventory();
    }
    if (isSceneGameplay && SaveLoadGameHandle::Instance()) SaveNow("entering the scene");
    if (Prefs::GetInt(K::HasSpecialGun, 0) == 1 && isSceneGameplay) GiveSpecialGun();
    // Both clocks skip the ticks of a paused game, so they are started even when
    // the scene opens paused (behind a cutscene); otherwise they would never run.
    if (Prefs::GetInt(K::IsOnPlayWithScore, 0) == 1)
        scoreClock_ = StartCoroutine(ScoreClock());
    else if (ui)
        ui->HideScoreTime();
    // Zero or less means that the mode has no limit and no countdown runs. Only the dark floors
    // need one, so the error is logged just there.
    if (levelSavePointInfo.timeCountDown > 0)
        countDownClock_ = StartCoroutine(CountDownClock());
    else if (isDarkFloorScene)
        engine::Debug::LogError("GameOptionsManager: the mode has no dark-floor time limit; the countdown is off");
    if (isSceneGameplay) CheckAdsReady();
}

void GameOptionsManager::OnDestroy() {
    if (Instance() != this) return;
    // Leaves the remaining requests for the Awake of a later manager, unless ResetForNewGame
    // discards them first.
    g_carry = {true, currentGameMode, requestGetLifePointCount};
}

// A scene without a GameManager counts as running, so the clocks tick there.
bool GameOptionsManager::GamePaused() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsGamePause();
}

engine::Routine GameOptionsManager::ScoreClock() {
    // The loop has no exit. A pause is handled inside the tick, which returns early, so the
    // routine goes on waking and counts again once the pause is over.
    for (;;) {
        TickScoreTime();
        co_await engine::WaitForSeconds(1.0f);
    }
}

engine::Routine GameOptionsManager::CountDownClock() {
    for (;;) {
        TickCountDown();
        co_await engine::WaitForSeconds(1.0f);
    }
}

// One tick stands for one second of play. A tick that falls in a pause is dropped, not made up
// later.
void GameOptionsManager::TickScoreTime() {
    if (GamePaused()) return;
    scoreTime += 1;
    if (UIManager* ui = UIManager::Instance()) ui->ShowScoreTime(FormatClock(scoreTime));
}

void GameOptionsManager::TickCountDown() {
    if (!isDarkFloorScene || GamePaused()) return;
    countDownTime -= 1;
    // Shown before the refill below, so the last tick reads 00:00:00: a clock at 1 drops to 0, is
    // displayed, and only then goes back to the full time.
    if (UIManager* ui = UIManager::Instance()) ui->ShowCountDownTime(FormatClock(countDownTime));
    if (countDownTime > 0) return;
    // A clock left at 0 would trigger the ending again on the next tick outside a pause.
    countDownTime = levelSavePointInfo.timeCountDown;
    // A scene without the film skips it: its end is what matters.
    CutSceneManager* cuts = CutSceneManager::Instance();
    if (cuts && cuts->cutsceneEvilgirl) {
        cuts->PlayCutsceneEvilgirl();
    } else {
        // Pausing comes first, so the game does not run on behind the screen that the next call
        // opens.
        if (GameManager* gm = GameManager::Instance()) gm->PauseGame();
        EndingCutSceneEvilGirl();
    }
}

void GameOptionsManager::RefreshDisplayLifePoint() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const std::string life =
        Term("LifePoint") + ": " + std::to_string(lifePoint) + "/" + std::to_string(kLifePointFigure);
    ui->SetLifePointTxt(life);
    ui->SetLifePointInPauseUI(life);
    RefreshRequestButton();
}

void GameOptionsManager::RefreshRequestButton() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Above 7 the button drops its figures. With a maximum of 3 and 2 requests left, the
    // translated word is followed by (2/3).
    if (maxRequestGetLifePoint > 7)
        ui->SetbtnGetPointText(Term("Continue"));
    else
        ui->SetbtnGetPointText(Term("Continue") + " (" + std::to_string(requestGetLifePointCount) + "/" +
                               std::to_string(maxRequestGetLifePoint) + ")");
}

// Tries the outcomes in order: spend a life point in stock, request one while requests are left,
// or end the game. With 1 life point and 0 requests the player can therefore still continue.
void GameOptionsManager::CheckConditionGameOver() {
    UIManager* ui = UIManager::Instance();
    if (lifePoint > 0) {
        if (ui) ui->ShowUseLifePointButton();
    } else if (requestGetLifePointCount <= 0) {
        if (ui) ui->ShowCutSceneGameOver();
    } else if (ui) {
        ui->ShowGetLifePointButton();
    }
}

// Trades one life point for a revival and does nothing when the stock is empty. Player and enemy
// are reset before ResumeGame, so play does not go on with a dead player.
void GameOptionsManager::UseLifePoint() {
    if (lifePoint <= 0) return;
    lifePoint -= 1;
    if (HealthManager* health = HealthManager::Instance.Get()) health->RevivePlayer();
    if (PlayerController* p = PlayerController::Instance()) p->RevivePlayer();
    if (EnemyBase* boss = EnemyBase::Instance()) {
        boss->ContinuesEnemy();
        boss->ResetPosition();
    }
    RefreshDisplayLifePoint();
    // Stored at once and not only at the next save, so leaving the game now does not give the
    // spent point back.
    Prefs::SetInt(K::LifePoint, lifePoint);
    if (GameManager* gm = GameManager::Instance()) gm->ResumeGame();
    MyFireBaseTracking::TrackEvent(GameConstant::Continue);
}

// Only passes the request on; both counts stay as they are until GetLifePointSuccessed.
void GameOptionsManager::GetLifePoint() { AdsManager::Instance().GetLifePointByAds(); }

// A dead player spends the new point at once, so a stock of 0 goes to 1 and back to 0; a living
// player keeps it. The request is taken off after that, so the display refreshed inside
// UseLifePoint is out of date and has to be refreshed again.
void GameOptionsManager::GetLifePointSuccessed() {
    lifePoint += 1;
    PlayerController* p = PlayerController::Instance();
    if (p && p->IsDead()) UseLifePoint();
    // Never below 0: a grant with no request left must not make the count negative.
    if (requestGetLifePointCount > 0) requestGetLifePointCount -= 1;
    RefreshDisplayLifePoint();
    CheckAdsReady();
}

// The button needs both a ready ad and a request left. Either can change during play, so the check
// is repeated after a grant and when the application regains focus.
void GameOptionsManager::CheckAdsReady() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    const bool ready = AdsManager::Instance().isRewardedAdsReady(PlacementKeyConst::GetLifePointPlacement);
    ui->SetInteractableOfGetLifePointBtn(ready && requestGetLifePointCount > 0);
}

void GameOptionsManager::ContinuesGameWithSavePoint() { AdsManager::Instance().ContinuesWithSavePointByAds(); }

// The score and the flag must be set before Load, because the manager of the reloaded scene reads
// them: Awake takes the stored score, and OnLoad and Start test the flag.
void GameOptionsManager::ResetToSavePointByMode() {
    Prefs::SetInt(K::IsLoadSaveToContinuesGame, Prefs::BoolToInt(levelSavePointInfo.isReloadToLastPoint));
    // The failed attempt's play time stays in the score, whichever way the floors restart.
    Prefs::SetFloat(K::ScoreTime, scoreTime);
    g_afterTimeOut = true;
    if (LoadScene* loader = LoadScene::Instance())
        loader->Load(GameConstant::SceneDarkfloors);
    else
        engine::Debug::LogError("GameOptionsManager: no scene loader to restart the dark floors with");
}

void GameOptionsManager::EndingCutSceneEvilGirl() {
    if (levelSavePointInfo.isOverGame) {
        // Through the game manager so the finished game cannot be continued.
        if (GameManager* gm = GameManager::Instance())
            gm->ShowEndGameUI();
        else if (UIManager* ui = UIManager::Instance())
            ui->ShowEndGameUI();
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->ShowContinuesWithSavePointConfirmUI();
    }
}

// The count is read back after the write, so field and store agree before the UI is refreshed.
void GameOptionsManager::AddPepperSprayInventory(int number) {
    pepperSprayCount += number;
    Prefs::SetInt(K::PepperSpray, pepperSprayCount);
    pepperSprayCount = Prefs::GetInt(K::PepperSpray, 0);
    if (UIManager* ui = UIManager::Instance()) ui->RefreshSprayInventory();
}

void GameOptionsManager::UsePepperSprayInventory(int number) {
    pepperSprayCount -= number;
    Prefs::SetInt(K::PepperSpray, pepperSprayCount);
    pepperSprayCount = Prefs::GetInt(K::PepperSpray, 0);
    if (UIManager* ui = UIManager::Instance()) ui->RefreshSprayInventory();
}

// The score is the play time in whole seconds: 59.9 is sent as 59.
void GameOptionsManager::ReportScore() {
    GameServicesManager::Instance().ReportScore(currentGameMode, static_cast<int>(scoreTime));
}

// A std::exception from the save ends here as a log line, so Start and the pause handler that call
// this can carry on.
void GameOptionsManager::SaveNow(const char* why) {
    SaveLoadGameHandle* save = SaveLoadGameHandle::Instance();
    if (!save) return;
    try {
        save->SaveGame();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Saving on ") + why + " failed: " + e.what());
    }
}

void GameOptionsManager::GiveSpecialGun() {
    Gun* gun = specialGun.Get();
    PlayerController* p = PlayerController::Instance();
    if (!gun || !p) return;
    // Handed over once per game: a continued game got it back (or not, if it was dropped)
    // from the records, and handing it again would push the saved item out of the hand.
    if (gun->isGot || gun->isUsing) return;
    gun->gameObject()->SetActive(true);
    gun->Use(p->ItemCaring(), p->HoldItemPoint(), p->transform());
}

void GameOptionsManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    engine::Debug::LogError("Pause Game => Save Data");
    if (SaveLoadGameHandle::Instance() && isSceneGameplay && !AdsManager::Instance().IsPlayingAds)
        SaveNow("application pause");
}

void GameOptionsManager::OnApplicationFocus(bool focused) {
    if (focused && isSceneGameplay && SaveLoadGameHandle::Instance()) CheckAdsReady();
}

// Life points go to the settings and not into the record, so Awake brings them back and OnLoad
// does not. The three names in the record must match the ones OnLoad asks for.
SaveRecord GameOptionsManager::OnSave() {
    Prefs::SetInt(K::HasSaveGame, 1);
    Prefs::SetInt(K::LifePoint, lifePoint);
    SaveRecord r;
    r.Set("ScoreTime", scoreTime);
    r.Set("RequestGetLifePointCount", requestGetLifePointCount);
    r.Set("countDownTime", countDownTime);
    return r;
}

// Replaces values set by Awake with checked ones from the save. Without a record they stay as they
// are and isLoaded remains false.
void GameOptionsManager::OnLoad() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return;
    auto r = handle->LoadGameDataByKey(GetKey());
    if (!r) return;
    isLoaded = true;
    if (g_afterTimeOut && isDarkFloorScene) return;  // Start refills the clock; score and requests carry on
    const float score = r->Get("ScoreTime", scoreTime);
    if (std::isfinite(score) && score >= 0)
        scoreTime = score;
    else
        engine::Debug::LogError("Saved \"ScoreTime\" is not a play time; keeping " + FormatClock(scoreTime));
    const int requests = r->Get("RequestGetLifePointCount", requestGetLifePointCount);
    // A saved 5 in a mode that allows 3 becomes 3, and a saved -1 becomes 0.
    requestGetLifePointCount = std::clamp(requests, 0, maxRequestGetLifePoint);
    if (requests != requestGetLifePointCount)
        engine::Debug::LogError("Saved \"RequestGetLifePointCount\" is " + std::to_string(requests) + "; using " +
                                std::to_string(requestGetLifePointCount));
    const float full = levelSavePointInfo.timeCountDown;
    const float left = r->Get("countDownTime", countDownTime);
    // With a limit of 600 seconds a saved 240 is taken over, while 0, 700 or NaN start the clock
    // at 600.
    if (std::isfinite(left) && left > 0 && left <= full) {
        countDownTime = left;
    } else {
        engine::Debug::LogError("Saved \"countDownTime\" is outside the mode's limit; starting the clock from full");
        countDownTime = full;
    }
}

void GameOptionsManager::Describe(engine::Fields& f) {
    f.Field("specialGun", specialGun);
    f.Field("lifePoint", lifePoint);
    f.Field("maxRequestGetLifePoint", maxRequestGetLifePoint);
    f.Field("requestGetLifePointCount", requestGetLifePointCount);
    f.Field("currentGameMode", currentGameMode);
    // GoToDarkFloor looks this value up by the string "scoreTime", so the two names must stay
    // alike.
    f.Field("scoreTime", scoreTime);
    f.Field("countDownTime", countDownTime);
    f.Field("isSceneGameplay", isSceneGameplay);
    f.Field("isDarkFloorScene", isDarkFloorScene);
    f.Field("pepperSprayCount", pepperSprayCount);
    f.Field("levelSavePointInfo", levelSavePointInfo);
    f.Field("isLoaded", isLoaded);
    f.Field("IsPlayingAds", IsPlayingAds);
    // The setters of these properties are empty, so a write through them changes nothing.
    f.Property("IsSceneGameplay", [this] { return isSceneGameplay; }, [](bool) {});
    f.Property("ScoreTime", [this] { return scoreTime; }, [](float) {});
    f.Property("PepperSprayCount", [this] { return pepperSprayCount; }, [](int) {});
    f.Operation("CheckConditionGameOver", [this] { CheckConditionGameOver(); });
    f.Operation("UseLifePoint", [this] { UseLifePoint(); });
    f.Operation("GetLifePoint", [this] { GetLifePoint(); });
    f.Operation("GetLifePointSuccessed", [this] { GetLifePointSuccessed(); });
    f.Operation("CheckAdsReady", [this] { CheckAdsReady(); });
    f.Operation("ContinuesGameWithSavePoint", [this] { ContinuesGameWithSavePoint(); });
    f.Operation("ResetToSavePointByMode", [this] { ResetToSavePointByMode(); });
    f.Operation("EndingCutSceneEvilGirl", [this] { EndingCutSceneEvilGirl(); });
    f.Operation("AddPepperSprayInventory", [this](int n) { AddPepperSprayInventory(n); });
    f.Operation("UsePepperSprayInventory", [this](int n) { UsePepperSprayInventory(n); });
    f.Operation("ReportScore", [this] { ReportScore(); });
    f.Operation("ResetScoreTime", [this] { ResetScoreTime(); });
    f.Operation("RefreshDisplayLifePoint", [this] { RefreshDisplayLifePoint(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::GameOptionsManager, "GameOptionsManager");
