/*
 * Lets the player choose a mode and options, stores them as preferences and starts a new game. A
 * mode toggle that turns on leads to OnSelectMode, which stores the mode and has SetMode show its
 * toggle and rules text. The option toggles are loaded in Awake, but the stored mode is loaded a
 * frame after each enabling, and isInit tells whether that has happened.
 */
#include "game/ui/UIGameMode.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneFlow.h"
#include "game/i18n/I18nExtension.h"
#include "game/i18n/SetLanguage.h"
#include "game/ui/UIBrightness.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UIGameMode, "UIGameMode");

namespace Assets::Scripts {

// ModeEvent and ToggleOf use the same ids and the same fallback to practice, so a new mode needs a
// case in all three.
const char* UIGameMode::RulesTerm(int modeId) {
    switch (modeId) {
        case 1:
            return "EasyContent";
        case 2:
            return "NormalContent";
        case 3:
            return "HardContent";
        case 4:
            return "ExtremeContent";
        default:
            return "PracticeContent";
    }
}

const std::string& UIGameMode::ModeEvent(int modeId) {
    switch (modeId) {
        case 1:
            return GameConstant::EsayMode;
        case 2:
            return GameConstant::NormalMode;
        case 3:
            return GameConstant::HardMode;
        case 4:
            return GameConstant::ExtremeMode;
        default:
            return GameConstant::PracticeMode;
    }
}

engine::Toggle* UIGameMode::ToggleOf(int modeId) const {
    switch (modeId) {
        case 1:
            return easyMode.Get();
        case 2:
            return normalMode.Get();
        case 3:
            return hardMode.Get();
        case 4:
            return extremeMode.Get();
        default:
            return practiceMode.Get();
    }
}

void UIGameMode::Awake() {
    UIBase::Awake();
    // The handler is passed as a pointer to a member function, so one lambda can wire toggles that
    // store different preferences.
    auto bind = [this](engine::Toggle* t, const char* key, void (UIGameMode::*handler)(bool)) {
        if (!t) return;
        subs_.push_back(t->onValueChanged.AddListener([this, handler](bool on) { (this->*handler)(on); }));
        // Loaded without notifying, so opening the screen does not write the value back.
        t->SetIsOnWithoutNotify(Prefs::GetInt(key, 0) != 0);
    };
    bind(bloodToggle.Get(), PlayerPrefsKey::IsOnBloodConfig, &UIGameMode::OnToggleBloodChanged);
    bind(introToggle.Get(), PlayerPrefsKey::IsOnSkipIntro, &UIGameMode::OnSelectToggleSkipIntro);
    bind(playWithScoreToggle.Get(), PlayerPrefsKey::IsOnPlayWithScore,
         &UIGameMode::OnTogglePlayWithScoreChanged);
    // The mode toggles are only wired here; InitNextFrame turns on the stored one.
    const std::pair<engine::Toggle*, void (UIGameMode::*)(bool)> modes[] = {
        {practiceMode.Get(), &UIGameMode::OnTogglePracticeChanged},
        {easyMode.Get(), &UIGameMode::OnToggleEasyChanged},
        {normalMode.Get(), &UIGameMode::OnToggleNormalChanged},
        {hardMode.Get(), &UIGameMode::OnToggleHardChanged},
        {extremeMode.Get(), &UIGameMode::OnToggleExtremeChanged}};
    // The init capture copies the handler, because a lambda could not capture a structured binding
    // by name before C++20.
    for (auto [t, handler] : modes)
        if (t)
            subs_.push_back(
                t->onValueChanged.AddListener([this, handler = handler](bool on) { (this->*handler)(on); }));
    // The rules text follows the language.
    langSub_ = SetLanguage::OnSetCurrentLanguage().Subscribe([this](SetLanguage*) {
        // Before the stored mode is loaded, currentGameModeId may still be its initial 0, and
        // selecting that could store practice over the player's choice.
        if (isInit) SetMode(currentGameModeId);
    });
}

void UIGameMode::OnEnable() {
    // Until the coroutine has loaded the mode, a language change leaves the toggles alone.
    isInit = false;
    StartCoroutine(InitNextFrame());
}

engine::Routine UIGameMode::InitNextFrame() {
    co_await engine::NextFrame{};
    id = currentGameModeId = Prefs::GetInt(PlayerPrefsKey::Current_Game_Mode, 0);
    SetMode(id);
    isInit = true;
}

void UIGameMode::SetMode(int modeId) {
    // Turning the toggle on can run its handler, which comes back here through OnSelectMode. The
    // round ends because the toggle is already on the second time, so this relies on SetIsOn
    // reporting real changes only.
    if (engine::Toggle* t = ToggleOf(modeId)) t->SetIsOn(true);
    if (txtGameRules) txtGameRules->SetText(I18nExtension::GetTextI18n(RulesTerm(modeId)));
}

// Choosing Hard passes 3: the preference becomes 3, the rules show "HardContent", and
// currentGameModeId is 3 for the event TrackGameMode logs.
void UIGameMode::OnSelectMode(int value) {
    Prefs::SetInt(PlayerPrefsKey::Current_Game_Mode, value);
    SetMode(value);
    currentGameModeId = value;
}

void UIGameMode::OnToggleBloodChanged(bool isOn) {
    Prefs::SetInt(PlayerPrefsKey::IsOnBloodConfig, Prefs::BoolToInt(isOn));
}

void UIGameMode::OnTogglePlayWithScoreChanged(bool isOn) {
    Prefs::SetInt(PlayerPrefsKey::IsOnPlayWithScore, Prefs::BoolToInt(isOn));
}

void UIGameMode::OnSelectToggleSkipIntro(bool isOn) {
    Prefs::SetInt(PlayerPrefsKey::IsOnSkipIntro, Prefs::BoolToInt(isOn));
}

// LoadSceneGamePlay does not call this, so a start button that wants the events has to trigger
// both.
void UIGameMode::TrackGameMode() {
    FacadeHooks::LogEvent(ModeEvent(currentGameModeId));
    FacadeHooks::LogEvent(GameConstant::Session_Start);
}

// The scene flow's new game stores exactly what a new game needs and loads its first scene.
// A player who never calibrated the brightness does that first, in the dark house's light.
void UIGameMode::LoadSceneGamePlay() {
    if (brightnessScreen && !UIBrightness::IsCalibrated())
        if (auto* b = brightnessScreen->GetComponent<UIBrightness>()) {
            // Set before the screen is shown; its Done then starts the game in place of this
            // method.
            b->startGameWhenDone = true;
            brightnessScreen->SetActive(true);
            return;
        }
    // Reached when the brightness was calibrated earlier or no usable brightness screen is bound.
    SceneFlow::NewGame();
}

// Replaces the base version to raise OnHidePopup as well; its listeners find the object already
// inactive.
void UIGameMode::OnClose() {
    gameObject()->SetActive(false);
    OnHidePopup.Invoke(this);
}

// The language event does not belong to this object, and its listener captures this, so the
// subscription must end with the screen.
void UIGameMode::OnDestroy() {
    subs_.clear();
    langSub_.Cancel();
}

void UIGameMode::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("txtGameRules", txtGameRules);
    f.Field("practiceMode", practiceMode);
    f.Field("easyMode", easyMode);
    f.Field("normalMode", normalMode);
    f.Field("hardMode", hardMode);
    f.Field("extremeMode", extremeMode);
    f.Field("bloodToggle", bloodToggle);
    f.Field("playWithScoreToggle", playWithScoreToggle);
    f.Field("introToggle", introToggle);
    f.Field("brightnessScreen", brightnessScreen);
    f.Field("id", id);
    f.Field("currentGameModeId", currentGameModeId);
    f.Field("isInit", isInit);
    f.Operation("OnSelectMode", [this](int v) { OnSelectMode(v); });
    f.Operation("OnSelectToggleSkipIntro", [this](bool on) { OnSelectToggleSkipIntro(on); });
    f.Operation("LoadSceneGamePlay", [this] { LoadSceneGamePlay(); });
    f.Operation("TrackGameMode", [this] { TrackGameMode(); });
}

}  // namespace Assets::Scripts
