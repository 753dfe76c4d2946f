// Pictures from content/textures: decoding, bad files, names, and the widgets and
// materials that show them (headless: sizes without a GPU).
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"
#include "support/TempContent.h"

namespace {

using engine::Texture2D;
using engine::TextureLibrary;

// Encodes w x h RGBA pixels as a PNG in memory. stb takes a plain function pointer, so the lambda
// captures nothing and the string travels through the context pointer, each chunk appended to it.
// rgba must hold w * h * 4 bytes with no padding between rows.
std::string Png(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                           &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// 2x2: red, green / blue, white (top row first).
const std::vector<uint8_t> kQuad = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

TEST(Texture, ShippedPngAndJpegDecodeWithTheirSizes) {
    TextureLibrary::ClearLoaded();
    engine::LogCapture log;
    struct Case {
        const char* name;
        int w, h;
    };
    // One name carries its extension, one lies in a subfolder, and the others leave the extension
    // to the library.
    for (Case c : {Case{"plaster", 256, 256}, Case{"planks.png", 256, 256}, Case{"wallpaper", 256, 256}, Case{"ui/key", 128, 128}}) {
        auto t = TextureLibrary::Load(c.name);
        ASSERT_TRUE(t) << c.name;
        EXPECT_FALSE(t->placeholder) << c.name;
        EXPECT_EQ(t->width(), c.w) << c.name;
        EXPECT_EQ(t->height(), c.h) << c.name;
        // Four bytes a pixel: 256 * 256 * 4 = 262144 for plaster, 128 * 128 * 4 = 65536 for the
        // key.
        EXPECT_EQ(t->pixels().size(), static_cast<size_t>(c.w) * c.h * 4);
        EXPECT_EQ(TextureLibrary::Load(c.name), t) << "loaded once";
    }
    EXPECT_EQ(log.CountErrors(), 0);
}

TEST(Texture, PixelsComeOutTopRowFirstInRgba) {
    const std::string file = Png(2, 2, kQuad);
    Texture2D t;
    std::string why;
    ASSERT_TRUE(TextureLibrary::Decode(reinterpret_cast<const uint8_t*>(file.data()), file.size(), t, why)) << why;
    // The last pixel has alpha 128, so a decoder that dropped alpha, or multiplied the colour by
    // it (255 down to 128), would fail here too.
    EXPECT_EQ(t.pixels(), kQuad);
}

TEST(Texture, BadFilesAreNamedAndShowTheChecker) {
    wmtest::TempContent content("/tmp/wm-textures");
    // A bad name is logged once, so one remembered from an earlier load would stay silent and fail
    // the error check below.
    TextureLibrary::ClearLoaded();
    const std::string good = Png(2, 2, kQuad);
    // A PNG header claiming 100000 x 100000 pixels.
    std::string huge = good;
    // In a PNG the width sits in bytes 16 to 19 and the height in 20 to 23, high byte first:
    // 0x000186A0 is 100000. At four bytes a pixel that would ask for 40 GB, so the size has to be
    // refused before memory is taken for it.
    huge[16] = 0, huge[17] = 1, huge[18] = char(0x86), huge[19] = char(0xA0);
    huge[20] = 0, huge[21] = 1, huge[22] = char(0x86), huge[23] = char(0xA0);
    content.Write("textures/empty.png", "");
    content.Write("textures/noise.png", "this is not a picture at all");
    // The signature at the front is intact here, so the failure has to be found further into the
    // file.
    content.Write("textures/cut.png", good.substr(0, good.size() / 2));
    content.Write("textures/huge.png", huge);
    content.Write("textures/pgm.png", std::string("P5511\r2221\r2222\x91", 16));  // another format stb would try
    struct Case {
        const char* name;
        const char* file;  // what the log line names
    };
    // The last two names would lead out of the textures folder and must end in the placeholder
    // like the others. The log shows the name as given behind "textures/", hence the double slash.
    const Case cases[] = {
        {"missing", "textures/missing.png"},     {"empty", "textures/empty.png"}, {"noise", "textures/noise.png"},
        {"cut", "textures/cut.png"},             {"huge", "textures/huge.png"},   {"pgm", "textures/pgm.png"},
        {"../config/x", "textures/../config/x"},
        {"/etc/hostname", "textures//etc/hostname"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that one case's error can't satisfy the next.
        engine::LogCapture log;
        auto t = TextureLibrary::Load(c.name);
        ASSERT_TRUE(t) << c.name;
        EXPECT_TRUE(t->placeholder) << c.name;
        EXPECT_TRUE(log.ContainsError(std::string("texture ") + c.file)) << c.name;
        // Magenta and black squares, known size: the mistake shows on screen.
        ASSERT_GT(t->width(), 0);
        const uint8_t* p = t->pixels().data();
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{255, 0, 255})) << c.name;
        // The failure is remembered along with its placeholder: a second Load of the same name
        // must not log again.
        engine::LogCapture again;
        TextureLibrary::Load(c.name);
        EXPECT_EQ(again.CountErrors(), 0) << "logged once: " << c.name;
    }
    // Drops the placeholders made here, so later tests don't get them from the library.
    TextureLibrary::ClearLoaded();
}

TEST(Texture, MaterialsAndImagesKnowTheirPicturesHeadless) {
    wmtest::Harness h;
    TextureLibrary::ClearLoaded();
    h.LoadSceneText("s", R"({"objects": [
      {"name": "Wall", "components": [{"type": "MeshRenderer", "fields": {"material": {
        "textures": {"_MainTex": {"file": "plaster", "tiling": [4, 2], "offset": [0.5, 0]}}}}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"sprite": "ui/key"}}]}]}]})");
    auto* wall = wmtest::Harness::Find("Wall")->GetComponent<engine::MeshRenderer>();
    const engine::TextureSlot* tex = wall->drawnMaterial().mainTexture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->tiling, engine::Vector2(4, 2));
    EXPECT_EQ(tex->offset, engine::Vector2(0.5f, 0));
    EXPECT_EQ(tex->texture()->width(), 256);

    auto* icon = wmtest::Harness::Find("Canvas/Icon")->GetComponent<engine::Image>();
    // Takes the size from the picture: 128x128 pixels become a sizeDelta of 128 by 128.
    icon->SetNativeSize();
    EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->sizeDelta, engine::Vector2(128, 128));
}

TEST(Texture, ARawImageTakesPixelsFromTheCpuInItsOwnTexture) {
    wmtest::Harness h;
    h.runtime().scenes().CreateScene("S");
    auto* raw = engine::GameObject::Create("Video")->AddComponent<engine::RawImage>();
    raw->SetTexture("plaster");
    Texture2D* shared = raw->texture();
    ASSERT_TRUE(shared);
    // The version tells whether a texture's pixels were touched. Holding the shared one's value
    // proves SetPixels wrote elsewhere, which the changed pointer alone would not show.
    const uint64_t sharedVersion = shared->version();
    ASSERT_TRUE(raw->SetPixels(2, 2, kQuad.data()));
    EXPECT_NE(raw->texture(), shared) << "the library's picture is left alone";
    EXPECT_EQ(shared->version(), sharedVersion);
    Texture2D* own = raw->texture();
    const uint64_t v = own->version();
    // 4 x 3 pixels of four bytes, 48 in all. The size differs from the first frame's 2x2, so the
    // same texture object has to take a new size as well as new pixels.
    std::vector<uint8_t> frame(4 * 3 * 4, 200);
    ASSERT_TRUE(raw->SetPixels(4, 3, frame.data()));
    EXPECT_EQ(raw->texture(), own) << "later frames reuse it";
    EXPECT_GT(own->version(), v);
    EXPECT_EQ(own->width(), 4);
    // The pixels are valid and just the width is zero, so it is the size that gets refused.
    EXPECT_FALSE(raw->SetPixels(0, 3, frame.data()));
    EXPECT_EQ(own->width(), 4) << "a bad size changes nothing";
}

}  // namespace
