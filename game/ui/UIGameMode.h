#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "game/ui/UIBase.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Assets::Scripts {

// The game-mode screen: picks the mode, blood, play-for-score and skip-intro, then
// starts a new game.
class UIGameMode : public UIBase {
  public:
    engine::Ref<engine::Text> txtGameRules;
    engine::Ref<engine::Toggle> practiceMode, easyMode, normalMode, hardMode, extremeMode;
    engine::Ref<engine::Toggle> bloodToggle, playWithScoreToggle, introToggle;
    engine::Ref<engine::GameObject> brightnessScreen;  // shown once before the first game
    int id = 0;
    int currentGameModeId = 0;
    bool isInit = false;

    static inline engine::Event<UIGameMode*> OnHidePopup;

    void OnSelectMode(int value);
    void OnSelectToggleSkipIntro(bool isOn);
    void LoadSceneGamePlay();
    void TrackGameMode();
    void OnTogglePracticeChanged(bool isOn) {
        if (isOn) OnSelectMode(0);
    }
    void OnToggleEasyChanged(bool isOn) {
        if (isOn) OnSelectMode(1);
    }
    void OnToggleNormalChanged(bool isOn) {
        if (isOn) OnSelectMode(2);
    }
    void OnToggleHardChanged(bool isOn) {
        if (isOn) OnSelectMode(3);
    }
    void OnToggleExtremeChanged(bool isOn) {
        if (isOn) OnSelectMode(4);
    }
    void OnToggleBloodChanged(bool isOn);
    void OnTogglePlayWithScoreChanged(bool isOn);
    void SetMode(int modeId);
    void OnClose() override;

    // The rules term of a mode: "PracticeContent" … "ExtremeContent" (Practice outside 1–4).
    static const char* RulesTerm(int modeId);
    // The analytics event of a mode: "practice_mode" … "extreme_mode".
    static const std::string& ModeEvent(int modeId);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

  private:
    engine::Routine InitNextFrame();
    engine::Toggle* ToggleOf(int modeId) const;
    std::vector<engine::Subscription> subs_;
    engine::Subscription langSub_;
};

}  // namespace Assets::Scripts
