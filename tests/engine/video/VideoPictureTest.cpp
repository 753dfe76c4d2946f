// The video on screen: a full-screen RawImage fed by the player, drawn offscreen.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"
#include "support/VideoClip.h"

namespace {

using wmtest::Harness;

// The screen is twice the clip's size in both directions, so each source pixel covers a 2x2 block
// and the drawn picture can be compared without resampling the source.
TEST(VideoPicture, FullScreenImageShowsTheDecodedFrame) {
    const auto& clip = wmtest::MadeVideoClip();
    ASSERT_TRUE(clip.ok) << clip.error;
    wmtest::OffscreenView view;
    const int W = clip.width * 2, H = clip.height * 2;
    std::string error = view.Open(W, H);
    ASSERT_TRUE(error.empty()) << error;
    Harness& h = *view.h;
    h.LoadSceneText("Screen", R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1]}}]},
      {"name": "VideoScreen", "layer": "UI", "components": [{"type": "Canvas", "fields": {"sortingOrder": 20}}, {"type": "RectTransform"}],
       "children": [{"name": "Picture", "layer": "UI", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
         {"type": "RawImage", "fields": {"raycastTarget": false}}]}]},
      {"name": "Player", "components": [{"type": "AudioSource"},
        {"type": "VideoPlayer", "fields": {"playOnAwake": false, "skipOnDrop": false,
           "targetAudioSource": "Player#AudioSource", "targetRawImage": "VideoScreen/Picture#RawImage"}}]}]})");
    auto* vp = Harness::Find("Player")->GetComponent<engine::VideoPlayer>();
    vp->url = clip.file;
    vp->Play();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Game time moves 0.02 s per step while the short sleep gives the decoder real time to work.
    // The deadline of 20 s keeps a stalled video from hanging the test.
    while (vp->frame() < clip.keptFrame && std::chrono::steady_clock::now() < until) {
        h.Step(1, 0.02f);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The test keeps one reference picture, so the player must stand on exactly that frame.
    // Dropping is off, so the loop should not jump past it.
    ASSERT_EQ(vp->frame(), clip.keptFrame);
    auto* image = Harness::Find("VideoScreen/Picture")->GetComponent<engine::RawImage>();
    ASSERT_NE(image->texture(), nullptr);
    EXPECT_EQ(image->texture()->width(), clip.width);
    EXPECT_EQ(image->texture(), vp->texture().get()) << "the picture moves into the screen, not copied";
    EXPECT_EQ(vp->framePixels(), image->texture()->pixels());

    int w = 0, hh = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(view.Draw(true, w, hh, px));
    // W is the row length used to index px below, so a different width has to stop the test here.
    ASSERT_EQ(w, W);
    // Each 2×2 block of the screen against its source pixel.
    double se = 0;
    size_t n = 0;
    for (int y = 0; y < clip.height; ++y)
        for (int x = 0; x < clip.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Averages one colour channel over the block's four screen pixels before comparing
                // it with the source. Both buffers hold four bytes per pixel, and the fourth is
                // left out.
                double v = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        v += px[(static_cast<size_t>(2 * y + dy) * W + 2 * x + dx) * 4 + c];
                double d = v / 4 - clip.kept[(static_cast<size_t>(y) * clip.width + x) * 4 + c];
                se += d * d;
                ++n;
            }
    // Peak signal to noise ratio in decibels, higher being closer. The limit of 25 allows a mean
    // squared error of about 65025 / 316 = 206, or roughly 14 levels out of 255 per channel.
    const double psnr = 10 * std::log10(255.0 * 255.0 / (se / n));
    EXPECT_GT(psnr, 25.0) << "the screen shows the video's picture, the right way up";
    view.Close();
}

}  // namespace
