/*
 * Drives the in-game HUD in a headless runtime and checks which overlays, buttons and texts show
 * as the game pauses, hides the player, ends or loses the focus. The Hud fixture loads one scene
 * and keeps its two managers; tests call them or send keys, then read the result back from HUD
 * objects by path. Direct calls are mostly checked at once, while input and timers need frames to
 * run. Input and the reward hooks are global, so the fixture resets or restores them after each
 * test. The last test checks the safe area's anchor arithmetic on its own, without a scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/Fields.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "game/core/FacadeHooks.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/GunAttackBtn.h"
#include "game/ui/UIGuestToUsePepperSpray.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace {

using Assets::Scripts::FacadeHooks;
using Assets::Scripts::GameManager;
using Assets::Scripts::PlayerController;
using Assets::Scripts::UIManager;
using engine::Input;
using wmtest::Harness;
using States = UIManager::States;

struct Hud : ::testing::Test {
    Harness h;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    void SetUp() override {
        Input::Reset();
        engine::Localization::SetCurrentLanguage("English");
        std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        h.LoadSceneText("ShellLab", text.str());
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so tests use gm and ui
        // without checking them. Both point to objects of the loaded scene and are not owned here.
        ASSERT_TRUE(gm && ui);
        h.Step(2);
    }
    // Tests replace the hooks with lambdas that refer to their own local variables. Those are gone
    // once the test body ends, so the saved hooks must go back here.
    void TearDown() override {
        Input::Reset();
        FacadeHooks::isRewardAvailable = savedReady;
        FacadeHooks::getBulletByAds = savedGrant;
    }
    // The reward service's hooks, put back after a test replaces them.
    decltype(FacadeHooks::isRewardAvailable) savedReady = FacadeHooks::isRewardAvailable;
    // Both copies are taken as the fixture is constructed, before a test body can replace the
    // hooks.
    decltype(FacadeHooks::getBulletByAds) savedGrant = FacadeHooks::getBulletByAds;
    static engine::GameObject* Go(const std::string& path) { return Harness::Find("HUD/" + path); }
    static bool Shown(const std::string& path) {
        auto* g = Go(path);
        return g && g->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) { return Go(path)->GetComponent<engine::Text>()->text; }
    // The key is down for one frame and up for the next, so a second call with the same key counts
    // as a new press.
    void Key(const char* name) {
        Input::SetKey(name, true);
        h.Step(1);
        Input::SetKey(name, false);
        h.Step(1);
    }
};

TEST_F(Hud, NoOverlayOpensOverTheDeathScreen) {
    gm->ShowDeadUI();
    ASSERT_EQ(ui->state, States::Dead);
    UIManager* u = ui;
    const std::vector<std::function<void()>> opens = {
        [u] { u->ShowPauseGameUI(); }, [u] { u->ShowHintUI(); }, [u] { u->ShowGuestUsePepperSpray(); },
        [u] { u->ShowContinuesWithSavePointConfirmUI(); }, [u] { u->OnCutScene(); }};
    // The calls run one after another with no reset between them, so the death state has to
    // withstand all of them. The exact comparison also catches an extra flag added to it.
    for (const auto& open : opens) {
        open();
        EXPECT_EQ(u->state, States::Dead);
    }
    EXPECT_FALSE(Shown("PauseGameUI"));
    EXPECT_FALSE(Shown("HintUI"));
    EXPECT_FALSE(Shown("GuestUsePepperSpray"));
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI"));
    // The end screen adds to the death state; quitting from there does not save.
    gm->ShowEndGameUI();
    // The state now holds more than one flag, so Has tests single flags instead of comparing the
    // whole value.
    EXPECT_TRUE(ui->Has(States::Endgame));
    EXPECT_FALSE(ui->Has(States::GamePlayAndPause));
    EXPECT_FALSE(Shown("DeadUI"));
    EXPECT_TRUE(Shown("EndGameUI"));
}

TEST_F(Hud, EveryOverlayPausesAndItsResumeContinues) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* overlay;
        States state;
    };
    // The cases share one HUD and each must end back in plain play before the next begins. The
    // cutscene has no panel of its own: the state stays GamePlay, yet the game is paused and the
    // controls are off. The last two pause through the GameManager before opening their panel.
    const Case cases[] = {
        {"pause", [&] { ui->ShowPauseGameUI(); }, "PauseGameUI", States::GamePlayAndPause},
        {"hint", [&] { gm->ShowHintUI(); }, "HintUI", States::GamePlayAndPause},
        {"death", [&] { gm->ShowDeadUI(); }, "DeadUI", States::Dead},
        {"cutscene", [&] { gm->DuringPlayCutScene(); }, nullptr, States::GamePlay},
        {"spray", [&] { gm->PauseGame(); ui->ShowGuestUsePepperSpray(); }, "GuestUsePepperSpray", States::Pause},
        {"save point", [&] { gm->PauseGame(); ui->ShowContinuesWithSavePointConfirmUI(); }, "ContinuesWithSavePoint", States::Pause},
    };
    for (const Case& c : cases) {
        c.open();
        EXPECT_TRUE(gm->IsGamePause()) << c.name;
        EXPECT_EQ(ui->state, c.state) << c.name;
        if (c.overlay) {
            EXPECT_TRUE(Shown(c.overlay)) << c.name;
        }
        EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Crouch")) << c.name << ": the controls beneath are off";
        gm->ResumeGame();
        EXPECT_FALSE(gm->IsGamePause()) << c.name;
        EXPECT_EQ(ui->state, States::GamePlay) << c.name;
        if (c.overlay) {
            EXPECT_FALSE(Shown(c.overlay)) << c.name;
        }
        EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Crouch")) << c.name;
    }
}

TEST_F(Hud, WhileHiddenLookingAtADoorShowsNoButtonAndNoName) {
    gm->HideInBed();
    ASSERT_TRUE(ui->Has(States::GamePlayAndHide));
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/GetOut"));
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Joystick"));
    // Both reports still arrive while the player hides, but they must leave the button, the name
    // and the label empty.
    gm->RaycastItemProcess("Door");
    gm->ShowItemNameProcess("Door");
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Use"));
    EXPECT_EQ(TextOf("SafeArea/GamePlayUI/ItemName"), "");
    EXPECT_EQ(TextOf("SafeArea/GamePlayUI/UseLabel"), "");
    gm->GetOutBed();
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Joystick"));
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Crouch"));
    // The very call that showed nothing in the bed now brings up the button, so it was the hiding
    // that held it back.
    gm->RaycastItemProcess("Door");
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Use"));
}

TEST_F(Hud, PostureButtonsFollowThePostureAndACrouchedPlayerCannotHide) {
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Crouch"));
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Stand"));
    Key("C");
    EXPECT_TRUE(PlayerController::Instance()->IsCrouch());
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Crouch"));
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Stand"));
    // The bed is reported while the player crouches and offers no Hide button; the same report
    // after standing up does.
    gm->RaycastItemProcess("Bed");
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Hide"));
    // The same key stands up again (one press, one button: the stand button that just
    // appeared under C is not pressed by the press that showed it).
    Key("C");
    EXPECT_FALSE(PlayerController::Instance()->IsCrouch());
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Crouch"));
    gm->RaycastItemProcess("Bed");
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Hide"));
}

TEST_F(Hud, EachHelpTextSchedulesItsOwnHide) {
    // Clears whatever the helper bar may already show, so the timing below starts from an empty
    // bar.
    ui->DisableHelper();
    ui->ShowHelpText("first");
    h.RunFor(3.0f);
    ui->ShowHelpText("second");
    EXPECT_EQ(TextOf("SafeArea/GamePlayUI/Helper/Text"), "second");
    // The first text, shown at 0 s, hides the bar at about 5 s. The second comes at 3 s, so the
    // bar is still up at 4.9 s and gone at 5.1 s, after only about two seconds of the second text.
    h.RunFor(1.9f);
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/Helper"));
    h.RunFor(0.2f);
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Helper")) << "the first call's hide takes the second text down";
    EXPECT_EQ(TextOf("SafeArea/GamePlayUI/Helper/Text"), "");
}

TEST_F(Hud, AnEmptyHelpTextShowsNoBar) {
    // The bar is up before the empty text arrives, so the empty text has to take it down and not
    // merely fail to open it.
    ui->ShowHelpText("first");
    ui->ShowHelpText("");
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/Helper")) << "a bare panel across the view";
}

TEST_F(Hud, ThePepperSprayPromptCountsThreeSecondsThenLetsTheAttackGoOn) {
    int slaps = 0;
    auto sub = Assets::Scripts::UIGuestToUsePepperSpray::OnContinuesSlapCutScene.Subscribe([&] { ++slaps; });
    ui->ShowGuestUsePepperSpray();
    // The first reading is taken before any time passes, so the prompt must show 3 as soon as it
    // opens. The three that follow are about a second apart.
    std::vector<std::string> seen{TextOf("GuestUsePepperSpray/SafeArea/CountDown")};
    for (int i = 0; i < 3; ++i) {
        h.RunFor(1.01f);  // a second and a frame: fixed steps of 0.02 s add up to just under 1
        seen.push_back(TextOf("GuestUsePepperSpray/SafeArea/CountDown"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
    // The event fires exactly once, when the count reaches 0, and the prompt closes by itself.
    EXPECT_EQ(slaps, 1);
    EXPECT_FALSE(Shown("GuestUsePepperSpray"));
    // Opened again, it starts from the top.
    ui->ResumeGame();
    ui->ShowGuestUsePepperSpray();
    EXPECT_EQ(TextOf("GuestUsePepperSpray/SafeArea/CountDown"), "3");
}

TEST_F(Hud, AnEmptyGunButtonOffersTheRewardAndAFullOneAttacks) {
    auto* player = PlayerController::Instance();
    int granted = -1;
    bool ready = false;
    // The hook reads ready by reference, so the test can make the reward available later. It
    // answers only for the normal placement, so asking for another one would leave the button
    // disabled.
    FacadeHooks::isRewardAvailable = [&](const std::string& placement) { return ready && placement == "normal_bullet"; };
    FacadeHooks::getBulletByAds = [&](int type) { granted = type; };
    auto* btn = Go("SafeArea/GamePlayUI/AttackNormal")->GetComponent<Assets::Scripts::GunAttackBtn>();
    // The player's attack runs on a press with bullets: the game goes on unpaused, no reward is asked.
    ui->ShowAttackButton(Assets::Scripts::BulletTypeEnum::Normal);
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/AttackNormal/Empty"));
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/AttackNormal/Bullet"));
    EXPECT_FALSE(btn->btnMain->interactable) << "no reward ready";
    ready = true;
    // Changing the flag tells nobody; the button asks the hook again only when it is refreshed.
    btn->Refresh();
    ASSERT_TRUE(btn->btnMain->interactable);
    std::string why;
    ASSERT_TRUE(btn->btnMain->Press(why)) << why;
    EXPECT_TRUE(gm->IsGamePause());
    // The empty button pauses the game and asks for bullet type 1. The starting value of -1 means
    // that nothing was asked for.
    EXPECT_EQ(granted, 1);
    gm->ContinuesGame();
    player->UpdateBulletCount(Assets::Scripts::BulletTypeEnum::Normal, 4);
    ui->RefreshBulletInventory();
    EXPECT_EQ(TextOf("SafeArea/GamePlayUI/AttackNormal/Count"), "4");
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/AttackNormal/Bullet"));
    // Set back to -1 so that the next press is judged alone: with 4 bullets it must neither ask
    // for a reward nor pause.
    granted = -1;
    ASSERT_TRUE(btn->btnMain->Press(why)) << why;
    EXPECT_EQ(granted, -1);
    EXPECT_FALSE(gm->IsGamePause());
    ui->ShowAttackButton(Assets::Scripts::BulletTypeEnum::Special);
    EXPECT_FALSE(Shown("SafeArea/GamePlayUI/AttackNormal"));
    EXPECT_TRUE(Shown("SafeArea/GamePlayUI/AttackSpecial"));
}

TEST_F(Hud, EscapePausesAndResumesAndThePauseScreenTakesThePlayKeys) {
    Key("Escape");
    ASSERT_TRUE(ui->Has(States::GamePlayAndPause));
    EXPECT_TRUE(gm->IsGamePause());
    // Keys and touches of the play controls do nothing beneath it.
    Key("C");
    EXPECT_FALSE(PlayerController::Instance()->IsCrouch());
    Input::SetKey("W", true);
    h.Step(2);
    // W is really held down here, so a zero joystick shows that the pause screen blocks it.
    EXPECT_EQ(ui->GetJoystickValue(), engine::Vector2());
    Input::SetKey("W", false);
    // Quit asks first; Esc there answers no, not resume.
    Key("Q");
    EXPECT_TRUE(Shown("PauseGameUI/SafeArea/Confirm"));
    // Escape closes one layer at a time: the first press removes the question and leaves the pause
    // screen, and the second resumes the game.
    Key("Escape");
    EXPECT_FALSE(Shown("PauseGameUI/SafeArea/Confirm"));
    EXPECT_TRUE(Shown("PauseGameUI"));
    Key("Escape");
    EXPECT_EQ(ui->state, States::GamePlay);
    EXPECT_FALSE(gm->IsGamePause());
    // C does nothing under the pause screen but crouches the player now, so the shortcut itself
    // was working all along.
    Key("C");
    EXPECT_TRUE(PlayerController::Instance()->IsCrouch());
}

TEST_F(Hud, LeavingTheAppPausesAndLetsGoOfHeldInput) {
    const engine::Vector3 start = PlayerController::Instance()->transform()->position();
    Input::SetKey("W", true);
    h.Step(10);
    const engine::Vector3 walked = PlayerController::Instance()->transform()->position();
    // Shows that holding W does move the player, without which the standstill checked at the end
    // would prove nothing.
    EXPECT_GT(engine::Vector3::Distance(start, walked), 0.1f);
    h.runtime().SetApplicationFocused(false);
    h.runtime().SetApplicationPaused(true);
    h.Step(1);
    // No key-up was ever sent; leaving the app is what releases the key, so it can't still count
    // as held on return.
    EXPECT_FALSE(Input::GetKey("W"));
    EXPECT_TRUE(ui->Has(States::GamePlayAndPause));
    h.runtime().SetApplicationPaused(false);
    h.runtime().SetApplicationFocused(true);
    h.Step(10);
    const engine::Vector3 after = PlayerController::Instance()->transform()->position();
    EXPECT_LT(std::abs(after.z - walked.z), 0.05f) << "no walking on after the focus came back";
}

}  // namespace

namespace {

TEST(SafeAreaFit, EachAxisKeepsToTheSafeAreaAndItsBandOrSpansTheScreen) {
    struct Case {
        bool h;
        engine::Vector2 hd;
        bool v;
        engine::Vector2 vd;
        float expect[4];
    };
    // A 1000x500 screen with a notch: safe area x 50..950, y 0..460.
    const engine::Rect safe(50, 0, 900, 460);
    // An axis that is switched off spans 0 to 1 whatever the safe area is. A band inside the safe
    // area is kept as it is, such as 0.1 to 0.5, while the full band 0 to 1 is cut to the safe
    // area's limits.
    const Case cases[] = {
        {true, {0, 1}, true, {0, 1}, {0.05f, 0.0f, 0.95f, 0.92f}},
        {false, {0, 1}, true, {0, 1}, {0.0f, 0.0f, 1.0f, 0.92f}},
        {true, {0.1f, 0.5f}, false, {0, 1}, {0.1f, 0.0f, 0.5f, 1.0f}},
        {true, {0, 1}, true, {0.2f, 0.8f}, {0.05f, 0.2f, 0.95f, 0.8f}},
    };
    for (const Case& c : cases) {
        engine::SafeArea fit;
        fit.isHorizontal = c.h;
        fit.horizontalDimension = c.hd;
        fit.isVertical = c.v;
        fit.verticalDimension = c.vd;
        float a[4];
        fit.FitAnchors(safe, 1000, 500, a);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], c.expect[i], 1e-5f) << c.h << c.v << " " << i;
    }
}

}  // namespace
