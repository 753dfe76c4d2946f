// The game options of a play scene: the death screen's offers, the two clocks, spray,
// the save point and the record that carries them through the real save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "../saveload/SaveFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/saveload/JsonManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptionsManager.h"
#include "game/core/SceneFlow.h"
#include "game/player/HealthManager.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/ui/GunAttackBtn.h"
#include "game/ui/UIManager.h"
#include "game/world/Gun.h"

namespace {

using Assets::Scripts::GameManager;
using Assets::Scripts::GameOptionsManager;
using Assets::Scripts::PlayerController;
using Assets::Scripts::UIManager;
using engine::PlayerPrefs;
using wmtest::Harness;
namespace K = Assets::Scripts;
using Keys = Assets::Scripts::PlayerPrefsKey;

// A bare object with no comma around it, because EnterPlay joins the scene's objects and supplies
// the commas. The camera reference is a path from the root, so renaming either object here means
// changing "PLAYER/Main Camera" as well.
const char* kPlayer = R"({"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [0, 1.02, -5]},
  "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}},
                 {"type": "PlayerController", "fields": {"playerData": "PlayerData", "cameraMain": "PLAYER/Main Camera"}}],
  "children": [{"name": "Main Camera", "transform": {"position": [0, 0.9, 0]}, "components": [{"type": "Camera"}]}]})";

// The options keep some state outside the scene, such as the remaining requests, so the fixture
// resets it both before and after each test. Otherwise one test's spent requests would show up in
// the next.
class Options : public wmtest::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        GameOptionsManager::ResetForNewGame();
        // The expected texts below are English, so the language is fixed here instead of being
        // taken from whatever ran before.
        engine::Localization::SetCurrentLanguage("English");
    }
    void TearDown() override {
        GameOptionsManager::ResetForNewGame();
        SaveFixture::TearDown();
    }
    // A play scene with the game manager, the options, a player and the HUD; started.
    GameOptionsManager* EnterPlay(const std::string& scene, const std::string& extra = "") {
        // The quoted name is searched for, so the options' specialGun field is filled in only when
        // the extra objects really hold that gun. Other scenes leave the field out instead of
        // naming an object that does not exist.
        const bool gun = extra.find("\"SpecialGun\"") != std::string::npos;
        // The extra objects go last and bring their leading comma only when there are some, so the
        // list stays valid for an empty string.
        Enter(scene, std::string(R"({"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Options", "components": [{"type": "GameOptionsManager", "fields": {)") +
                         (gun ? R"("specialGun": "SpecialGun#Gun")" : "") + "}}]}," + kPlayer + R"(, {"name": "HUD", "prefab": "HUD"})" + (extra.empty() ? "" : "," + extra));
        // Two frames pass before the pointer is handed out, so callers see the scene already
        // started. The first clock tick belongs to this start, which is why the figures below are
        // one tick ahead of the whole seconds run.
        h->Step(2);
        return GameOptionsManager::Instance();
    }
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text : "<none>"; }
    // Asks for activity in the hierarchy, so an object that is on under a hidden parent counts as
    // not shown, and so does a null reference.
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
    static bool TextShown(const engine::Ref<engine::Text>& t) { return t && t->gameObject()->activeInHierarchy(); }
    // Dereferences without a check, so it may be called only after EnterPlay has built the HUD.
    // The reference belongs to that scene and must be fetched again after the next entry.
    static UIManager& Ui() { return *UIManager::Instance(); }
};

TEST_F(Options, TheDeathScreenOffersWhatTheStockAllows) {
    // A point in stock wins whether or not requests remain (1/0 and 2/3). With no point, a
    // remaining request brings up the get button (0/2), and with neither the game is over (0/0).
    struct Case {
        int life, requests;
        bool useButton, getButton, gameOver;
    } cases[] = {{1, 0, true, false, false}, {2, 3, true, false, false}, {0, 2, false, true, false}, {0, 0, false, false, true}};
    for (const Case& c : cases) {
        // The stock has to be in the store before the scene is entered, as the options pick it up
        // from there. The request count is a field of the component and is set after entry.
        PlayerPrefs::SetInt(Keys::LifePoint, c.life);
        PlayerPrefs::SetInt(Keys::HasSaveGame, 1);
        auto* o = EnterPlay("ShellLab");
        o->requestGetLifePointCount = c.requests;
        GameManager::Instance()->ShowDeadUI();
        const auto& ui = Ui();
        EXPECT_EQ(ui.useLifePointBtn->gameObject()->activeSelf(), c.useButton) << c.life << "/" << c.requests;
        EXPECT_EQ(ui.getLifePointBtn->gameObject()->activeSelf(), c.getButton) << c.life << "/" << c.requests;
        // Without the cutscene system the game-over film is skipped straight to the end screen.
        EXPECT_EQ(Shown(ui.EndGameUI), c.gameOver) << c.life << "/" << c.requests;
        // The flag was set to 1 above, so a 0 here can only come from the game-over path, and the
        // other rows prove that merely dying leaves it alone.
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::HasSaveGame), c.gameOver ? 0 : 1);
    }
}

TEST_F(Options, AGrantedLifePointIsSpentAtOnceOnADeadPlayer) {
    PlayerPrefs::SetInt(Keys::LifePoint, 0);
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 2);
    auto* o = EnterPlay("GamePlay");
    // The shared player has no health component, so this test adds one and empties it. The revival
    // is then visible as health above zero.
    auto* health = PlayerController::Instance()->gameObject()->AddComponent<K::HealthManager>();
    health->Health = 0;
    // Both figures are set by hand so that the label can be worked out: two of two now, one of two
    // after the first grant, none of two after the second.
    o->maxRequestGetLifePoint = 2;
    o->requestGetLifePointCount = 2;
    // The flag is set directly instead of dealing damage, so ShowDeadUI is called by the test
    // itself and exactly once.
    PlayerController::Instance()->playerDied = true;
    GameManager::Instance()->ShowDeadUI();
    ASSERT_TRUE(Ui().getLifePointBtn->gameObject()->activeSelf());
    EXPECT_TRUE(Ui().getLifePointBtn->interactable);

    Ui().GetLifePoint();  // the death screen's button
    // The stock goes 0 → 1 → 0 within the one call. A grant that was not spent would leave 1 here
    // and in the store.
    EXPECT_EQ(o->lifePoint, 0) << "granted and spent";
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::LifePoint), 0);
    EXPECT_EQ(o->requestGetLifePointCount, 1);
    EXPECT_FALSE(PlayerController::Instance()->IsDead()) << "revived";
    EXPECT_GT(health->Health, 0);
    EXPECT_FALSE(GameManager::Instance()->IsGamePause()) << "the game goes on";
    EXPECT_FALSE(Shown(Ui().DeadUI));
    // The label shows requests left over the maximum, and both life point texts must be refreshed
    // too, the one on the pause screen included.
    EXPECT_EQ(Text(Ui().btnGetPointText), "Continue (1/2)");
    EXPECT_EQ(Text(Ui().lifePointTxt), "Life points: 0/3");
    EXPECT_EQ(Text(Ui().lifePointInPauseUI), "Life points: 0/3");

    // The last request: the button can no longer be pressed.
    PlayerController::Instance()->playerDied = true;
    // Takes the count from 1 to 0. The player has to be dead again first, because the first grant
    // revived him.
    Ui().GetLifePoint();
    EXPECT_EQ(o->requestGetLifePointCount, 0);
    EXPECT_FALSE(Ui().getLifePointBtn->interactable);
    EXPECT_EQ(Text(Ui().btnGetPointText), "Continue (0/2)");
}

TEST_F(Options, TheTextsFollowTheLanguageAndTheRequestFigureHidesAboveSeven) {
    PlayerPrefs::SetInt(Keys::LifePoint, 2);
    auto* o = EnterPlay("GamePlay");
    // Seven is the last maximum that shows its figure and eight the first that hides it. The row
    // with 1 comes last to show that the figure returns, and the German check below relies on its
    // 1/1.
    const std::pair<int, const char*> cases[] = {{7, "Continue (7/7)"}, {8, "Continue"}, {99, "Continue"}, {1, "Continue (1/1)"}};
    for (auto [max, text] : cases) {
        o->maxRequestGetLifePoint = o->requestGetLifePointCount = max;
        o->RefreshDisplayLifePoint();
        EXPECT_EQ(Text(Ui().btnGetPointText), text);
    }
    EXPECT_EQ(Text(Ui().lifePointTxt), "Life points: 2/3");
    // No refresh is called after the switch, so the texts must follow the language change by
    // themselves.
    engine::Localization::SetCurrentLanguage("German");
    EXPECT_EQ(Text(Ui().lifePointTxt), "Lebenspunkte: 2/3");
    EXPECT_EQ(Text(Ui().btnGetPointText), "Weiter (1/1)");
    engine::Localization::SetCurrentLanguage("English");
}

TEST_F(Options, ClockFormatWrapsTheHoursOfTheDay) {
    // A full day wraps to zero, so 90061 = 86400 + 3661 reads like 3661, as 01:01:01. Fractions
    // are cut, not rounded (1.9 gives one second), and negative or not-a-number input gives zero.
    const std::pair<float, const char*> cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},       {61, "00:01:01"},    {3661, "01:01:01"},
        {86399, "23:59:59"},   {86400, "00:00:00"},    {90061, "01:01:01"}, {1.9f, "00:00:01"},
        {-5, "00:00:00"},      {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
    };
    for (auto [s, text] : cases) EXPECT_EQ(GameOptionsManager::FormatClock(s), text) << s;
}

TEST_F(Options, TheScoreClockTicksOnStartThenEverySecondOnlyInScoreMode) {
    PlayerPrefs::SetInt(Keys::IsOnPlayWithScore, 1);
    PlayerPrefs::SetFloat(Keys::ScoreTime, 100);
    auto* o = EnterPlay("GamePlay");
    // Ticks fall at 0, 1 and 2 seconds, so 2.5 seconds make three of them: 100 → 103, which is 1
    // minute 43. Ending on a half second keeps the count clear of a tick's edge.
    h->RunFor(2.5f);
    EXPECT_FLOAT_EQ(o->scoreTime, 103);
    EXPECT_EQ(Text(Ui().scoreTimeTxt), "00:01:43");
    EXPECT_TRUE(TextShown(Ui().scoreTimeTxt));

    // The same stored score with the mode off. Neither the component nor the store may move from
    // 100, although more time passes than in the first half.
    PlayerPrefs::SetInt(Keys::IsOnPlayWithScore, 0);
    PlayerPrefs::SetFloat(Keys::ScoreTime, 100);
    o = EnterPlay("GamePlay");
    h->RunFor(3.5f);
    EXPECT_FLOAT_EQ(o->scoreTime, 100);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Keys::ScoreTime), 100);
    EXPECT_FALSE(TextShown(Ui().scoreTimeTxt)) << "score mode off hides the text";
}

TEST_F(Options, PausingStopsBothClocksAndResumingGoesOnFromTheSameValues) {
    PlayerPrefs::SetInt(Keys::IsOnPlayWithScore, 1);
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 0);
    auto* o = EnterPlay("DARKFLOORS");
    const float full = o->levelSavePointInfo.timeCountDown;
    // The checks below subtract up to four seconds, so the level's time must be long enough not to
    // reach zero and start over.
    ASSERT_GT(full, 10);
    h->RunFor(2.5f);
    EXPECT_FLOAT_EQ(o->countDownTime, full - 3);
    EXPECT_FLOAT_EQ(o->scoreTime, 3);
    Ui().ShowPauseGameUI();
    ASSERT_TRUE(GameManager::Instance()->IsGamePause());
    const std::string shown = Text(Ui().countDownTimeTxt);
    // Five seconds would be about five ticks if either clock still ran, so unchanged values prove
    // that both stopped.
    h->RunFor(5);
    EXPECT_FLOAT_EQ(o->countDownTime, full - 3);
    EXPECT_FLOAT_EQ(o->scoreTime, 3);
    EXPECT_EQ(Text(Ui().countDownTimeTxt), shown);
    Ui().ResumeGame();
    // One second holds one tick wherever in the interval the pause fell, so each clock moves by
    // exactly one from its paused value.
    h->RunFor(1.0f);
    EXPECT_FLOAT_EQ(o->countDownTime, full - 4);
    EXPECT_FLOAT_EQ(o->scoreTime, 4);
    EXPECT_EQ(Text(Ui().countDownTimeTxt), GameOptionsManager::FormatClock(full - 4));
}

TEST_F(Options, TheCountdownRunsOnlyInTheDarkFloors) {
    auto* o = EnterPlay("GamePlay");
    const float full = o->levelSavePointInfo.timeCountDown;
    h->RunFor(3);
    // Equal to the level's full time, so the countdown is filled on entry here too but does not
    // lose even the starting tick.
    EXPECT_FLOAT_EQ(o->countDownTime, full);
}

TEST_F(Options, TheCountdownReachingZeroFiresOnThatTickAndStartsAgainFromFull) {
    // The film is a plain object that starts inactive. The cutscene manager refers to it by name,
    // and its being active is how the test sees that the film was started.
    auto* o = EnterPlay("DARKFLOORS", R"({"name": "Cuts", "components": [{"type": "CutSceneManager",
                                           "fields": {"cutsceneEvilgirl": "Evilgirl"}}]},
                                         {"name": "Evilgirl", "active": false})");
    engine::GameObject* film = Harness::Find("Evilgirl");
    const float full = o->levelSavePointInfo.timeCountDown;
    // Set after entry, so the starting tick has already been taken and the next two ticks go 2 → 1
    // → 0.
    o->countDownTime = 2;
    h->RunFor(1.05f);  // the tick at 1 s: 2 → 1
    EXPECT_FLOAT_EQ(o->countDownTime, 1);
    EXPECT_FALSE(film->activeSelf());
    h->RunFor(1.0f);  // 1 → 0: fires now
    EXPECT_TRUE(film->activeSelf()) << "the evil-girl film plays";
    // The value is refilled in the same tick that fires, while the text still reads zero. It is
    // the next tick that brings the two together again.
    EXPECT_FLOAT_EQ(o->countDownTime, full);
    EXPECT_EQ(Text(Ui().countDownTimeTxt), "00:00:00");
    // The test plays the part of the film's end: it switches the object off and then gives control
    // back, because the clock stands still until the game continues.
    film->SetActive(false);
    GameManager::Instance()->ContinuesGame();  // the film's end hands the game back
    h->RunFor(1.0f);
    EXPECT_FLOAT_EQ(o->countDownTime, full - 1);
    EXPECT_FALSE(film->activeSelf()) << "once";
}

TEST_F(Options, AfterTheCountdownTheModeEndsTheGameOrOffersTheSavePoint) {
    // Without the cutscene system its end follows at once; Normal offers the save point, Extreme ends.
    for (int mode : {2, 4}) {
        PlayerPrefs::SetInt(Keys::Current_Game_Mode, mode);
        PlayerPrefs::SetInt(Keys::HasSaveGame, 1);
        auto* o = EnterPlay("DARKFLOORS");
        // The outcome comes from the mode's own level settings, and the assertion then pins which
        // of the two modes ends the game, so a changed asset fails here first.
        const bool ends = o->levelSavePointInfo.isOverGame;
        ASSERT_EQ(ends, mode == 4);
        // One second left means the next tick reaches zero, so a single second of running is
        // enough.
        o->countDownTime = 1;
        h->RunFor(1.0f);
        EXPECT_EQ(Shown(Ui().EndGameUI), ends) << mode;
        EXPECT_EQ(Shown(Ui().ContinuesWithSavePointConfirmUI), !ends) << mode;
        EXPECT_TRUE(GameManager::Instance()->IsGamePause()) << "nothing runs behind either screen";
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::HasSaveGame), ends ? 0 : 1) << "a lost game cannot be continued";
    }
}

TEST_F(Options, EnteringTheDarkFloorsFreshSavesAndAContinueRestoresTheCountdown) {
    StartDriver();
    PlayerPrefs::SetInt(Keys::IsOnPlayWithScore, 1);
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 1);
    SetContinue(false);
    auto* o = EnterPlay("DARKFLOORS");
    const float full = o->levelSavePointInfo.timeCountDown;
    ASSERT_NE(ReadSave().find("\"DARKFLOORS\""), std::string::npos) << "saved on entry";
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::HasSaveGame), 1);
    // Ticks at 0 to 6 seconds make seven, hence full - 7 below.
    h->RunFor(6.5f);
    // Changed after the save on entry, so the 2 found after the restart can only come from the
    // save made on pausing.
    o->requestGetLifePointCount = 2;
    h->runtime().SetApplicationPaused(true);  // the game goes to the background: saved
    // The notice is written at error level although nothing has failed, so it is looked for among
    // the errors.
    EXPECT_TRUE(h->log().ContainsError("Pause Game => Save Data"));
    const float left = o->countDownTime, score = o->scoreTime;
    ASSERT_FLOAT_EQ(left, full - 7);

    Restart();
    StartDriver();
    SetContinue(true);
    // The pointer is taken anew, since the old one belonged to the scene before the restart.
    o = EnterPlay("DARKFLOORS");
    EXPECT_TRUE(o->isLoaded);
    // One tick has run since the restore, at the scene's start.
    EXPECT_FLOAT_EQ(o->countDownTime, left - 1);
    EXPECT_FLOAT_EQ(o->scoreTime, score + 1);
    EXPECT_EQ(o->requestGetLifePointCount, 2);
}

TEST_F(Options, NoSaveOnPauseWhileARewardIsPlaying) {
    StartDriver();
    auto* o = EnterPlay("GamePlay");
    (void)o;
    // The save point's own write may still be on its way to the disk.
    Assets::Scripts::JsonManager::Instance().WaitForWrites();
    // The file is removed only after pending writes have finished. A late write could otherwise
    // bring it back and look like a save on pause.
    std::filesystem::remove(SavePath());
    Assets::Scripts::AdsManager::Instance().IsPlayingAds = true;
    h->runtime().SetApplicationPaused(true);
    Assets::Scripts::AdsManager::Instance().IsPlayingAds = false;
    // Saves are written in the background: wait for any before looking at the disk.
    Assets::Scripts::JsonManager::Instance().WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // The game is resumed first so that the next pause is a real change of state. This second
    // pause, with the flag down, is the counter-check: the same steps do save when no reward is
    // playing.
    h->runtime().SetApplicationPaused(false);
    h->runtime().SetApplicationPaused(true);
    Assets::Scripts::JsonManager::Instance().WaitForWrites();
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(Options, StoredStockOutsideItsBoundsIsClampedAndLogged) {
    // Both stocks are held within 0 to 999. The in-range rows must come through unchanged and
    // without a log entry, and a stored 4 stays 4 although the label counts out of 3.
    struct Case {
        const char* key;
        int stored, expected;
        bool logged;
    } cases[] = {{Keys::LifePoint, -5, 0, true},   {Keys::LifePoint, 1000000000, 999, true}, {Keys::LifePoint, 4, 4, false},
                 {Keys::PepperSpray, -1, 0, true}, {Keys::PepperSpray, 5000, 999, true},     {Keys::PepperSpray, 2, 2, false}};
    for (const Case& c : cases) {
        // Without this, an entry from an earlier row would satisfy or spoil the logged check of a
        // later one.
        h->log().Clear();
        // Both keys get a valid value first, so the one under test is the only one that can be out
        // of range.
        PlayerPrefs::SetInt(Keys::LifePoint, 1);
        PlayerPrefs::SetInt(Keys::PepperSpray, 1);
        PlayerPrefs::SetInt(c.key, c.stored);
        auto* o = EnterPlay("GamePlay");
        const int got = std::string(c.key) == Keys::LifePoint ? o->lifePoint : o->pepperSprayCount;
        EXPECT_EQ(got, c.expected) << c.key << " " << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.expected) << "the store agrees from now on";
        EXPECT_EQ(h->log().ContainsError(std::string("Stored \"") + c.key), c.logged) << c.key << " " << c.stored;
    }
}

TEST_F(Options, ASavedRecordOutsideTheModesLimitsIsClampedOnLoad) {
    StartDriver();
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 2);
    auto* o = EnterPlay("DARKFLOORS");
    // The limits are read from the untouched first run. The second run uses the same mode, so they
    // are what the edited values must be brought back to.
    const float full = o->levelSavePointInfo.timeCountDown;
    const int max = o->maxRequestGetLifePoint;
    // Edit the file as a player might.
    std::string text = ReadSave();
    // Replaces the value of the first field with this name. The value starts four characters after
    // the name's length, for two quotes, a colon and a space, and runs to the next comma, line end
    // or brace, so this suits plain numbers but not strings containing those characters.
    auto put = [&](const std::string& field, const std::string& value) {
        size_t at = text.find("\"" + field + "\": ");
        ASSERT_NE(at, std::string::npos) << field;
        size_t from = at + field.size() + 4, to = text.find_first_of(",\n}", from);
        text.replace(from, to - from, value);
    };
    put("countDownTime", "-40");
    put("RequestGetLifePointCount", "500");
    put("ScoreTime", "-3");
    engine::WriteFileAtomic(SavePath(), text);
    Restart();
    StartDriver();
    SetContinue(true);
    o = EnterPlay("DARKFLOORS");
    // The stored -40 becomes the full time, not zero. Zero would have counted as a time-out
    // straight away.
    EXPECT_FLOAT_EQ(o->countDownTime, full - 1) << "from full, one tick in";
    EXPECT_EQ(o->requestGetLifePointCount, max);
    EXPECT_GE(o->scoreTime, 0);
    for (const char* f : {"\"countDownTime\"", "\"RequestGetLifePointCount\"", "\"ScoreTime\""})
        EXPECT_TRUE(h->log().ContainsError(std::string("Saved ") + f)) << f;
}

TEST_F(Options, RequestsCarryIntoTheNextFreshSceneButNotIntoANewGame) {
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 1);
    auto* o = EnterPlay("GamePlay");
    const int max = o->maxRequestGetLifePoint;
    // Two requests are spent below, so the mode must grant at least two for max - 2 to make sense.
    ASSERT_GE(max, 2);
    // Each success uses up one request, and the count has to outlive this scene's component to be
    // seen in the next one.
    o->GetLifePointSuccessed();
    o->GetLifePointSuccessed();
    o = EnterPlay("DARKFLOORS");
    EXPECT_EQ(o->requestGetLifePointCount, max - 2) << "entering the dark floors fresh does not refill them";
    // Values a new game does not start with, so the checks after NewGame show a real reset and not
    // leftovers that happened to match.
    PlayerPrefs::SetInt(Keys::SlotInventory, 3);
    PlayerPrefs::SetInt(Keys::IsOpenSlotInventoryAds, 1);
    Enter("MainMenu", "");
    Assets::Scripts::SceneFlow::NewGame();
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::SlotInventory), 1) << "a new game starts with one slot again";
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsOpenSlotInventoryAds), 0);
    o = EnterPlay("GamePlay");
    EXPECT_EQ(o->requestGetLifePointCount, max);
}

TEST_F(Options, ATimeOutReloadGivesAFullClockAndKeepsTheFailedAttemptsScore) {
    StartDriver();
    PlayerPrefs::SetInt(Keys::IsOnPlayWithScore, 1);
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 0);  // reloads the last save point
    auto* o = EnterPlay("DARKFLOORS");
    const float full = o->levelSavePointInfo.timeCountDown;
    ASSERT_TRUE(o->levelSavePointInfo.isReloadToLastPoint);
    // Almost no time goes into the save on purpose. If the reload restored it, the clock would
    // read 2 instead of full - 1.
    o->countDownTime = 3;
    GameManager::Instance()->QuitToMainMenu(true);  // a save with almost no time left
    h->RunFor(10);
    // Read after the save was made, so the reload must bring back the failed attempt's latest
    // score, plus the starting tick, whatever the file holds.
    const float score = o->scoreTime;
    o->ResetToSavePointByMode();  // the confirmation's answer; there is no loader here
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::IsLoadSaveToContinuesGame), 1);
    o = EnterPlay("DARKFLOORS");
    EXPECT_TRUE(o->isLoaded);
    EXPECT_FLOAT_EQ(o->countDownTime, full - 1);
    EXPECT_FLOAT_EQ(o->scoreTime, score + 1);
    // The next time-out reload is a normal continue again.
    SetContinue(true);
    // Here the saved time must come back: 50 less the starting tick gives 49. It shows that the
    // full clock was granted for the one reload only.
    o->countDownTime = 50;
    GameManager::Instance()->QuitToMainMenu(true);
    o = EnterPlay("DARKFLOORS");
    EXPECT_FLOAT_EQ(o->countDownTime, 49);
}

TEST_F(Options, PepperSprayIsStoredAndShown) {
    PlayerPrefs::SetInt(Keys::PepperSpray, 1);
    auto* o = EnterPlay("GamePlay");
    EXPECT_EQ(Text(Ui().sprayTxt), "1");
    // Each change must reach the store and the HUD at once, with no new scene: 1 + 2 = 3, then 3 -
    // 1 = 2.
    o->AddPepperSprayInventory(2);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::PepperSpray), 3);
    EXPECT_EQ(Text(Ui().sprayTxt), "3");
    o->UsePepperSprayInventory(1);
    EXPECT_EQ(o->PepperSprayCount(), 2);
    EXPECT_EQ(Text(Ui().sprayTxt), "2");
}

TEST_F(Options, TheSpecialGunIsHandedOverInAPlaySceneWithItsStartingBullets) {
    const std::string gun = R"({"name": "SpecialGun", "tag": "Weapon", "layer": "Item", "transform": {"position": [3, 0, 0]},
        "components": [{"type": "ItemName", "fields": {"itemNameKey": "FlarePistol"}}, {"type": "Gun", "fields": {"bulletType": 2}}],
        "children": [{"name": "Model"}]})";
    // Owning the gun is not enough: the third row owns it in a scene that is not a play scene and
    // gets nothing.
    struct Case {
        const char* scene;
        int hasGun;
        bool handed;
    } cases[] = {{"GamePlay", 1, true}, {"GamePlay", 0, false}, {"ShellLab", 1, false}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt(Keys::HasSpecialGun, c.hasGun);
        PlayerPrefs::SetInt(Keys::BulletSpecialDefaultCount, 4);
        EnterPlay(c.scene, gun);
        auto* p = PlayerController::Instance();
        // The carried item is tested for null first, because in the rows without a handover the
        // hands are empty.
        EXPECT_EQ(p->ItemCaring() && p->ItemCaring()->name == "SpecialGun", c.handed) << c.scene << c.hasGun;
        // Four bullets are stored in every row, but they arrive only together with the gun.
        EXPECT_EQ(p->GetBulletCount(K::BulletTypeEnum::Special), c.handed ? 4 : 0) << c.scene << c.hasGun;
        if (c.handed) EXPECT_TRUE(Shown(engine::Ref<engine::GameObject>(Ui().magNumAttackBtn->gameObject())));
    }
}

}  // namespace


#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "game/core/GunConfig.h"
#include "game/core/MaxLifePoint.h"
#include "game/core/SavePointLevelConfig.h"

namespace {

// The mode values are the level design's: the shipped assets must not drift from it.
TEST(ModeAssets, TheShippedValuesAreTheLevelDesigns) {
    std::string text;
    ASSERT_TRUE(engine::ReadTextFile(engine::Content::Path("design/walkthrough.json"), text));
    const engine::Value design = engine::Value::Parse(text)["modes"];
    auto lives = engine::Resources::Load<Assets::Scripts::MaxLifePoint>("MaxLifePoint");
    auto points = engine::Resources::Load<Assets::Scripts::SavePointLevelConfig>("SavePointLevelConfig");
    auto guns = engine::Resources::Load<Assets::Scripts::GunConfig>("GunConfig");
    ASSERT_TRUE(lives && points && guns);
    // The position is the mode's number, as passed to GetByMode, and the word is its key in the
    // design file. Reordering the list would compare one mode's asset with another mode's design.
    const char* modes[] = {"Practice", "Easy", "Normal", "Hard", "Extreme"};
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(lives->GetByMode(m), design["MaxLifePoint"][modes[m]].AsInt()) << modes[m];
        // This section's keys carry a suffix, such as "NormalMode", while the life points above
        // use the bare "Normal".
        const engine::Value& want = design["SavePointLevelConfig"][std::string(modes[m]) + "Mode"];
        const auto* got = points->GetByMode(m);
        EXPECT_FLOAT_EQ(got->timeCountDown, static_cast<float>(want["timeCountDown"].AsDouble())) << modes[m];
        EXPECT_EQ(got->isReloadToLastPoint, want["isReloadToLastPoint"].AsBool()) << modes[m];
        EXPECT_EQ(got->isOverGame, want["isOverGame"].AsBool()) << modes[m];
    }
    for (const engine::Value& g : design["GunConfig"].AsArray()) {
        // Any type other than "Normal" is taken as Special, so a third kind in the design would
        // need its own case here.
        auto type = g["bulletType"].AsString() == "Normal" ? Assets::Scripts::BulletTypeEnum::Normal
                                                           : Assets::Scripts::BulletTypeEnum::Special;
        EXPECT_EQ(guns->GetDameByKey(type), g["dame"].AsInt());
        EXPECT_FLOAT_EQ(guns->GetTimeToHeal(type), static_cast<float>(g["timeToHeal"].AsDouble()));
    }
}

}  // namespace

#include "engine/services/LocalGameServices.h"
#include "game/services/GameServicesManager.h"

namespace {

// The rescue ending reports the options' play time, in whole seconds, to the mode's board.
TEST(OptionsScoreReport, TheRescueReportsThePlayTimeToTheModesBoard) {
    Harness h;
    h.runtime().scenes().CreateScene("DARKFLOORS");
    // Ownership moves to the services two lines down. The raw pointer is kept only to flush the
    // provider and is valid until another provider is set.
    auto provider = std::make_unique<engine::LocalGameServices>(h.dataDir() + "/services/gameservices.db");
    engine::LocalGameServices* local = provider.get();
    engine::GameServices::SetProvider(std::move(provider));
    // Answers arrive later, not within the call, so each request is followed by this. Flushing and
    // stepping a frame alternate three times, so that work begun in one round can finish in the
    // next.
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            local->Flush();
            h.Step(1);
        }
    };
    auto& services = Assets::Scripts::GameServicesManager::Instance();
    services.Init();
    settle();
    PlayerPrefs::SetInt(Keys::IsOnPlayWithScore, 1);
    // Mode 3 is Hard, which is why the score is read back from "ldb_hard" below.
    PlayerPrefs::SetInt(Keys::Current_Game_Mode, 3);
    auto* o = engine::GameObject::Create("Options")->AddComponent<GameOptionsManager>();
    // The fraction tells cutting from rounding: 1234.7 must be reported as 1234, where rounding
    // would give 1235.
    o->scoreTime = 1234.7f;
    Assets::Scripts::SceneFlow::DaughterRescued();
    settle();
    std::vector<K::PlayerScore> rows;
    // The callback writes into a local by reference, so it has to run in the settle that follows,
    // before the rows are checked and go out of scope.
    services.LoadScore("ldb_hard", [&](const std::string&, const std::vector<K::PlayerScore>& l) { rows = l; });
    settle();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 1234);
    // The provider and the score table outlive this test's objects, so both are cleared for later
    // tests. After this line the raw pointer, and with it settle, must not be used.
    engine::GameServices::SetProvider(nullptr);
    Assets::Scripts::GameServicesManager::DicPlayerScore.clear();
}

}  // namespace
