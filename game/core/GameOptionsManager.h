#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/GameModeEnum.h"
#include "game/core/LevelSavePointInfo.h"
#include "game/core/SingletonSingle.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts {

class Gun;

// What the chosen mode and the player's stock decide for one play scene: life
// points and the extra ones still to request, the score clock, the dark-floor
// countdown, pepper spray and the save point.
class GameOptionsManager : public SingletonSingle<GameOptionsManager>, public ISaveable {
public:
    // Stored stock outside these bounds is a damaged or edited settings file.
    static constexpr int kMaxStock = 999;
    // The life-point text always reads "n/3"; life points are not capped by it.
    static constexpr int kLifePointFigure = 3;

    engine::Ref<Gun> specialGun;
    int lifePoint = 0;
    int maxRequestGetLifePoint = 0;
    int requestGetLifePointCount = 0;
    GameModeEnum currentGameMode = GameModeEnum::Practice;
    float scoreTime = 0;
    float countDownTime = 0;
    bool isSceneGameplay = false;
    bool isDarkFloorScene = false;
    int pepperSprayCount = 0;
    LevelSavePointInfo levelSavePointInfo;
    bool isLoaded = false;
    bool IsPlayingAds = false;  // not used

    bool IsSceneGameplay() const { return isSceneGameplay; }
    float ScoreTime() const { return scoreTime; }
    int PepperSprayCount() const { return pepperSprayCount; }

    void CheckConditionGameOver();
    void UseLifePoint();
    void GetLifePoint();
    void GetLifePointSuccessed();
    void CheckAdsReady();
    void ContinuesGameWithSavePoint();
    void ResetToSavePointByMode();
    void EndingCutSceneEvilGirl();
    void AddPepperSprayInventory(int number);
    void UsePepperSprayInventory(int number);
    void ReportScore();
    void ResetScoreTime() { scoreTime = 0; }
    void RefreshDisplayLifePoint();

    std::string GetKey() override { return "GameManager"; }
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void Describe(engine::Fields& f) override;

    // "hh:mm:ss" of a span of whole seconds; the hours wrap after 23.
    static std::string FormatClock(float seconds);
    // The settings a new game must not inherit from the last one.
    static void ResetForNewGame();

    // One clock tick each; the routines call them once a second.
    void TickScoreTime();
    void TickCountDown();

private:
    engine::Routine ScoreClock();
    engine::Routine CountDownClock();
    bool GamePaused() const;
    void SaveNow(const char* why);
    void GiveSpecialGun();
    void RefreshRequestButton();
    engine::Coroutine scoreClock_{}, countDownClock_{};
    engine::Subscription languageSub_;
};

}  // namespace Assets::Scripts
