/*
 * Switches the in-game screens (play, pause, hint, death, end), keeps the matching States flags,
 * and shows or hides the buttons and texts of the play screen. Several Show methods act only while
 * the GamePlay flag is set, and ResumeGame brings back plain play. Button actions are passed on to
 * GameManager or, by operation name, to the GameOptionsManager component. Widgets are optional
 * references, and unbound ones are skipped. Awake has to run first, as it applies the key bindings
 * and looks for the joystick and touch field.
 */
#include "game/ui/UIManager.h"

#include "game/ui/ControlBindings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchField.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneLookup.h"
#include "game/player/PlayerController.h"
#include "game/ui/GunAttackBtn.h"

namespace Assets::Scripts {

namespace {
// Skips unbound objects and those already in the wanted state, so callers can repeat a call
// without switching anything again.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get(); g && g->activeSelf() != on) g->SetActive(on);
}
// Reads the object's own flag, not its parents': a button can count as active here while the whole
// play screen is hidden.
bool IsActive(const engine::Ref<engine::GameObject>& go) {
    engine::GameObject* g = go.Get();
    return g && g->activeSelf();
}
// Writes only when the string differs, so setting the same text over and over leaves the widget
// untouched.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* x = t.Get(); x && x->text != s) x->text = s;
}
void Clear(const engine::Ref<engine::Text>& t) {
    if (engine::Text* x = t.Get(); x && !x->text.empty()) x->text.clear();
}
GameManager* GM() { return GameManager::Instance(); }
// Looked up afresh at each call and not kept, so the result can be null in a scene without that
// component.
engine::Component* Options() { return SceneLookup::FindByTypeName("GameOptionsManager"); }
}  // namespace

void UIManager::Awake() {
    SingletonSingle<UIManager>::Awake();
    // A second instance stops here, before it applies bindings or changes widgets.
    if (Instance() != this) return;
    // The player's remapped keys and pad buttons.
    ControlBindings::ApplyTo(gameObject());
    // Widgets below the HUD object are found when the scene does not bind them.
    if (!joystick) joystick.Reset(gameObject()->GetComponentInChildren<engine::Joystick>(true));
    if (!touchField) touchField.Reset(gameObject()->GetComponentInChildren<engine::TouchField>(true));
    // Maps the stored size to a scale: 0 gives 0.8, and 0.6 gives 0.2 + 0.8 = 1.0.
    const float s = Prefs::GetFloat(PlayerPrefsKey::JoystickSize) / 3.0f + 0.8f;
    SetJoystickSize(s);
    if (!itemDisplayManager && listItemCaringUI) {
        // Searches depth first, starting with the root itself, and stops at the first match. It is
        // a std::function captured by reference because the lambda calls itself, which an auto
        // variable could not do in its own initialiser.
        std::function<engine::Component*(engine::GameObject*)> find = [&](engine::GameObject* g) -> engine::Component* {
            if (auto* c = g->GetComponentByTypeName("ItemDisplayManager")) return c;
            for (size_t i = 0; i < g->childCount(); ++i)
                if (auto* c = find(g->GetChild(i))) return c;
            return nullptr;
        };
        itemDisplayManager.Reset(find(listItemCaringUI.Get()));
    }
    // The countdown text is turned on for this scene alone; elsewhere it stays as the scene set
    // it.
    if (engine::Scene* sc = gameObject()->scene(); sc && sc->name() == GameConstant::SceneDarkfloors)
        if (countDownTimeTxt) countDownTimeTxt->gameObject()->SetActive(true);
}

void UIManager::ShowDeadUI() {
    SceneLookup::Call(Options(), "CheckAdsReady");
    // Replaces the state instead of adding a flag. With GamePlay gone, the guarded screens such as
    // pause and hint cannot open over the death screen until ResumeGame sets it again.
    state = States::Dead;
    SetActive(PauseGameUI, false);
    SetActive(GamePlayUI, false);
    SetActive(DeadUI, true);
    // Every death opens on the continue part, even if the confirmation was left open the last
    // time.
    SetActive(DeadUIContinues, true);
    SetActive(PopupConfirmDeadUI, false);
}

void UIManager::ShowEndGameUI() {
    // Adds its flag to the present state, so a Dead flag set earlier stays.
    state = state | States::Endgame;
    // The end screen can follow the death screen or the save-point question, so both are closed.
    SetActive(DeadUI, false);
    SetActive(ContinuesWithSavePointConfirmUI, false);
    SetActive(EndGameUI, true);
}

void UIManager::ShowPauseGameUI() {
    // Outside play, for instance during a cutscene or after death, the request is ignored.
    if (!Has(States::GamePlay)) return;
    // GamePlay stays set beside Pause; QuitToMainMenu tests for this pair.
    state = state | States::Pause;
    // The pause screen is modal: the play controls beneath take no input while it shows.
    SetActive(GamePlayUI, false);
    // The pause screen opens on its main page, even if its confirmation was open before.
    SetActive(PopupConfirmPauseGameUI, false);
    SetActive(PauseGameUI, true);
    if (GameManager* gm = GM()) gm->PauseGame();
}

void UIManager::ShowHintUI() {
    if (!Has(States::GamePlay)) return;
    // Sets the same two flags as the pause screen, so to the state the hint screen is a pause too.
    state = state | States::Pause;
    SetActive(GamePlayUI, false);
    SetActive(HintUI, true);
    if (GameManager* gm = GM()) gm->PauseGame();
}

void UIManager::ShowGuestUsePepperSpray() {
    if (!Has(States::GamePlay)) return;
    // Replaces the state, unlike the pause screen: with GamePlay cleared, neither pause nor hint
    // can open over the prompt. GameManager is not told to pause here.
    state = States::Pause;
    SetActive(PauseGameUI, false);
    SetActive(GamePlayUI, false);
    SetActive(GuestUsePepperSprayUI, true);
}

void UIManager::ShowContinuesWithSavePointConfirmUI() {
    if (!Has(States::GamePlay)) return;
    // GamePlay is cleared here as well, so pause and hint stay shut until ResumeGame restores it.
    state = States::Pause;
    SetActive(PauseGameUI, false);
    SetActive(GamePlayUI, false);
    SetActive(ContinuesWithSavePointConfirmUI, true);
}

// Sets the state to GamePlay alone and closes the overlay screens one by one, whichever was open,
// so the caller need not know which screen it comes from. GameManager is told last, when the play
// screen is already up.
void UIManager::ResumeGame() {
    state = States::GamePlay;
    SetActive(GamePlayUI, true);
    SetActive(PauseGameUI, false);
    SetActive(PopupConfirmPauseGameUI, false);
    SetActive(DeadUI, false);
    SetActive(HintUI, false);
    SetActive(CheatUI, false);
    SetActive(GuestUsePepperSprayUI, false);
    SetActive(ContinuesWithSavePointConfirmUI, false);
    // The stick was hidden along with the play screen and may still hold its last input, which
    // would move the player on return.
    ResetJoystick();
    if (GameManager* gm = GM()) gm->ContinuesGame();
}

// One call serves both the death and the pause screen, chosen by the state. On the death screen
// the confirmation and the continue part take turns; on the pause screen the confirmation is
// switched alone and the page beneath stays.
void UIManager::ShowPopupConfirmUI(bool isShow) {
    if (Has(States::Dead)) {
        SetActive(PopupConfirmDeadUI, isShow);
        SetActive(DeadUIContinues, !isShow);
    }
    if (Has(States::Pause)) SetActive(PopupConfirmPauseGameUI, isShow);
}

void UIManager::OnCutScene() {
    if (!Has(States::GamePlay)) return;
    // GamePlay is dropped, so a second call before play resumes does nothing, and the pause screen
    // cannot open during the film.
    state = States::CutScene;
    SetActive(GamePlayUI, false);
    SetActive(PauseGameUI, false);
    SetActive(HintUI, false);
}

// Leaves the state alone: GamePlay still counts as set, and the methods guarded by it still work.
void UIManager::DisableGamePlayUI() { SetActive(GamePlayUI, false); }
// Switches GameUI itself; the single screens keep whatever state they had.
void UIManager::EnableAllGameUI() { SetActive(GameUI, true); }

void UIManager::OnHiding() {
    // Ignored outside play, and when the player is hidden already.
    if (!Has(States::GamePlay) || Has(States::Hide)) return;
    state = state | States::Hide;
    // Getting out takes the place of hiding, dropping and changing posture, and the stick goes as
    // well.
    SetActive(getoutBtn, true);
    SetActive(dropBtn, false);
    SetActive(hideBtn, false);
    SetActive(crouchBtn, false);
    SetActive(standBtn, false);
    Clear(useOrGrabTxt);
    DisableJoystick();
}

void UIManager::OnGetOut() {
    // Clears the Hide bit by masking with its complement, so other flags survive: GamePlay with
    // Hide becomes GamePlay. The casts are there because the mask is worked out on the underlying
    // integers.
    state = static_cast<States>(static_cast<int32_t>(state) & ~static_cast<int32_t>(States::Hide));
    SetActive(getoutBtn, false);
    // The crouch button stands for a standing player; with it back and the Hide flag gone,
    // ShowHideButton works again.
    SetActive(crouchBtn, true);
    ShowJoystick();
}

// Hiding is offered to a standing player only, so its button goes too. With the crouch button off,
// ShowHideButton refuses until OnStanding or OnGetOut shows it again.
void UIManager::OnCrouching() {
    SetActive(hideBtn, false);
    SetActive(standBtn, true);
    SetActive(crouchBtn, false);
}

void UIManager::OnStanding() {
    SetActive(standBtn, false);
    SetActive(crouchBtn, true);
}

// Use and hide share one label, so showing one button takes the other away. Nothing is offered
// while the player is hidden.
void UIManager::ShowUseButton(const std::string& label) {
    if (Has(States::Hide)) return;
    SetActive(hideBtn, false);
    SetActive(useBtn, true);
    SetText(useOrGrabTxt, label);
}

void UIManager::ShowHideButton(const std::string& label) {
    // Only a standing player can crawl under: the crouch button shows while standing.
    if (Has(States::Hide) || !IsActive(crouchBtn)) return;
    SetActive(useBtn, false);
    SetActive(hideBtn, true);
    SetText(useOrGrabTxt, label);
}

// Goes further than DisableInteractButton, which leaves the item name standing.
void UIManager::ResetInteractButton() {
    DisableInteractButton();
    Clear(itemNameTxt);
}

void UIManager::DisableInteractButton() {
    SetActive(useBtn, false);
    SetActive(hideBtn, false);
    Clear(useOrGrabTxt);
}

// While the player is hidden, neither this nor DisableItemName changes the name;
// ResetInteractButton clears it regardless.
void UIManager::ShowItemName(const std::string& name) {
    if (!Has(States::Hide)) SetText(itemNameTxt, name);
}

void UIManager::DisableItemName() {
    if (!Has(States::Hide)) Clear(itemNameTxt);
}

void UIManager::ShowHelpText(const std::string& message) {
    // An empty message would leave a bare dark bar across the view.
    if (message.empty()) {
        DisableHelper();
        return;
    }
    SetActive(helper, true);
    SetText(helperTxt, message);
    // Each message schedules its own hide, so a newer one can go early.
    StartCoroutine(HideHelpTextAfter(showHelpTextTime));
}

engine::Routine UIManager::HideHelpTextAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    DisableHelper();
}

void UIManager::ShowDropItem() { SetActive(dropBtn, true); }
void UIManager::DisableDropBtn() { SetActive(dropBtn, false); }

void UIManager::ShowAttackButton(BulletTypeEnum type) {
    // The attack buttons are bound as components, so their objects are wrapped in Refs to fit the
    // SetActive helper. An unbound button leaves its Ref empty, which the helper skips.
    engine::Ref<engine::GameObject> piston, magnum;
    if (pistonAttackBtn) piston.Reset(pistonAttackBtn->gameObject());
    if (magNumAttackBtn) magnum.Reset(magNumAttackBtn->gameObject());
    // The button of the given type replaces the other one; a type that is neither Special nor
    // Normal changes nothing.
    if (type == BulletTypeEnum::Special) {
        SetActive(magnum, true);
        SetActive(piston, false);
    } else if (type == BulletTypeEnum::Normal) {
        SetActive(piston, true);
        SetActive(magnum, false);
    }
}

void UIManager::DisableAttackBtn() {
    if (pistonAttackBtn) pistonAttackBtn->gameObject()->SetActive(false);
    if (magNumAttackBtn) magNumAttackBtn->gameObject()->SetActive(false);
}

// Using and getting a life point exclude each other: this and ShowGetLifePointButton each hide the
// other's button.
void UIManager::ShowUseLifePointButton() {
    if (useLifePointBtn) useLifePointBtn->gameObject()->SetActive(true);
    if (getLifePointBtn) getLifePointBtn->gameObject()->SetActive(false);
}

void UIManager::ShowGetLifePointButton() {
    if (getLifePointBtn) getLifePointBtn->gameObject()->SetActive(true);
    if (useLifePointBtn) useLifePointBtn->gameObject()->SetActive(false);
}

void UIManager::ShowCutSceneGameOver() {
    // The death screen goes first, whether the film plays or the end screen opens.
    SetActive(DeadUI, false);
    // Without the cutscene system the game-over film is skipped: its end opens the end screen.
    if (!SceneLookup::Call(SceneLookup::FindByTypeName("CutSceneManager"), "PlayCutSceneGameOver"))
        if (GameManager* gm = GM()) gm->ShowEndGameUI();
}

// Both buttons for getting a life point take the same setting, so they cannot disagree after this
// call.
void UIManager::SetInteractableOfGetLifePointBtn(bool b) {
    if (getLifePointBtn) getLifePointBtn->interactable = b;
    if (getLifePointBtnInPause) getLifePointBtnInPause->interactable = b;
}

void UIManager::RefreshBulletInventory() {
    if (PlayerController* p = PlayerController::Instance()) {
        // Asks by operation name whichever component of the player offers GetBulletCount, so this
        // class needs no bullet type of its own. A failed call or a result that is not a number
        // counts as 0.
        auto count = [p](BulletTypeEnum t) {
            engine::Value r;
            if (!SceneLookup::Call(SceneLookup::WithOperation(p->gameObject(), "GetBulletCount"), "GetBulletCount",
                                   {engine::Value(static_cast<int>(t))}, &r) ||
                !r.IsNumber())
                return 0;
            return static_cast<int>(r.AsDouble());
        };
        SetText(pistonBulletTxt, std::to_string(count(BulletTypeEnum::Normal)));
        SetText(magnumBulletTxt, std::to_string(count(BulletTypeEnum::Special)));
    }
    // Outside the player check, so the attack buttons refresh even when there is no player.
    if (pistonAttackBtn) pistonAttackBtn->Refresh();
    if (magNumAttackBtn) magNumAttackBtn->Refresh();
}

void UIManager::RefreshSprayInventory() {
    // Without a player the text and its group stay as they are.
    if (!PlayerController::Instance()) return;
    engine::Component* options = Options();
    SetText(sprayTxt, std::to_string(static_cast<int>(SceneLookup::Number(options, "pepperSprayCount", 0))));
    // The count and its caption show once there is a count to show.
    if (sprayTxt && options)
        if (engine::GameObject* group = sprayTxt->gameObject()->parent()) group->SetActive(true);
}

// The component is either bound by the scene or the one Awake found below listItemCaringUI.
void UIManager::RefreshListItemCaring() { SceneLookup::Call(itemDisplayManager.Get(), "RefreshListItemCaring"); }

void UIManager::HideScoreTime() {
    if (scoreTimeTxt) scoreTimeTxt->gameObject()->SetActive(false);
}
// This and the next four go through SetText, so a string that has not changed, such as a time sent
// again within the same second, is not written again.
void UIManager::ShowScoreTime(const std::string& s) { SetText(scoreTimeTxt, s); }
void UIManager::ShowCountDownTime(const std::string& s) { SetText(countDownTimeTxt, s); }
void UIManager::SetLifePointTxt(const std::string& s) { SetText(lifePointTxt, s); }
void UIManager::SetLifePointInPauseUI(const std::string& s) { SetText(lifePointInPauseUI, s); }
void UIManager::SetbtnGetPointText(const std::string& s) { SetText(btnGetPointText, s); }

// This and the next four hide one button each and leave the state flags alone. Hiding the crouch
// button also blocks ShowHideButton, which takes it as the sign of a standing player.
void UIManager::DisableCrouchBtn() { SetActive(crouchBtn, false); }
void UIManager::DisableStandBtn() { SetActive(standBtn, false); }
void UIManager::DisableUseBtn() { SetActive(useBtn, false); }
void UIManager::DisableHideBtn() { SetActive(hideBtn, false); }
void UIManager::DisableGetoutBtn() { SetActive(getoutBtn, false); }
// Reached by direct calls, by an empty help message and by the delayed hide; clearing the text
// keeps an old message from showing with the next bar.
void UIManager::DisableHelper() {
    SetActive(helper, false);
    Clear(helperTxt);
}
void UIManager::DisableUseLifePointBtn() {
    if (useLifePointBtn) useLifePointBtn->gameObject()->SetActive(false);
}
void UIManager::DisableGetLifePointBtn() {
    if (getLifePointBtn) getLifePointBtn->gameObject()->SetActive(false);
}
void UIManager::DisableGetLifePointBtnInPause() {
    if (getLifePointBtnInPause) getLifePointBtnInPause->gameObject()->SetActive(false);
}

// The handle is bound as an object of its own, so it is switched together with the stick here and
// in ShowJoystick.
void UIManager::DisableJoystick() {
    if (joystick) joystick->gameObject()->SetActive(false);
    SetActive(handle, false);
}

void UIManager::ShowJoystick() {
    if (joystick) joystick->gameObject()->SetActive(true);
    SetActive(handle, true);
}

void UIManager::SetJoystickSize(float value) {
    // The transform's scale sizes the stick's area, its drawing and its reach at once.
    if (engine::Joystick* j = joystick.Get()) j->transform()->SetLocalScale({value, value, 1});
}

// Falls back to a default Vector2 when no joystick was bound or found, so callers need no check.
engine::Vector2 UIManager::GetJoystickValue() {
    engine::Joystick* j = joystick.Get();
    return j ? j->value() : engine::Vector2();
}

engine::Vector2 UIManager::GetTouchFieldValue() {
    engine::TouchField* t = touchField.Get();
    if (!t) {
        // Logged once per absence: the flag holds the error back on repeated reads, and a
        // successful read arms it again.
        if (!reportedMissingTouchField_) engine::Debug::LogError("UIManager: no touch field to read the look drag from");
        reportedMissingTouchField_ = true;
        return {};
    }
    reportedMissingTouchField_ = false;
    return t->TouchDist();
}

void UIManager::ResetJoystick() {
    if (engine::Joystick* j = joystick.Get()) j->ResetInput();
}

// Passed on by operation name, so a renamed operation on GameOptionsManager would not show up as a
// compile error here.
void UIManager::GetLifePoint() { SceneLookup::Call(Options(), "GetLifePoint"); }
void UIManager::UseLifePoint() { SceneLookup::Call(Options(), "UseLifePoint"); }
void UIManager::ContinuesGameWithSavePoint() {
    // Runs before GameManager continues, so the game goes on from what the operation leaves.
    SceneLookup::Call(Options(), "ContinuesGameWithSavePoint");
    if (GameManager* gm = GM()) gm->ContinuesGame();
}
// Passes the request to GameManager unless a wall break is going on; SetStandState has the same
// guard. The buttons are not changed here but in OnCrouching and OnStanding.
void UIManager::SetCrouchState() {
    if (FacadeHooks::IsInWallBreak()) return;
    if (GameManager* gm = GM()) gm->SetCrouchState();
}
void UIManager::SetStandState() {
    if (FacadeHooks::IsInWallBreak()) return;
    if (GameManager* gm = GM()) gm->SetStandState();
}
// Changes neither flags nor buttons: OnHiding does that for hiding, and OnGetOut for coming out
// again.
void UIManager::HideInBed() {
    if (GameManager* gm = GM()) gm->HideInBed();
}
void UIManager::GetOutBed() {
    if (GameManager* gm = GM()) gm->GetOutBed();
}
void UIManager::Use() {
    if (GameManager* gm = GM()) gm->Use();
}
void UIManager::DropItem() {
    if (GameManager* gm = GM()) gm->DropItem();
}
void UIManager::Attack() {
    if (GameManager* gm = GM()) gm->Attack();
}
// Goes by way of GameManager instead of calling ShowHintUI here directly.
void UIManager::OpenHintUI() {
    if (GameManager* gm = GM()) gm->ShowHintUI();
}
void UIManager::QuitToMainMenu() {
    // Only the pause screen's quit keeps the progress.
    if (GameManager* gm = GM()) gm->QuitToMainMenu(Has(States::GamePlayAndPause));
}

// Lists the fields and operations under fixed names. Callers that work by name, the way this class
// uses SceneLookup::Call, depend on these strings, so changing one can break them without a
// compile error.
void UIManager::Describe(engine::Fields& f) {
    f.Field("state", state);
    f.Field("showHelpTextTime", showHelpTextTime);
    f.Field("lifePointTxt", lifePointTxt);
    f.Field("lifePointInPauseUI", lifePointInPauseUI);
    f.Field("btnGetPointText", btnGetPointText);
    f.Field("GameUI", GameUI);
    f.Field("CheatUI", CheatUI);
    f.Field("DeadUI", DeadUI);
    f.Field("GamePlayUI", GamePlayUI);
    f.Field("EndGameUI", EndGameUI);
    f.Field("PauseGameUI", PauseGameUI);
    f.Field("HintUI", HintUI);
    f.Field("PopupConfirmPauseGameUI", PopupConfirmPauseGameUI);
    f.Field("DeadUIContinues", DeadUIContinues);
    f.Field("PopupConfirmDeadUI", PopupConfirmDeadUI);
    f.Field("GuestUsePepperSprayUI", GuestUsePepperSprayUI);
    f.Field("ContinuesWithSavePointConfirmUI", ContinuesWithSavePointConfirmUI);
    f.Field("crouchBtn", crouchBtn);
    f.Field("standBtn", standBtn);
    f.Field("useBtn", useBtn);
    f.Field("hideBtn", hideBtn);
    f.Field("getoutBtn", getoutBtn);
    f.Field("dropBtn", dropBtn);
    f.Field("helper", helper);
    f.Field("joystick", joystick);
    f.Field("handle", handle);
    f.Field("useLifePointBtn", useLifePointBtn);
    f.Field("getLifePointBtn", getLifePointBtn);
    f.Field("getLifePointBtnInPause", getLifePointBtnInPause);
    f.Field("helperTxt", helperTxt);
    f.Field("FPSText", FPSText);
    f.Field("useOrGrabTxt", useOrGrabTxt);
    f.Field("scoreTimeTxt", scoreTimeTxt);
    f.Field("countDownTimeTxt", countDownTimeTxt);
    f.Field("itemNameTxt", itemNameTxt);
    f.Field("pistonBulletTxt", pistonBulletTxt);
    f.Field("magnumBulletTxt", magnumBulletTxt);
    f.Field("sprayTxt", sprayTxt);
    f.Field("pistonAttackBtn", pistonAttackBtn);
    f.Field("magNumAttackBtn", magNumAttackBtn);
    f.Field("touchField", touchField);
    f.Field("listItemCaringUI", listItemCaringUI);
    f.Field("itemDisplayManager", itemDisplayManager);

    // The operations forward to the methods above, so the guards on the state apply to calls by
    // name as well.
    f.Operation("ShowDeadUI", [this] { ShowDeadUI(); });
    f.Operation("ShowEndGameUI", [this] { ShowEndGameUI(); });
    f.Operation("ShowPauseGameUI", [this] { ShowPauseGameUI(); });
    f.Operation("ShowHintUI", [this] { ShowHintUI(); });
    f.Operation("ShowGuestUsePepperSpray", [this] { ShowGuestUsePepperSpray(); });
    f.Operation("ShowContinuesWithSavePointConfirmUI", [this] { ShowContinuesWithSavePointConfirmUI(); });
    f.Operation("ResumeGame", [this] { ResumeGame(); });
    f.Operation("ShowPopupConfirmUI", [this](bool b) { ShowPopupConfirmUI(b); });
    f.Operation("OnCutScene", [this] { OnCutScene(); });
    f.Operation("DisableGamePlayUI", [this] { DisableGamePlayUI(); });
    f.Operation("EnableAllGameUI", [this] { EnableAllGameUI(); });
    f.Operation("OnHiding", [this] { OnHiding(); });
    f.Operation("OnGetOut", [this] { OnGetOut(); });
    f.Operation("OnCrouching", [this] { OnCrouching(); });
    f.Operation("OnStanding", [this] { OnStanding(); });
    f.Operation("ShowUseButton", [this](std::string label) { ShowUseButton(label); });
    f.Operation("ShowHideButton", [this](std::string label) { ShowHideButton(label); });
    f.Operation("ResetInteractButton", [this] { ResetInteractButton(); });
    f.Operation("DisableInteractButton", [this] { DisableInteractButton(); });
    f.Operation("ShowItemName", [this](std::string name) { ShowItemName(name); });
    f.Operation("DisableItemName", [this] { DisableItemName(); });
    f.Operation("ShowHelpText", [this](std::string m) { ShowHelpText(m); });
    f.Operation("ShowDropItem", [this] { ShowDropItem(); });
    f.Operation("DisableDropBtn", [this] { DisableDropBtn(); });
    // The type arrives as a plain integer and is cast unchecked; ShowAttackButton ignores values
    // it does not know.
    f.Operation("ShowAttackButton", [this](int t) { ShowAttackButton(static_cast<BulletTypeEnum>(t)); });
    f.Operation("DisableAttackBtn", [this] { DisableAttackBtn(); });
    f.Operation("ShowUseLifePointButton", [this] { ShowUseLifePointButton(); });
    f.Operation("ShowGetLifePointButton", [this] { ShowGetLifePointButton(); });
    f.Operation("ShowCutSceneGameOver", [this] { ShowCutSceneGameOver(); });
    f.Operation("SetInteractableOfGetLifePointBtn", [this](bool b) { SetInteractableOfGetLifePointBtn(b); });
    f.Operation("RefreshBulletInventory", [this] { RefreshBulletInventory(); });
    f.Operation("RefreshSprayInventory", [this] { RefreshSprayInventory(); });
    f.Operation("RefreshListItemCaring", [this] { RefreshListItemCaring(); });
    f.Operation("HideScoreTime", [this] { HideScoreTime(); });
    f.Operation("ShowScoreTime", [this](std::string s) { ShowScoreTime(s); });
    f.Operation("ShowCountDownTime", [this](std::string s) { ShowCountDownTime(s); });
    f.Operation("SetLifePointTxt", [this](std::string s) { SetLifePointTxt(s); });
    f.Operation("SetLifePointInPauseUI", [this](std::string s) { SetLifePointInPauseUI(s); });
    f.Operation("SetbtnGetPointText", [this](std::string s) { SetbtnGetPointText(s); });
    f.Operation("DisableCrouchBtn", [this] { DisableCrouchBtn(); });
    f.Operation("DisableStandBtn", [this] { DisableStandBtn(); });
    f.Operation("DisableUseBtn", [this] { DisableUseBtn(); });
    f.Operation("DisableHideBtn", [this] { DisableHideBtn(); });
    f.Operation("DisableGetoutBtn", [this] { DisableGetoutBtn(); });
    f.Operation("DisableHelper", [this] { DisableHelper(); });
    f.Operation("DisableUseLifePointBtn", [this] { DisableUseLifePointBtn(); });
    f.Operation("DisableGetLifePointBtn", [this] { DisableGetLifePointBtn(); });
    f.Operation("DisableGetLifePointBtnInPause", [this] { DisableGetLifePointBtnInPause(); });
    f.Operation("DisableJoystick", [this] { DisableJoystick(); });
    f.Operation("ShowJoystick", [this] { ShowJoystick(); });
    f.Operation("SetJoystickSize", [this](float v) { SetJoystickSize(v); });
    // This operation and the next return a value, unlike the others listed here.
    f.Operation("GetJoystickValue", [this] { return GetJoystickValue(); });
    f.Operation("GetTouchFieldValue", [this] { return GetTouchFieldValue(); });
    f.Operation("ResetJoystick", [this] { ResetJoystick(); });
    f.Operation("GetLifePoint", [this] { GetLifePoint(); });
    f.Operation("UseLifePoint", [this] { UseLifePoint(); });
    f.Operation("ContinuesGameWithSavePoint", [this] { ContinuesGameWithSavePoint(); });
    f.Operation("SetCrouchState", [this] { SetCrouchState(); });
    f.Operation("SetStandState", [this] { SetStandState(); });
    f.Operation("HideInBed", [this] { HideInBed(); });
    f.Operation("GetOutBed", [this] { GetOutBed(); });
    f.Operation("Use", [this] { Use(); });
    f.Operation("DropItem", [this] { DropItem(); });
    f.Operation("Attack", [this] { Attack(); });
    f.Operation("QuitToMainMenu", [this] { QuitToMainMenu(); });
    f.Operation("OpenHintUI", [this] { OpenHintUI(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::UIManager, "UIManager");
