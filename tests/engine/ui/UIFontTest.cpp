/*
 * Builds ImGui font atlases on the CPU and looks up single characters in them. LoadFonts returns
 * how many of the given files it could load, logs the others by path, and falls back to ImGui's
 * built-in font when none is left. The characters to include also depend on the terms table in
 * content, so that file must be written before the fonts are loaded.
 */
#include <imgui.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UIRenderer.h"
#include "support/TempContent.h"

namespace {

using engine::UIRenderer;

TEST(UIFont, TheGameFontsCoverLatinVietnameseCyrillicAndChinese) {
    engine::LogCapture log;
    ImFontAtlas atlas;
    ASSERT_EQ(UIRenderer::LoadFonts(atlas, UIRenderer::FontFiles(), 20.0f), 2);
    ASSERT_FALSE(log.ContainsError("font"));
    ImFont* font = atlas.Fonts[0];
    struct Case {
        const char* what;
        ImWchar c;
    };
    for (Case c : {Case{"Latin", L'W'}, Case{"Latin-1", 0x00E9}, Case{"Vietnamese", 0x1EC7}, Case{"Vietnamese", 0x01B0},
                   Case{"Cyrillic", 0x0416}, Case{"Chinese", 0x4E2D}, Case{"Chinese", 0x6587}, Case{"ideographic comma", 0x3001}})
        EXPECT_NE(font->FindGlyphNoFallback(c.c), nullptr) << c.what << " U+" << std::hex << c.c;
}

TEST(UIFont, AMissingFontFileIsNamedAndThePlaceholderFontIsUsed) {
    engine::LogCapture log;
    ImFontAtlas atlas;
    const std::string missing = "/nonexistent/fonts/Gone.ttf";
    EXPECT_EQ(UIRenderer::LoadFonts(atlas, {missing}, 20.0f), 0);
    EXPECT_TRUE(log.ContainsError(missing));
    ASSERT_EQ(atlas.Fonts.Size, 1);
    EXPECT_TRUE(atlas.IsBuilt());
    // ProggyClean is the font built into ImGui, so its name proves the fallback was taken.
    EXPECT_NE(std::string(atlas.ConfigData[0].Name).find("ProggyClean"), std::string::npos);
    EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback(L'A'), nullptr);

    // One good file of two: the good one is kept, the bad one named.
    engine::LogCapture log2;
    ImFontAtlas partial;
    EXPECT_EQ(UIRenderer::LoadFonts(partial, {UIRenderer::FontFiles()[0], missing}, 20.0f), 1);
    EXPECT_TRUE(log2.ContainsError(missing));
    // A Cyrillic letter, which ImGui's built-in font lacks, shows that the good file is the one in
    // use.
    EXPECT_NE(partial.Fonts[0]->FindGlyphNoFallback(0x0416), nullptr);
}

// Every character of the terms table is in the atlas, common Chinese or not.
TEST(UIFont, CharactersOfTheTermsTableAreInTheAtlas) {
    wmtest::TempContent content(WM_TEST_TMP_DIR "/ui-font-terms");
    // U+9F98 and U+5B13 are far outside the common simplified set.
    content.Write("i18n/terms.csv", "Key,English,Chinese\nRare,Rare,\xE9\xBE\x98\xE5\xAC\x93\n");
    engine::LogCapture log;
    ImFontAtlas atlas;
    ASSERT_EQ(UIRenderer::LoadFonts(atlas, UIRenderer::FontFiles(), 20.0f), 2);
    EXPECT_FALSE(log.ContainsError("terms"));
    EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback(0x9F98), nullptr);
    EXPECT_NE(atlas.Fonts[0]->FindGlyphNoFallback(0x5B13), nullptr);
}

}  // namespace
