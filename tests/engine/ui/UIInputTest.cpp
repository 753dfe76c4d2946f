// Touches, the mouse (reported as a touch), keys and pad buttons reaching the widgets.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchField.h"
#include "engine/ui/UIInput.h"
#include "support/Harness.h"

namespace {

using engine::Input;
using engine::Vector2;

// At 1920x1080 the canvas scale is 1, so canvas units are pixels (origin bottom-left).
const char* kHud = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Look", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "TouchField"}]},
    {"name": "Stick", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [400, 400]}},
      {"type": "Joystick"}]},
    {"name": "Crouch", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 200], "sizeDelta": [200, 100]}},
      {"type": "Button"}, {"type": "KeyShortcut", "fields": {"key": "C", "gamepadButton": "GamepadB"}}],
     "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Text", "fields": {"text": "Crouch"}}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -100], "sizeDelta": [400, 40]}},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10}}]}
  ]}
]})";

// Loads the HUD scene afresh for each test and keeps pointers to the widgets under test, with
// clicks counting the Crouch button's events. sub is declared after h, so it is destroyed before
// the harness that loaded the scene.
struct UIInputTest : ::testing::Test {
    wmtest::Harness h;
    engine::Button* button = nullptr;
    engine::Joystick* stick = nullptr;
    engine::TouchField* look = nullptr;
    int clicks = 0;
    engine::Subscription sub;
    // Input and the screen size are reached through static calls and outlive a test, so both are
    // set before the scene loads. The closing step runs one frame before the test body acts.
    void SetUp() override {
        Input::Reset();
        engine::Device::SetScreenSize(1920, 1080);
        h.LoadSceneText("hud", kHud);
        button = wmtest::Harness::Find("Canvas/Crouch")->GetComponent<engine::Button>();
        stick = wmtest::Harness::Find("Canvas/Stick")->GetComponent<engine::Joystick>();
        look = wmtest::Harness::Find("Canvas/Look")->GetComponent<engine::TouchField>();
        sub = button->onClick.AddListener([this] { ++clicks; });
        h.Step(1);
    }
    // Puts the shared state back to a fixed 1280x720, not to whatever size was set before the
    // test.
    void TearDown() override {
        Input::Reset();
        engine::Device::SetScreenSize(1280, 720);
    }
    // Reports one stage of a gesture and runs a frame, so successive calls show the widgets down,
    // move and lift in separate frames. Where two reports must fall within one frame, tests call
    // Input::SetTouch themselves.
    void Finger(int id, Vector2 p, bool down) {
        Input::SetTouch(id, p, down);
        h.Step(1);
    }
};

// Crouch is anchored to the bottom right corner at (-200, 200) with size 200x100, so it covers x
// 1620 to 1820 and y 150 to 250. A click needs the finger to go down and lift inside that area.
TEST_F(UIInputTest, ATapOnAButtonsRectPressesItOthersDoNot) {
    struct Case {
        const char* what;
        Vector2 down, up;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"tap in the middle (on its label)", {1720, 200}, {1720, 200}, true, 1},
        {"tap near its corner", {1625, 155}, {1625, 155}, true, 1},
        {"tap just outside", {1600, 200}, {1600, 200}, true, 0},
        {"down inside, slid off before lifting", {1720, 200}, {1400, 600}, true, 0},
        {"down outside, lifted inside", {1400, 600}, {1720, 200}, true, 0},
        {"not interactable", {1720, 200}, {1720, 200}, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        button->interactable = c.interactable;
        // The finger arrives at its lifting point while still down and then lifts there, so a
        // slide and a release are seen as separate steps.
        Finger(1, c.down, true);
        Finger(1, c.up, true);
        Finger(1, c.up, false);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    // Down and up between two frames still counts.
    clicks = 0;
    button->interactable = true;
    // Both reports come before a single step, so the press has to be remembered until the frame
    // runs; reading just the finger's latest state would miss the click.
    Input::SetTouch(2, {1720, 200}, true);
    Input::SetTouch(2, {1720, 200}, false);
    h.Step(1);
    EXPECT_EQ(clicks, 1);
}

// The look area spans the right half of the screen, from x 960, so Crouch lies on top of it and
// both contain the finger.
TEST_F(UIInputTest, AButtonOverTheLookAreaKeepsItsFingerFromTurningTheView) {
    Finger(1, {1720, 200}, true);
    Input::SetTouch(1, {1760, 230}, true);
    h.Step(1);
    EXPECT_EQ(look->TouchDist(), Vector2());
    // (1760, 230) is still within the button's x 1620 to 1820 and y 150 to 250, so the drag does
    // not end the hold.
    EXPECT_TRUE(engine::UIInput::IsHeld(button));
    Finger(1, {1760, 230}, false);
    // The same drag on bare look area turns it.
    Finger(3, {1200, 600}, true);
    Input::SetTouch(3, {1240, 630}, true);
    h.Step(1);
    // The finger moved 1240 - 1200 = 40 across and 630 - 600 = 30 up in the last frame.
    EXPECT_EQ(look->TouchDist(), Vector2(40, 30));
    EXPECT_TRUE(look->Pressed());
    Finger(3, {1240, 630}, false);
}

TEST_F(UIInputTest, ADragOnTheJoystickGivesItsValueAndLettingGoCentresIt) {
    // Centre (300, 300), radius 200.
    Finger(1, {300, 300}, true);
    EXPECT_TRUE(stick->isTouched());
    EXPECT_EQ(stick->value(), Vector2());
    // The value is the offset from the centre divided by the radius: (400 - 300) / 200 = 0.5.
    Finger(1, {400, 300}, true);
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
    Finger(1, {300, 900}, true);  // far past the rim, and over the screen's left half only
    // The finger is 600 above the centre, three radii out, and the value is held at length 1.
    EXPECT_NEAR(stick->value().y, 1.0f, 1e-4f);
    EXPECT_NEAR(stick->value().x, 0.0f, 1e-4f);
    EXPECT_EQ(look->TouchDist(), Vector2()) << "the stick's finger never turns the view";
    Finger(1, {300, 900}, false);
    h.Step(1);
    EXPECT_EQ(stick->value(), Vector2());
    // A finger that went down outside the stick does not grab it when it slides in.
    Finger(2, {900, 300}, true);
    Finger(2, {350, 300}, true);
    EXPECT_FALSE(stick->isTouched());
    EXPECT_EQ(stick->value(), Vector2());
}

TEST_F(UIInputTest, JoystickFollowsItsAnchorsOnAnotherScreen) {
    // 960x540 halves the canvas scale: centre (150, 150), radius 100.
    engine::Device::SetScreenSize(960, 540);
    // The screen changes after the scene has loaded, so the stick must be laid out again. The
    // offset gives (200 - 150) / 100 = 0.5; with the larger screen's layout it would be (200 -
    // 300) / 200 = -0.5.
    Finger(1, {150, 150}, true);
    Finger(1, {200, 150}, true);
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
    Finger(1, {200, 150}, false);
}

TEST_F(UIInputTest, KeyboardAndPadDriveTheSameWidgets) {
    Input::SetKey("W", true);
    Input::SetKey("D", true);
    h.Step(1);
    // Two keys at right angles give a direction of length 1, not 1.414, so each axis reads 1 /
    // sqrt(2) = 0.7071.
    EXPECT_NEAR(stick->value().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->value().y, 0.7071f, 1e-3f);
    Input::SetKey("W", false);
    Input::SetKey("D", false);
    Input::SetJoystick({-0.4f, 0.2f});  // a pad's left stick
    h.Step(1);
    EXPECT_NEAR(stick->value().x, -0.4f, 1e-5f);
    Input::SetJoystick({});

    Input::SetKey("C", true);
    h.Step(1);
    h.Step(1);  // held: one press only
    EXPECT_EQ(clicks, 1);
    Input::SetKey("C", false);
    // C goes up and the pad button goes down before the same step, so the second click comes from
    // the pad alone.
    Input::SetKey("GamepadB", true);
    h.Step(1);
    EXPECT_EQ(clicks, 2);
    Input::SetKey("GamepadB", false);
    button->gameObject()->SetActive(false);
    // C was released earlier, so this is a fresh press that would click if the button were active.
    Input::SetKey("C", true);
    h.Step(1);
    EXPECT_EQ(clicks, 2) << "a hidden button has no shortcut";
}

TEST_F(UIInputTest, ASliderFollowsTheFingerThatWentDownOnIt) {
    auto* s = wmtest::Harness::Find("Canvas/Volume")->GetComponent<engine::Slider>();
    // Track from x 760 to 1160 at y 960..1000.
    Finger(1, {860, 980}, true);
    // (860 - 760) / 400 is a quarter of the track, and a quarter of the range 0 to 10 is 2.5.
    EXPECT_NEAR(s->value(), 2.5f, 1e-4f);
    // The finger leaves the track in both directions but still holds the slider, whose value stops
    // at the maximum.
    Finger(1, {2000, 500}, true);
    EXPECT_NEAR(s->value(), 10.0f, 1e-4f);
    Finger(1, {2000, 500}, false);
    // Left of the track's start at 760, so a slider that took this finger would drop to 0.
    Finger(2, {500, 980}, true);  // beside it
    EXPECT_NEAR(s->value(), 10.0f, 1e-4f);
}

TEST_F(UIInputTest, ConsoleTouchCommandClicksHeadless) {
    std::ostringstream out;
    engine::Console console(h.runtime(), out, 0.02f);
    // Both commands run before one step, so this is also a tap that begins and ends between
    // frames. The command's output is shown if a line fails.
    EXPECT_TRUE(console.RunLine("touch 4 1720 200 down")) << out.str();
    EXPECT_TRUE(console.RunLine("touch 4 1720 200 up")) << out.str();
    h.Step(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
