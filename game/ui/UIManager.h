/*
 * Declares the play scene's HUD as a singleton that other code reaches through one instance, with
 * its widgets exposed as public references. What the screen is doing is held in one field, state,
 * as a bit mask: operator| joins flags into a mask and Has tests for them. The remaining methods
 * show, hide or fill single widgets, or serve as button handlers.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "game/core/BulletTypeEnum.h"
#include "game/core/SingletonSingle.h"

namespace engine {
// Forward declarations are enough because the class names these types only as arguments of
// engine::Ref. A source file that calls into a button, text or joystick has to include that type's
// own header.
class Button;
class GameObject;
class Joystick;
class Text;
class TouchField;
}  // namespace engine

namespace Assets::Scripts {

class GunAttackBtn;

// The play scene's HUD: stick and look area, the context buttons, counters, item
// name and help text, and the overlays. A small set of state flags decides which
// overlay may open and which buttons may show.
class UIManager : public SingletonSingle<UIManager> {
public:
    // Single flags are powers of two, so each owns one bit, and the last four names are sums of
    // them: 3 is 1 + 2, 17 is 1 + 16 and 36 is 32 + 4. A new flag must take an unused bit, the
    // next being 64; a value such as 5 would read as GamePlay and Dead together.
    enum class States : int32_t {
        None = 0,
        GamePlay = 1,
        Pause = 2,
        Dead = 4,
        Endgame = 8,
        Hide = 16,
        CutScene = 32,
        GamePlayAndPause = 3,
        GamePlayAndHide = 17,
        cutSceneGameover = 36,
    };

    // Comparing this with == demands the exact mask, while Has also accepts extra bits. With state
    // at 36, Has(Dead) is true because 36 & 4 is 4, yet state == Dead is false. With state at 1,
    // Has(GamePlayAndPause) is false because 1 & 3 is 1, not 3. Has(None) is true for every state.
    States state = States::GamePlay;
    float showHelpTextTime = 5.0f;
    engine::Ref<engine::Text> lifePointTxt, lifePointInPauseUI, btnGetPointText;
    engine::Ref<engine::GameObject> GameUI, CheatUI, DeadUI, GamePlayUI, EndGameUI, PauseGameUI, HintUI,
        PopupConfirmPauseGameUI, DeadUIContinues, PopupConfirmDeadUI;
    engine::Ref<engine::GameObject> GuestUsePepperSprayUI, ContinuesWithSavePointConfirmUI;
    engine::Ref<engine::GameObject> crouchBtn, standBtn, useBtn, hideBtn, getoutBtn, dropBtn, helper;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::GameObject> handle;
    engine::Ref<engine::Button> useLifePointBtn, getLifePointBtn, getLifePointBtnInPause;
    engine::Ref<engine::Text> helperTxt, FPSText, useOrGrabTxt, scoreTimeTxt, countDownTimeTxt, itemNameTxt,
        pistonBulletTxt, magnumBulletTxt, sprayTxt;
    engine::Ref<GunAttackBtn> pistonAttackBtn, magNumAttackBtn;
    engine::Ref<engine::TouchField> touchField;
    engine::Ref<engine::GameObject> listItemCaringUI;
    // Typed as the base Component, so anything beyond that interface needs a cast first.
    engine::Ref<engine::Component> itemDisplayManager;

    // Every bit of f is set in state.
    bool Has(States f) const { return (static_cast<int32_t>(state) & static_cast<int32_t>(f)) == static_cast<int32_t>(f); }

    void ShowDeadUI();
    void ShowEndGameUI();
    void ShowPauseGameUI();
    void ShowHintUI();
    void ShowGuestUsePepperSpray();
    void ShowContinuesWithSavePointConfirmUI();
    void ResumeGame();
    void ShowPopupConfirmUI(bool isShow);
    void OnCutScene();
    void DisableGamePlayUI();
    void EnableAllGameUI();
    void OnHiding();
    void OnGetOut();
    void OnCrouching();
    void OnStanding();
    void ShowUseButton(const std::string& label);
    void ShowHideButton(const std::string& label);
    void ResetInteractButton();
    void DisableInteractButton();
    void ShowItemName(const std::string& name);
    void DisableItemName();
    void ShowHelpText(const std::string& message);
    void ShowDropItem();
    void DisableDropBtn();
    void ShowAttackButton(BulletTypeEnum type);
    void DisableAttackBtn();
    void ShowUseLifePointButton();
    void ShowGetLifePointButton();
    void ShowCutSceneGameOver();
    void SetInteractableOfGetLifePointBtn(bool b);
    void RefreshBulletInventory();
    void RefreshSprayInventory();
    void RefreshListItemCaring();
    void HideScoreTime();
    void ShowScoreTime(const std::string& s);
    void ShowCountDownTime(const std::string& s);
    void SetLifePointTxt(const std::string& s);
    void SetLifePointInPauseUI(const std::string& s);
    void SetbtnGetPointText(const std::string& s);
    void DisableCrouchBtn();
    void DisableStandBtn();
    void DisableUseBtn();
    void DisableHideBtn();
    void DisableGetoutBtn();
    void DisableHelper();
    void DisableUseLifePointBtn();
    void DisableGetLifePointBtn();
    void DisableGetLifePointBtnInPause();
    void DisableJoystick();
    void ShowJoystick();
    void SetJoystickSize(float value);
    // Stick deflection, -1..1 per axis; (0, 0) without a stick or while it is hidden.
    engine::Vector2 GetJoystickValue();
    // Look drag of this frame; (0, 0) and a logged error when the look area is missing.
    engine::Vector2 GetTouchFieldValue();
    void ResetJoystick();

    // Button handlers.
    void GetLifePoint();
    void UseLifePoint();
    void ContinuesGameWithSavePoint();
    void SetCrouchState();
    void SetStandState();
    void HideInBed();
    void GetOutBed();
    void Use();
    void DropItem();
    void Attack();
    void QuitToMainMenu();
    // The hint button: the game manager opens the hint screen.
    void OpenHintUI();

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine HideHelpTextAfter(float seconds);
    bool reportedMissingTouchField_ = false;
};

// A scoped enum has no built-in |, hence the casts through int32_t. CutScene | Dead gives 36,
// which equals cutSceneGameover. A result without a name, such as Pause | Hide = 18, is still a
// valid value because the underlying type is fixed.
inline UIManager::States operator|(UIManager::States a, UIManager::States b) {
    return static_cast<UIManager::States>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

}  // namespace Assets::Scripts
