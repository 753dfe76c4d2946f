// What a player sees of the main menu, through the offscreen driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

using wmtest::Harness;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Brightness of a pixel given bottom-left origin, as the widgets' rects are.
    double At(int x, int yUp) const {
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - yUp) * w + x) * 4];
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    double Mean(const engine::Rect& r) const {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++n) sum += At(x, y);
        return n ? sum / n : 0;
    }
    int BrightPixels(const engine::Rect& r, double above) const {
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) n += At(x, y) > above;
        return n;
    }
};

// A rect pulled in by `by` pixels on every side.
engine::Rect Inset(const engine::Rect& r, float by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

std::string Name(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

class MainMenuPicture : public ::testing::Test {
protected:
    void Open(int width, int height) {
        std::string error = view.Open(width, height);
        ASSERT_TRUE(error.empty()) << error;
        h = view.h.get();
        rs = view.rs;
        ASSERT_NE(h->LoadScene("MainMenu"), nullptr);
        h->Step(3);
        // Still pictures: the post effects would move every pixel a little.
        auto* volume = Harness::Find("GlobalVolume")->GetComponent<engine::PostProcessVolume>();
        volume->profile.TryGetFilmGrain()->active = false;
        volume->profile.TryGetChromaticAberration()->active = false;
        volume->profile.TryGetVignette()->active = false;
    }
    void TearDown() override { view.Close(); }
    Shot Take() {
        Shot s;
        EXPECT_TRUE(view.Draw(true, s.w, s.h, s.px));
        return s;
    }
    static engine::Rect RectOf(const std::string& path) {
        engine::GameObject* go = Harness::Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rt, nullptr) << path << " has no layout";
        return rt ? rt->ScreenRect() : engine::Rect{};
    }
    void Tap(engine::Vector2 at) {
        engine::Input::SetTouch(3, at, true);
        h->Step(1);
        engine::Input::SetTouch(3, at, false);
        h->Step(1);
    }
    wmtest::OffscreenView view;
    Harness* h = nullptr;
    engine::RenderSystem* rs = nullptr;
};

const char* const kSettingsRows[] = {"Quality", "FilmGrain", "ChromaticAberration", "JoystickSize",
                                     "Sensitivity", "Music", "Sound"};
const char* const kLanguages[] = {"English", "Chinese", "German", "Italia", "Portuguese", "Russian", "Vietnamese"};

TEST_F(MainMenuPicture, PanelsFollowTheWindowAndAreDrawnWhereTheirAnchorsPutThem) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{800, 600}}) {
        Open(c.w, c.h);
        const std::string at = Name(c.w, c.h);
        const Shot s = Take();
        ASSERT_EQ(s.w, c.w);
        ASSERT_EQ(s.h, c.h);
        const engine::Rect safe = engine::Device::SafeArea();
        // Canvas units to pixels for the 1920x1080 reference, halfway between width and height.
        const double scale = std::sqrt((c.w / 1920.0) * (c.h / 1080.0));

        const engine::Rect settings = RectOf("MainMenuCanvas/Settings");
        const engine::Rect language = RectOf("MainMenuCanvas/LanguageScreen");
        const engine::Rect title = RectOf("MainMenuCanvas/Title");
        // The outer margins are the same canvas distance on every window, and nothing overlaps.
        EXPECT_NEAR(settings.xMin(), 60 * scale, 1) << at;
        EXPECT_NEAR(language.xMax(), c.w - 60 * scale, 1) << at;
        EXPECT_FALSE(settings.Overlaps(language)) << at;
        EXPECT_FALSE(title.Overlaps(settings) || title.Overlaps(language)) << at;
        ASSERT_EQ(safe.width, c.w) << "the whole window is safe here";
        for (const engine::Rect& r : {settings, language, title}) {
            EXPECT_GE(r.xMin(), safe.xMin()) << at;
            EXPECT_GE(r.yMin(), safe.yMin()) << at;
            EXPECT_LE(r.xMax(), safe.xMax()) << at;
            EXPECT_LE(r.yMax(), safe.yMax()) << at;
        }

        // The backdrop is dark, the panels a shade lighter where they are laid out,
        // and the gap between them is backdrop again.
        const double backdrop = s.Mean({0, 0, static_cast<float>(settings.xMin()) - 2, 40});
        EXPECT_LT(backdrop, 12) << at;
        for (const engine::Rect& panel : {settings, language}) {
            // A strip down the panel's left edge, clear of its widgets.
            const engine::Rect edge{panel.xMin() + 3, panel.yMin() + 4, 8, panel.height - 8};
            EXPECT_GT(s.Mean(edge), backdrop + 6) << at;
            EXPECT_NEAR(s.At(static_cast<int>(panel.xMin()) - 3, static_cast<int>(panel.center().y)), backdrop, 4) << at;
        }
        const float gap = (settings.xMax() + language.xMin()) * 0.5f;
        EXPECT_NEAR(s.At(static_cast<int>(gap), static_cast<int>(settings.center().y)), backdrop, 4) << at;

        // Every settings row sits inside its panel, apart from the others; its label reads
        // to its left without touching the control, and has text drawn in it.
        std::vector<engine::Rect> rows;
        for (const char* name : kSettingsRows) {
            const std::string path = std::string("MainMenuCanvas/Settings/") + name;
            const engine::Rect row = RectOf(path), label = RectOf(path + "/Label");
            EXPECT_GE(label.xMin(), settings.xMin()) << at << " " << name;
            EXPECT_LE(label.xMax(), row.xMin()) << at << " " << name;
            EXPECT_LE(row.xMax(), settings.xMax()) << at << " " << name;
            EXPECT_GE(row.yMin(), settings.yMin()) << at << " " << name;
            EXPECT_LE(row.yMax(), settings.yMax()) << at << " " << name;
            EXPECT_GT(s.BrightPixels(label, 120), 20) << at << " " << name << ": the label is drawn";
            for (const engine::Rect& other : rows) EXPECT_FALSE(other.Overlaps(row)) << at << " " << name;
            rows.push_back(row);
        }
        // The language buttons stack inside their panel above the close button, each drawn as a framed button.
        std::vector<engine::Rect> buttons{RectOf("MainMenuCanvas/LanguageScreen/Close")};
        for (const char* lang : kLanguages) {
            const engine::Rect b = RectOf(std::string("MainMenuCanvas/LanguageScreen/Options/") + lang);
            EXPECT_GE(b.xMin(), language.xMin()) << at << " " << lang;
            EXPECT_LE(b.xMax(), language.xMax()) << at << " " << lang;
            EXPECT_GE(b.yMin(), language.yMin()) << at << " " << lang;
            EXPECT_LE(b.yMax(), language.yMax()) << at << " " << lang;
            for (const engine::Rect& other : buttons) EXPECT_FALSE(other.Overlaps(b)) << at << " " << lang;
            buttons.push_back(b);
            EXPECT_GT(s.Mean(Inset(b, 6)), s.Mean({b.xMin() - 8, b.yMin(), 4, b.height}) + 8) << at << " " << lang;
            EXPECT_GT(s.BrightPixels(b, 120), 30) << at << " " << lang << ": the name is drawn";
        }
        EXPECT_GT(s.BrightPixels(title, 120), 500) << at << ": the title is drawn";
    }
}

TEST_F(MainMenuPicture, TappingALanguageButtonWhereItIsDrawnSwitchesTheLabels) {
    struct Case {
        int w, h;
        const char* button;
        const char* language;
        const char* header;  // the settings header in that language
    };
    const Case cases[] = {{1280, 720, "Russian", "Russian", "Настройки"},
                          {800, 600, "German", "German", "Einstellungen"}};
    for (const Case& c : cases) {
        Open(c.w, c.h);
        const std::string at = Name(c.w, c.h);
        auto* header = Harness::Find("MainMenuCanvas/Settings/Header")->GetComponent<engine::Text>();
        ASSERT_EQ(header->text, "Settings") << at;
        const engine::Rect headerRect = RectOf("MainMenuCanvas/Settings/Header");
        const Shot before = Take();

        const std::string path = std::string("MainMenuCanvas/LanguageScreen/Options/") + c.button;
        const engine::Rect b = RectOf(path);
        // Off to the side of the button's name, where only the button itself is drawn.
        const engine::Vector2 tap{b.xMax() - b.width * 0.1f, b.center().y};
        ASSERT_GT(before.Mean(Inset(b, 6)), 12) << at << ": the button is drawn where it is tapped";
        Tap(tap);

        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language) << at;
        EXPECT_EQ(header->text, c.header) << at;
        EXPECT_TRUE(Harness::Find(path + "/Check")->GetComponent<engine::Toggle>()->isOn()) << at;
        EXPECT_FALSE(Harness::Find("MainMenuCanvas/LanguageScreen/Options/English/Check")->GetComponent<engine::Toggle>()->isOn())
            << at;
        // The new words are on screen, not only in the widgets.
        const Shot after = Take();
        int changed = 0;
        for (int y = static_cast<int>(headerRect.yMin()); y < static_cast<int>(headerRect.yMax()); ++y)
            for (int x = static_cast<int>(headerRect.xMin()); x < static_cast<int>(headerRect.xMax()); ++x)
                changed += std::abs(after.At(x, y) - before.At(x, y)) > 40;
        EXPECT_GT(changed, 50) << at;

        // A tap on the panel beside the buttons changes nothing.
        const engine::Rect panel = RectOf("MainMenuCanvas/LanguageScreen");
        Tap({panel.xMin() + 4, b.center().y});
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language) << at;
    }
}

}  // namespace
