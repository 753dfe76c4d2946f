// The player's brightness calibration lifts the whole rendered picture, dark parts too.
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

double Mean(const std::vector<uint8_t>& px) {
    double sum = 0;
    for (size_t i = 0; i < px.size(); i += 4) sum += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
    return sum / static_cast<double>(px.size() / 4);
}

TEST(BrightnessPicture, TheCalibrationIsAddedToEveryPixelOfTheScene) {
    wmtest::OffscreenView view;
    const std::string error = view.Open(320, 180);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_NE(view.h->LoadScene("RenderLab"), nullptr);
    view.h->Step(3);
    struct Shot {
        float brightness;
        double mean = 0, darkest = 255;
    };
    Shot shots[] = {{0}, {0.1f}, {-0.05f}};
    for (Shot& s : shots) {
        engine::RenderSystem::brightness = s.brightness;
        int w = 0, hgt = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(view.Draw(false, w, hgt, px));
        s.mean = Mean(px);
        for (size_t i = 0; i < px.size(); i += 4)
            s.darkest = std::min(s.darkest, (px[i] + px[i + 1] + px[i + 2]) / 3.0);
    }
    engine::RenderSystem::brightness = 0;
    view.Close();
    // +0.1 is about 25 levels of 255 on every pixel that was not already white.
    EXPECT_GT(shots[1].mean, shots[0].mean + 18);
    // Film grain moves single pixels a few levels either way.
    EXPECT_GE(shots[1].darkest, shots[0].darkest + 15) << "the blackest corner is lifted too";
    EXPECT_LT(shots[2].mean, shots[0].mean);
}

}  // namespace
