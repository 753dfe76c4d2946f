// What a player sees of the movement lab, through the offscreen driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/LightFlicker.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "game/player/PlayerController.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

using Assets::Scripts::PlayerController;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    // Mean brightness over a region in fractions of the picture (top-left origin).
    double Mean(double x0, double y0, double x1, double y1) const {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++n)
                sum += (At(x, y)[0] + At(x, y)[1] + At(x, y)[2]) / 3.0;
        return n ? sum / n : 0;
    }
    int Diff(const Shot& o, int x, int y) const {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(At(x, y)[c]) - int(o.At(x, y)[c]));
        return d;
    }
};

// The bounding box of the pixels that changed by more than `threshold` in a region.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    double cx() const { return (x0 + x1) * 0.5; }
    double cy() const { return (y0 + y1) * 0.5; }
};
Box Changed(const Shot& a, const Shot& b, int rx0, int ry0, int rx1, int ry1, int threshold) {
    Box box;
    for (int y = ry0; y < ry1; ++y)
        for (int x = rx0; x < rx1; ++x)
            if (a.Diff(b, x, y) > threshold) {
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
            }
    return box;
}

class MovementLabPicture : public ::testing::Test {
protected:
    void SetUp() override { Open(640, 360); }
    void Open(int width, int height) {
        std::string error = view.Open(width, height);
        ASSERT_TRUE(error.empty()) << error;
        h = view.h.get();
        rs = view.rs;
        std::ifstream in(engine::Content::Path("scenes/MovementLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        h->LoadSceneText("MovementLab", text.str());
        pc = PlayerController::Instance();
        ASSERT_NE(pc, nullptr);
        // Still pictures: no flicker, no grain, no colour fringes (the vignette stays).
        wmtest::Harness::Find("Lamp")->GetComponent<engine::LightFlicker>()->SetEnabled(false);
        volume = wmtest::Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>();
        volume->profile.TryGetFilmGrain()->active = false;
        volume->profile.TryGetChromaticAberration()->active = false;
        h->Step(3);
    }
    void TearDown() override { view.Close(); }
    // The current state drawn, without advancing the game.
    Shot Take(bool ui = true) {
        Shot s;
        EXPECT_TRUE(view.Draw(ui, s.w, s.h, s.px));
        return s;
    }
    // Mean row (top-left origin) of the green sign on the wall ahead; -1 when not seen.
    static double SignRow(const Shot& s) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const uint8_t* p = s.At(x, y);
                if (p[1] > 150 && p[0] < 120 && p[2] < 150) sum += y, ++n;
            }
        return n > 20 ? sum / n : -1;
    }
    wmtest::OffscreenView view;
    wmtest::Harness* h = nullptr;
    engine::RenderSystem* rs = nullptr;
    engine::PostProcessVolume* volume = nullptr;
    PlayerController* pc = nullptr;
};

TEST_F(MovementLabPicture, TheLitFloorAheadIsNotBlack) {
    Shot s = Take(false);
    ASSERT_EQ(s.w, 640);
    const double floor = s.Mean(0.4, 0.85, 0.6, 1.0);
    EXPECT_GT(floor, 35.0);
    wmtest::Harness::Find("Lamp")->GetComponent<engine::Light>()->SetEnabled(false);
    EXPECT_LT(Take(false).Mean(0.4, 0.85, 0.6, 1.0), floor * 0.7) << "the lamp is what lights it";
}

TEST_F(MovementLabPicture, JoystickAndLookAreaAreDrawnWhereTheirAnchorsPutThemAtTwoSizes) {
    // Reference 1920x1080: the stick's centre is 250 units in and 290 up from the
    // bottom-left corner with a radius of 160 scaled by the joystick-size setting (0.8
    // when it was never stored); the look area is the right half of the screen.
    struct Case {
        int w, h;
        double scale;
    };
    for (Case c : {Case{640, 360, 1.0 / 3.0}, Case{800, 600, std::sqrt((800.0 / 1920) * (600.0 / 1080))}}) {
        if (c.w != view.window->width()) Open(c.w, c.h);
        Shot with = Take(true), without = Take(false);
        ASSERT_EQ(with.w, c.w);
        ASSERT_EQ(with.h, c.h);
        const double cx = 250 * c.scale, cy = c.h - 290 * c.scale, r = 160 * c.scale * 0.8;
        Box stick = Changed(with, without, 0, c.h / 2, c.w / 2 - 4, c.h, 40);
        ASSERT_FALSE(stick.empty()) << c.w << "x" << c.h;
        EXPECT_NEAR(stick.cx(), cx, 3) << c.w << "x" << c.h;
        EXPECT_NEAR(stick.cy(), cy, 3) << c.w << "x" << c.h;
        EXPECT_NEAR(stick.x1 - stick.x0, 2 * r, 5) << c.w << "x" << c.h;

        // The look area draws no frame: no line down the middle or along the top.
        EXPECT_TRUE(Changed(with, without, c.w / 2 - 3, 0, c.w / 2 + 3, c.h / 4, 3).empty()) << c.w << "x" << c.h;
        EXPECT_TRUE(Changed(with, without, 0, 0, c.w, 4, 3).empty()) << c.w << "x" << c.h;
        // Its ring sits in the middle of the area.
        Box ring = Changed(with, without, c.w * 55 / 100, c.h / 4, c.w * 95 / 100, c.h * 62 / 100, 3);
        ASSERT_FALSE(ring.empty());
        EXPECT_NEAR(ring.cx(), c.w * 0.75, 2) << c.w << "x" << c.h;
        EXPECT_NEAR(ring.cy(), c.h * 0.5, 2) << c.w << "x" << c.h;
    }
}

TEST_F(MovementLabPicture, SwitchingAPostEffectOffChangesThePicture) {
    Shot vignette = Take(false);
    volume->profile.TryGetVignette()->active = false;
    Shot plain = Take(false);
    EXPECT_GT(plain.Mean(0, 0.85, 0.1, 1), vignette.Mean(0, 0.85, 0.1, 1) + 5);
    double d = 0;
    for (int y = 0; y < plain.h; ++y)
        for (int x = 0; x < plain.w; ++x) d += plain.Diff(vignette, x, y);
    EXPECT_GT(d / (plain.w * plain.h), 3.0);
}

TEST_F(MovementLabPicture, TheCrouchButtonLowersTheView) {
    const double standing = SignRow(Take(false));
    ASSERT_GT(standing, 0) << "the sign on the wall ahead is in view";
    const float eye = pc->cameraMain->position().y;
    // The button's centre: 130 units in and 110 up from the bottom-right corner, a third of that here.
    engine::Input::SetTouch(7, {640 - 43, 37}, true);
    h->Step(1);
    engine::Input::SetTouch(7, {640 - 43, 37}, false);
    h->Step(1);
    EXPECT_TRUE(pc->IsCrouch());
    h->RunFor(2.0f);
    const double crouched = SignRow(Take(false));
    EXPECT_LT(pc->cameraMain->position().y, eye - 0.4f);
    EXPECT_LT(crouched, standing - 20) << "a lower eye sees the sign higher up";

    // The crouch button gave way to the stand button; standing up from the keyboard.
    EXPECT_FALSE(wmtest::Harness::Find("HUD/SafeArea/GamePlayUI/Crouch")->activeSelf());
    EXPECT_TRUE(wmtest::Harness::Find("HUD/SafeArea/GamePlayUI/Stand")->activeSelf());
    engine::Input::SetKey("C", true);
    h->Step(1);
    engine::Input::SetKey("C", false);
    h->RunFor(2.0f);
    EXPECT_FALSE(pc->IsCrouch());
    EXPECT_NEAR(SignRow(Take(false)), standing, 3);
}

TEST_F(MovementLabPicture, DraggingTheStickWalksAndDraggingTheLookAreaTurns) {
    const engine::Vector3 start = pc->transform()->position();
    // The stick's centre is at (83, 97) on this screen; push it straight up.
    engine::Input::SetTouch(1, {83.33f, 96.67f}, true);
    h->Step(1);
    engine::Input::SetTouch(1, {83.33f, 150}, true);
    h->RunFor(0.5f);
    engine::Input::SetTouch(1, {83.33f, 150}, false);
    h->Step(1);
    EXPECT_GT(pc->transform()->position().z, start.z + 0.5f);
    EXPECT_NEAR(pc->transform()->position().x, start.x, 0.05f);

    const float yaw = pc->yRot;
    engine::Input::SetTouch(2, {400, 200}, true);
    h->Step(1);
    engine::Input::SetTouch(2, {460, 200}, true);
    h->Step(1);
    engine::Input::SetTouch(2, {460, 200}, false);
    h->Step(1);
    EXPECT_NEAR(pc->yRot - yaw, 60 * pc->sensitivity, 1e-3f);
}

}  // namespace
