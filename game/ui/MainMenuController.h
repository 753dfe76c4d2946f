#pragma once
#include "engine/core/Object.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// The main menu: Play, Continue, Settings and High score, each opening its screen
// (the side panels and logo step aside while one is open).
class MainMenuController : public UIBase {
  public:
    engine::Ref<engine::Button> btnPlay, btnHightScore, btnSetting, btnContinues;
    engine::Ref<engine::GameObject> objLeft, objRight, Logo;
    engine::Ref<engine::GameObject> _UISetting, _UILanguage, _UICredits, _UIHightScore, _UIGameMode;
    engine::Ref<engine::GameObject> _UIRating;  // the rating screen, opened from its menu button
    // Opened over the settings: the brightness calibration and the display and controls screen.
    engine::Ref<engine::GameObject> _UIBrightness, _UIMoreSettings, _UIControls;
    engine::Ref<engine::GameObject> canvasUI;
    engine::Ref<engine::GameObject> backGround;
    engine::Ref<engine::Text> versionTxt;

    engine::GameObject* CanvasUI() const { return canvasUI.Get(); }
    engine::GameObject* BackGround() const { return backGround.Get(); }

    void BackToMainMenu() {}
    void OnSetingPanel() {}
    void LogOutGameServices();
    void QuitGame();
    void OpenRating() { Open(_UIRating.Get()); }
    void OpenBrightness();
    void OpenMoreSettings();
    void OpenControls();

    // Continue works only with a save to continue.
    void RefreshContinue();
    // "Verion {0}({1})": the application's version and the bundle code.
    static std::string VersionLine();

    void Start() override;
    void OnEnable() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

  private:
    void Open(engine::GameObject* screen);
    void ShowSides(bool show);
    void OnContinuesGameByAdsProcess();
    std::vector<engine::Subscription> subs_;
};

}  // namespace Assets::Scripts
