// The lab as the player sees it: lightning brightens the room at every quality level.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "game/world/RandomOnOffLinght.h"
#include "support/OffscreenView.h"

namespace {

// Draws the door lab twice per quality level, first with both flash lights at zero and then with
// them lit, and compares the average brightness of the two pictures. MeanBrightness reduces a
// buffer of four-byte pixels to one number from 0 to 255, leaving out the fourth byte of each
// pixel and giving 0 for an empty buffer. The scene is stepped only before the loop, so between
// draws the test changes just the quality level and the two intensities.
double MeanBrightness(const std::vector<uint8_t>& px) {
    double sum = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) sum += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
    return px.empty() ? 0 : sum / (px.size() / 4);
}

TEST(DoorLabRender, LightningBrightensTheRoomAtEveryQualityLevel) {
    wmtest::OffscreenView view;
    const std::string why = view.Open(320, 180);
    // Where the view cannot open, the test is skipped with the reason, not failed.
    if (!why.empty()) GTEST_SKIP() << why;
    std::ifstream in(engine::Content::Path("scenes/DoorLab.json"));
    std::stringstream text;
    text << in.rdbuf();
    view.h->LoadSceneText("DoorLab", text.str());
    view.h->Step(3);
    engine::GameObject* sky = wmtest::Harness::Find("lightning_lab");
    ASSERT_NE(sky, nullptr);
    sky->GetComponent<Assets::Scripts::RandomOnOffLinght>()->SetEnabled(false);  // the test flashes by hand
    auto* l1 = wmtest::Harness::Find("lightning_lab/Flash1")->GetComponent<engine::Light>();
    auto* l2 = wmtest::Harness::Find("lightning_lab/Flash2")->GetComponent<engine::Light>();
    for (int level = 0; level < engine::QualitySettings::levelCount(); ++level) {
        engine::QualitySettings::SetQualityLevel(level);
        int w = 0, hgt = 0;
        std::vector<uint8_t> dark, lit;
        // The previous level left these at 1 and 3.
        l1->intensity = l2->intensity = 0;
        ASSERT_TRUE(view.Draw(false, w, hgt, dark));
        l1->intensity = 1;
        l2->intensity = 3;
        ASSERT_TRUE(view.Draw(false, w, hgt, lit));
        SCOPED_TRACE(engine::QualitySettings::names()[static_cast<size_t>(level)]);
        EXPECT_GT(MeanBrightness(lit), MeanBrightness(dark) + 15) << "the flash lights the room";
    }
}

}  // namespace
