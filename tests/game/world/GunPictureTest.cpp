// What a player sees of a gun: in hand at the lower right, and a shot that lights the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/render/LightFlicker.h"
#include "engine/render/PostProcessVolume.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptionsManager.h"
#include "game/player/PlayerController.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

// Renders the shell lab off screen and compares pictures of four moments: empty hand, pistol held,
// the shot, and half a second later. The fixture loads the scene and turns off effects that would
// alter pixels by themselves, so differences can be put down to the gun. Each Picture keeps its
// own bytes, so earlier ones remain comparable after later draws.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Needs x and y inside the picture. Rows are packed at four bytes a pixel: at width 640, pixel
    // (2, 1) starts at byte (640 + 2) * 4 = 2568.
    int Luma(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }
    double Mean() const {
        double s = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s += Luma(x, y);
        return s / (w * h);
    }
};

class GunPicture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error = view.Open(640, 360);
        ASSERT_TRUE(error.empty()) << error;
        h = view.h.get();
        Assets::Scripts::GameOptionsManager::ResetForNewGame();
        std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        h->LoadSceneText("ShellLab", text.str());
        // Still pictures: no flicker, no grain, no colour fringes.
        wmtest::Harness::Find("Lamp")->GetComponent<engine::LightFlicker>()->SetEnabled(false);
        auto* volume = wmtest::Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>();
        volume->profile.TryGetFilmGrain()->active = false;
        volume->profile.TryGetChromaticAberration()->active = false;
        h->Step(3);
    }
    void TearDown() override { view.Close(); }
    Picture Take() {
        Picture p;
        EXPECT_TRUE(view.Draw(false, p.w, p.h, p.px));
        return p;
    }
    wmtest::OffscreenView view;
    // Borrowed from view, which owns the harness.
    wmtest::Harness* h = nullptr;
};

TEST_F(GunPicture, TheGunInHandShowsAtTheLowerRightAndAShotLightsTheRoom) {
    const Picture empty = Take();
    engine::Component* pistol = wmtest::Harness::Find("Pistol")->GetComponentByTypeName("Gun");
    engine::CallOperation(*pistol, "Use", {});
    h->Step(3);
    const Picture held = Take();
    // The box starts inside out, so the first changed pixel sets all four edges. If none changes,
    // the count check ends the test before the box is used.
    int x0 = held.w, y0 = held.h, x1 = -1, y1 = -1, changed = 0;
    for (int y = 0; y < held.h; ++y)
        for (int x = 0; x < held.w; ++x)
            if (std::abs(held.Luma(x, y) - empty.Luma(x, y)) > 12) {
                ++changed;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GT(changed, 400) << "a gun you can see";
    EXPECT_GT((x0 + x1) / 2, held.w / 2) << "held on the right";
    EXPECT_GT((y0 + y1) / 2, held.h / 2) << "below the middle";
    EXPECT_LT(x1 - x0, held.w / 3) << "not filling the view";

    // No step between the shot and its picture, because the flash is brief.
    Assets::Scripts::GameManager::Instance()->Attack();
    const Picture flash = Take();
    EXPECT_GT(flash.Mean(), held.Mean() + 2) << "the muzzle flash lights the room";
    h->RunFor(0.5f);
    // The 1.5 margin is below the 2 demanded above, so a picture as bright as the flash cannot
    // pass here.
    EXPECT_LT(Take().Mean(), held.Mean() + 1.5) << "for an instant only";
}

}  // namespace
