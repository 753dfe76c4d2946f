// Textured surfaces and UI pictures as drawn through the offscreen driver.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "support/OffscreenView.h"
#include "support/TempContent.h"

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    bool Red(int x, int y) const { return At(x, y)[0] > 200 && At(x, y)[1] < 60 && At(x, y)[2] < 60; }
    bool Blue(int x, int y) const { return At(x, y)[2] > 200 && At(x, y)[0] < 60 && At(x, y)[1] < 60; }
    bool Magenta(int x, int y) const { return At(x, y)[0] > 200 && At(x, y)[1] < 60 && At(x, y)[2] > 200; }
};

// 8x8: top half red, bottom half blue.
std::string TopRedBottomBlue() {
    std::vector<uint8_t> px(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = y < 4 ? 255 : 0, p[1] = 0, p[2] = y < 4 ? 0 : 255;
        }
    std::string out;
    stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &out, 8,
                           8, 4, px.data(), 32);
    return out;
}

// 64x64: a red frame 24 pixels wide around a blue middle.
std::string Frame() {
    std::vector<uint8_t> px(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool edge = x < 24 || y < 24 || x >= 40 || y >= 40;
            uint8_t* p = &px[(y * 64 + x) * 4];
            p[0] = edge ? 255 : 0, p[1] = 0, p[2] = edge ? 0 : 255;
        }
    std::string out;
    stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }, &out, 64,
                           64, 4, px.data(), 256);
    return out;
}

// Camera 2 m in front of three quads (x -1.2, 0, 1.2): the texture as it is, the same
// repeated twice upwards, a missing file; and a UI picture in the top-left corner.
const char* kScene = R"({"objects": [
  {"name": "Cam", "transform": {"position": [0, 0, -2]}, "components": [{"type": "Camera"}]},
  {"name": "Plain", "transform": {"position": [-1.2, 0, 0]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
    "material": {"unlit": true, "textures": {"_MainTex": {"file": "tb"}}}}}]},
  {"name": "Tiled", "transform": {"position": [0, 0, 0]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
    "material": {"unlit": true, "textures": {"_MainTex": {"file": "tb", "tiling": [1, 2]}}}}}]},
  {"name": "Broken", "transform": {"position": [1.2, 0, 0]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad",
    "material": {"unlit": true, "textures": {"_MainTex": {"file": "nothing-here"}}}}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Icon", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 300]}},
      {"type": "Image", "fields": {"sprite": "tb"}}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [600, 300]}},
      {"type": "Image", "fields": {"sprite": "frame", "type": 1, "border": [24, 24, 24, 24]}}]}]}]})";

TEST(TexturePicture, TexturedQuadsTilingThePlaceholderAndAUiSprite) {
    wmtest::TempContent content("/tmp/wm-texpic");
    content.Write("textures/tb.png", TopRedBottomBlue());
    content.Write("textures/frame.png", Frame());
    engine::TextureLibrary::ClearLoaded();
    wmtest::OffscreenView view;
    const std::string err = view.Open(320, 180);
    if (!err.empty()) GTEST_SKIP() << err;
    engine::LogCapture log;
    view.h->LoadSceneText("tex", kScene);
    view.h->Step(1);
    Shot s;
    ASSERT_TRUE(view.Draw(true, s.w, s.h, s.px));
    if (const char* dir = std::getenv("WM_TEST_SHOTS"))
        stbi_write_png((std::string(dir) + "/textured-quads.png").c_str(), s.w, s.h, 4, s.px.data(), s.w * 4);
    EXPECT_TRUE(log.ContainsError("texture textures/nothing-here.png"));

    // The quads span y 51..129; the plain one x 27..105, the tiled one 121..199.
    EXPECT_TRUE(s.Red(66, 65)) << "the picture's top row is at the top";
    EXPECT_TRUE(s.Blue(66, 115));
    for (auto [y, red] : {std::pair{58, true}, {82, false}, {97, true}, {122, false}})
        EXPECT_EQ(red ? s.Red(160, y) : s.Blue(160, y), true) << "tiled twice, band at y " << y;
    int magenta = 0, dark = 0;
    for (int y = 55; y < 125; ++y)
        for (int x = 220; x < 290; ++x) {
            magenta += s.Magenta(x, y);
            dark += s.At(x, y)[0] < 40 && s.At(x, y)[2] < 40;
        }
    EXPECT_GT(magenta, 1000) << "the missing texture shows the checker";
    EXPECT_GT(dark, 1000);
    // The sprite: 50x50 pixels in the corner (the canvas scale is 1/6 at 320x180).
    EXPECT_TRUE(s.Red(25, 10));
    EXPECT_TRUE(s.Blue(25, 40));
    EXPECT_FALSE(s.Red(25, 60)) << "nothing past its rect";
    // The sliced panel (type 1; x 220..320, y 0..50): its frame stays 24 canvas units (4 pixels)
    // wide however far it is stretched; a simple image would stretch it to 37 pixels.
    EXPECT_TRUE(s.Red(221, 25));
    EXPECT_TRUE(s.Red(270, 1));
    EXPECT_TRUE(s.Blue(230, 25)) << "past the frame on the left";
    EXPECT_TRUE(s.Blue(270, 25));
    EXPECT_TRUE(s.Blue(310, 25));
    EXPECT_TRUE(s.Red(318, 25));
    engine::TextureLibrary::ClearLoaded();
}

}  // namespace
