/*
 * Wires the main menu's buttons and popups together. Start subscribes to the buttons and to static
 * popup events, and subs_ holds those subscriptions until OnDestroy. A screen opened through Open
 * hides the side panels and logo, and the screen's own OnHidePopup event brings them back.
 * Continue takes a longer path: the button asks AdsManager for an ad, and the success event hides
 * the canvas and hands over to SceneFlow. The button's enabled state follows the stored save flag.
 */
#include "game/ui/MainMenuController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioBackGround.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneFlow.h"
#include "game/core/VersionBundleCode.h"
#include "game/services/AdsManager.h"
#include "game/services/GameServicesManager.h"
#include "game/ui/Rating.h"
#include "game/ui/UIBrightness.h"
#include "game/ui/UIGameMode.h"
#include "game/ui/UIHightScore.h"
#include "game/ui/UISetting.h"

WM_REGISTER_COMPONENT(Assets::Scripts::MainMenuController, "MainMenuController");

namespace Assets::Scripts {

// With version "1.2" and bundle code "7" the line reads "Verion 1.2(7)".
std::string MainMenuController::VersionLine() {
    return "Verion " + engine::Application::version() + "(" + VersionBundleCode::BundleVersionCode + ")";
}

// Each reference is checked on its own, so a scene that lacks the logo still toggles both panels.
void MainMenuController::ShowSides(bool show) {
    for (auto* go : {objLeft.Get(), objRight.Get(), Logo.Get()})
        if (go) go->SetActive(show);
}

// A null screen returns before the sides are hidden; otherwise they would vanish with no popup
// open whose closing could bring them back.
void MainMenuController::Open(engine::GameObject* screen) {
    if (!screen) return;
    ShowSides(false);
    screen->SetActive(true);
}

void MainMenuController::Start() {
    // The handlers look up the screen at the moment of the click, so a reference assigned after
    // Start still works.
    if (btnPlay) subs_.push_back(btnPlay->onClick.AddListener([this] { Open(_UIGameMode.Get()); }));
    if (btnSetting) subs_.push_back(btnSetting->onClick.AddListener([this] { Open(_UISetting.Get()); }));
    if (btnHightScore)
        subs_.push_back(btnHightScore->onClick.AddListener([this] { Open(_UIHightScore.Get()); }));
    // This only asks for the ad. The saved game is resumed from the ContinuesGameByAdsSuccessed
    // handler below.
    if (btnContinues)
        subs_.push_back(
            btnContinues->onClick.AddListener([] { AdsManager::Instance().ContinuesGameByAds(); }));
    // Language and credits are activated directly instead of through Open, so the side panels stay
    // as they were.
    subs_.push_back(UISetting::OnShowUILanguage.Subscribe([this](UISetting*) {
        if (_UILanguage) _UILanguage->SetActive(true);
    }));
    subs_.push_back(UISetting::OnShowUICredits.Subscribe([this](UISetting*) {
        if (_UICredits) _UICredits->SetActive(true);
    }));
    // One handler serves four popups: closing any of them shows the sides again, whichever screen
    // hid them.
    auto show = [this] { ShowSides(true); };
    subs_.push_back(UISetting::OnHidePopup.Subscribe([show](UISetting*) { show(); }));
    subs_.push_back(UIHightScore::OnHidePopup.Subscribe([show](UIHightScore*) { show(); }));
    subs_.push_back(UIGameMode::OnHidePopup.Subscribe([show](UIGameMode*) { show(); }));
    subs_.push_back(Rating::OnHidePopup.Subscribe([show](Rating*) { show(); }));
    subs_.push_back(AdsManager::ContinuesGameByAdsSuccessed.Subscribe(
        [this](AdsManager*) { OnContinuesGameByAdsProcess(); }));
    if (versionTxt) versionTxt->SetText(VersionLine());
    UIBrightness::ApplyStored();
    // An inactive menu must not start its music, and the audio object may not exist.
    if (gameObject()->activeInHierarchy())
        if (auto* bg = Tallowby::AudioSystem::AudioBackGround::Instance()) bg->PlayMainMenuMusic();
    RefreshContinue();
}

// A preference that was never written reads as 0, which leaves the button disabled.
void MainMenuController::RefreshContinue() {
    if (btnContinues) btnContinues->interactable = Prefs::GetInt(PlayerPrefsKey::HasSaveGame, 0) != 0;
}

void MainMenuController::OnEnable() { RefreshContinue(); }

// Only regaining focus rereads the save flag; losing it changes nothing.
void MainMenuController::OnApplicationFocus(bool focused) {
    if (focused) RefreshContinue();
}

// Runs when AdsManager reports success. The playing flag is cleared first, so it is reset even
// when there is no LoadScene and the method returns before ContinueGame.
void MainMenuController::OnContinuesGameByAdsProcess() {
    AdsManager::Instance().IsPlayingAds = false;
    if (canvasUI) canvasUI->SetActive(false);
    if (!LoadScene::Instance()) return;
    SceneFlow::ContinueGame();
}

void MainMenuController::OpenBrightness() {
    if (!_UIBrightness) return;
    // Set before the screen is activated, so code that runs on activation already sees false.
    if (auto* b = _UIBrightness->GetComponent<UIBrightness>()) b->startGameWhenDone = false;
    _UIBrightness->SetActive(true);
}

void MainMenuController::OpenMoreSettings() {
    if (_UIMoreSettings) _UIMoreSettings->SetActive(true);
}

void MainMenuController::OpenControls() {
    if (_UIControls) _UIControls->SetActive(true);
}

void MainMenuController::LogOutGameServices() { GameServicesManager::Instance().SignOut(); }

void MainMenuController::QuitGame() { engine::Application::Quit(); }

// The handlers capture this, and static events such as Rating::OnHidePopup outlive the menu, so
// the subscriptions must not outlast it.
void MainMenuController::OnDestroy() { subs_.clear(); }

void MainMenuController::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("btnPlay", btnPlay);
    f.Field("btnHightScore", btnHightScore);
    f.Field("btnSetting", btnSetting);
    f.Field("btnContinues", btnContinues);
    f.Field("objLeft", objLeft);
    f.Field("objRight", objRight);
    f.Field("Logo", Logo);
    f.Field("_UISetting", _UISetting);
    f.Field("_UILanguage", _UILanguage);
    f.Field("_UICredits", _UICredits);
    f.Field("_UIHightScore", _UIHightScore);
    f.Field("_UIGameMode", _UIGameMode);
    f.Field("_UIRating", _UIRating);
    f.Field("_UIBrightness", _UIBrightness);
    f.Field("_UIMoreSettings", _UIMoreSettings);
    f.Field("_UIControls", _UIControls);
    f.Field("canvasUI", canvasUI);
    f.Field("backGround", backGround);
    f.Field("versionTxt", versionTxt);
    // Operations bind a name to a method. OpenRating goes through Open and hides the sides, while
    // OpenBrightness, OpenMoreSettings and OpenControls leave them alone.
    f.Operation("BackToMainMenu", [this] { BackToMainMenu(); });
    f.Operation("OnSetingPanel", [this] { OnSetingPanel(); });
    f.Operation("LogOutGameServices", [this] { LogOutGameServices(); });
    f.Operation("QuitGame", [this] { QuitGame(); });
    f.Operation("OpenRating", [this] { OpenRating(); });
    f.Operation("OpenBrightness", [this] { OpenBrightness(); });
    f.Operation("OpenMoreSettings", [this] { OpenMoreSettings(); });
    f.Operation("OpenControls", [this] { OpenControls(); });
}

}  // namespace Assets::Scripts
