// A game controller drives the HUD and the movement, through SDL's virtual joystick
// and the window's event pump as a real pad would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/world/IUse.h"
#include "engine/ui/Button.h"
#include "support/OffscreenView.h"

namespace {

using wmtest::Harness;
using Assets::Scripts::GameManager;
using Assets::Scripts::PlayerController;
using Assets::Scripts::UIManager;

// Feeds a virtual SDL controller through the window's event pump and checks what the player, the
// HUD and the door do in response. The fixture opens an offscreen view, attaches and opens the
// pad, loads the ShellLab scene and hangs a recording IUse component on the door. Tests set axis
// or button state on the pad; Frames pumps that state into the runtime and then steps the game.
// The probe notes a "Use" for each call and hands the item back unchanged.
struct PadProbe : engine::Component, Assets::Scripts::IUse {
    std::vector<std::string> calls;
    engine::GameObject* Use(engine::GameObject* item, engine::Transform*, engine::Transform*) override {
        calls.emplace_back("Use");
        return item;
    }
};

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        // The hidden test window never has focus, and SDL drops pad events of unfocused apps.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string error = view.Open(1280, 720);
        ASSERT_TRUE(error.empty()) << error;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Wraithmoor test pad";
        // Returns a device index, or a negative value on failure. The index is what the controller
        // check and the open call take; later state changes go through the opened joystick.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index)) << "the virtual pad is not seen as a game controller";
        pad = SDL_JoystickOpen(index);
        ASSERT_TRUE(pad) << SDL_GetError();
        std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        view.h->LoadSceneText("ShellLab", text.str());
        door = engine::GameObject::Find("Door")->AddComponent<PadProbe>();
        // Gives the pump a chance to deliver the pad's arrival and the scene a few frames to start
        // before a test sends input.
        Frames(3);
    }
    void TearDown() override {
        // TearDown runs even when an ASSERT ended SetUp early, so the pad may still be null here.
        if (pad) SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(0);
        Frames(1);
        view.Close();
    }
    // Pumping comes before stepping, so state set on the pad just before the call is seen by the
    // first of these frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            view.window->PumpEvents(view.h->runtime());
            view.h->Step(1);
        }
    }
    // Press and release get a frame each. Set back to back, the release would overwrite the press
    // before the pump had read it.
    void Tap(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        Frames(1);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        Frames(1);
    }
    wmtest::OffscreenView view;
    SDL_Joystick* pad = nullptr;
    PadProbe* door = nullptr;   // what the player uses
};

TEST_F(Gamepad, TheLeftStickWalksAndTheButtonsPressTheHud) {
    PlayerController* player = PlayerController::Instance();
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    const engine::Vector3 start = player->transform()->position();
    // SDL's vertical stick axis is negative upwards, so the lowest value means fully forward,
    // which the scene shows as growing z.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
    Frames(30);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Lets the movement die down before the resting position is sampled; the ten frames after that
    // must then add almost nothing.
    Frames(2);
    const engine::Vector3 walked = player->transform()->position();
    EXPECT_GT(walked.z - start.z, 0.5f) << "the player walks forward";
    Frames(10);
    EXPECT_NEAR(player->transform()->position().z, walked.z, 0.05f) << "and stops when the stick is let go";

    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(player->IsCrouch());
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(player->IsCrouch());

    // In front of the door its use button shows, and A uses it.
    player->TelePort({-5, 1.02f, -1.6f});
    // The tag in front of the player is worked out while frames run, so a teleport alone would not
    // change it. The ASSERT below keeps the A press from being tried with nothing to use.
    Frames(3);
    ASSERT_EQ(gm->currentTagActive, "Door");
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(door->calls, std::vector<std::string>{"Use"});

    // The attack button needs ammunition and has to be shown before the trigger can press it.
    player->UpdateBulletCount(Assets::Scripts::BulletTypeEnum::Normal, 3);
    ui->ShowAttackButton(Assets::Scripts::BulletTypeEnum::Normal);
    ui->RefreshBulletInventory();
    int attacks = 0;
    auto onAttack = Harness::Find("HUD/SafeArea/GamePlayUI/AttackNormal")->GetComponent<engine::Button>()->onClick.AddListener(
        [&] { ++attacks; });
    // The trigger is an axis, not a button: a full pull and a release over two frames must count
    // as one press.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frames(1);
    EXPECT_EQ(attacks, 1) << "the right trigger presses the attack button";

    Tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(ui->Has(UIManager::States::GamePlayAndPause));
    // Under the pause screen the pad's play buttons and stick do nothing.
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(door->calls.size(), 1u);
    // Sampled only after the pause is on, so the comparison covers just the frames with the stick
    // pushed.
    const engine::Vector3 paused = player->transform()->position();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32767);
    Frames(10);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frames(2);
    EXPECT_NEAR(player->transform()->position().z, paused.z, 0.02f);
    // The same button toggled crouch during play, so its meaning follows the UI state.
    Tap(SDL_CONTROLLER_BUTTON_B);  // the pause screen's resume
    EXPECT_EQ(ui->state, UIManager::States::GamePlay);
    EXPECT_FALSE(gm->IsGamePause());
}

}  // namespace
