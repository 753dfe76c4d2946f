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
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRenderer.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

using wmtest::Harness;

// Checks the main menu both as layout data and as drawn pixels. The fixture opens a view at a
// chosen size, loads the menu scene and steps it; tests show a popup by activating its object and
// step again before they read rectangles. The first test walks window shapes, languages and
// screens and looks only at rectangles and text layout, the second draws each popup and measures
// brightness, and the third taps a language button and compares pictures from before and after.
// Widget rectangles count y upward from the bottom while pictures store the top row first, and
// Shot converts between the two.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Brightness of a pixel given bottom-left origin, as the widgets' rects are.
    double At(int x, int yUp) const {
        // In a picture 720 high, yUp 0 reads stored row 719 and yUp 719 reads row 0. There is no
        // bounds check, so x and yUp must lie inside the picture.
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - yUp) * w + x) * 4];
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    // Edges are cut down to whole pixels and the upper ones are excluded; a rectangle that covers
    // no pixel gives 0.
    double Mean(const engine::Rect& r) const {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x, ++n) sum += At(x, y);
        return n ? sum / n : 0;
    }
    // Counts pixels strictly brighter than the limit. Thin lettering hardly moves a mean, but it
    // shows up clearly in a count.
    int BrightPixels(const engine::Rect& r, double above) const {
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) n += At(x, y) > above;
        return n;
    }
};

// A rect pulled in by `by` pixels on every side.
engine::Rect Inset(const engine::Rect& r, float by) {
    // The size shrinks by twice the margin: a 100x40 rectangle at (10, 10) pulled in by 6 becomes
    // 88x28 at (16, 16).
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

std::string Name(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

class MainMenuPicture : public ::testing::Test {
protected:
    // Tests call this once for each window size, so the borrowed pointers are taken afresh and the
    // effects are switched off again each time. It returns void because the ASSERT macros need
    // that.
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
        // The vignette goes too, because the popup test takes the bottom-left corner of the
        // picture as its sample of the shade.
        volume->profile.TryGetVignette()->active = false;
    }
    void TearDown() override { view.Close(); }
    // Draws with the UI included and does not step the game, so a caller that has just changed
    // something steps first.
    Shot Take() {
        Shot s;
        EXPECT_TRUE(view.Draw(true, s.w, s.h, s.px));
        return s;
    }
    // A missing object or layout is recorded as a failure and yields an empty rectangle, so the
    // test goes on instead of crashing.
    static engine::Rect RectOf(const std::string& path) {
        engine::GameObject* go = Harness::Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rt, nullptr) << path << " has no layout";
        return rt ? rt->ScreenRect() : engine::Rect{};
    }
    // Press and release fall in separate steps, so the UI gets a frame with the finger down and a
    // frame with it up. The position uses the same bottom-left origin as the widgets' rectangles.
    void Tap(engine::Vector2 at) {
        engine::Input::SetTouch(3, at, true);
        h->Step(1);
        engine::Input::SetTouch(3, at, false);
        h->Step(1);
    }
    wmtest::OffscreenView view;
    // This and rs point into the view, which owns them, and Open sets both again.
    Harness* h = nullptr;
    engine::RenderSystem* rs = nullptr;
};

// These are the names handed to Localization; the layout test also compares against "Chinese" to
// choose its wrapping rule.
const char* const kLanguages[] = {"English", "Chinese", "German", "Italia", "Portuguese", "Russian", "Vietnamese"};
// Every screen of the menu: the popup's object and the rectangles its widgets must stay in.
struct Screen {
    const char* popup;  // activated to show it; the menu itself is always there
    std::vector<std::string> frames;
};
// An empty popup name stands for the menu itself. For a popup the first frame has to be its panel,
// since the drawing test uses that entry and looks for a Header beneath it.
const Screen kScreens[] = {
    {"", {"MainMenuCanvas/Menu/SafeArea/Logo", "MainMenuCanvas/Menu/SafeArea/Left", "MainMenuCanvas/Menu/SafeArea/Right"}},
    {"GameMode", {"MainMenuCanvas/GameMode/SafeArea/Panel"}},
    {"Settings", {"MainMenuCanvas/Settings/SafeArea/Panel"}},
    {"Language", {"MainMenuCanvas/Language/SafeArea/Panel"}},
    {"HighScores", {"MainMenuCanvas/HighScores/SafeArea/Panel"}},
    {"Rating", {"MainMenuCanvas/Rating/SafeArea/Panel"}},
    {"Credits", {"MainMenuCanvas/Credits/SafeArea/Panel"}},
    {"Brightness", {"MainMenuCanvas/Brightness/SafeArea/Panel"}},
    {"MoreSettings", {"MainMenuCanvas/MoreSettings/SafeArea/Panel"}},
    {"Controls", {"MainMenuCanvas/Controls/SafeArea/Panel"}},
};

bool Inside(const engine::Rect& in, const engine::Rect& out) {
    // Half a pixel of slack on each side absorbs rounding: against an outer edge at 100, a right
    // edge at 100.4 passes and one at 100.6 fails.
    return in.xMin() >= out.xMin() - 0.5f && in.yMin() >= out.yMin() - 0.5f && in.xMax() <= out.xMax() + 0.5f &&
           in.yMax() <= out.yMax() + 0.5f;
}

// The widgets a player sees on a screen: its buttons, toggles and sliders, and its texts.
void Widgets(engine::GameObject* root, std::vector<engine::Selectable*>& controls, std::vector<engine::Text*>& texts) {
    // Results are appended without clearing, so the menu's three frames build up one common list.
    for (auto* c : root->GetComponentsInChildren<engine::Selectable>(false)) controls.push_back(c);
    for (auto* t : root->GetComponentsInChildren<engine::Text>(false))
        if (!t->text.empty()) texts.push_back(t);
}

// Lets wrapped text be compared with its source whatever the line breaks did to the blanks: "New"
// and "Game" on two rows and "New Game" both become "NewGame".
std::string Squash(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\t') out += c;
    return out;
}

// At every window shape, in every language, each screen keeps its widgets inside its
// panel and the safe area, no two controls overlap, a tick box's label starts past the
// box, and every text is laid out whole: no word split inside, nothing past its box.
TEST_F(MainMenuPicture, EveryScreenLaysOutCleanlyAtEveryShapeAndLanguage) {
    struct Case {
        int w, h;
        engine::Rect safe;  // empty: the whole window
    };
    // The last case repeats the tall window with 60 pixels cut off at the bottom and at the top:
    // 60 + 1160 leaves 60 of the 1280.
    const Case cases[] = {{1280, 720, {}}, {800, 600, {}}, {720, 1280, {}}, {720, 1280, {0, 60, 720, 1160}}};
    for (const Case& c : cases) {
        Open(c.w, c.h);
        if (c.safe.width > 0) engine::Device::SetSafeArea(c.safe);
        h->Step(2);
        // Read back from the device instead of taken from the case, so that an empty entry turns
        // into the whole window.
        const engine::Rect safe = engine::Device::SafeArea();
        for (const char* language : kLanguages) {
            engine::Localization::SetCurrentLanguage(language);
            for (const Screen& screen : kScreens) {
                // The first character of an empty name is the terminator, so the menu's own row
                // gets no popup and nothing is switched on or off for it.
                engine::GameObject* popup = *screen.popup ? Harness::Find(std::string("MainMenuCanvas/") + screen.popup) : nullptr;
                if (popup) popup->SetActive(true);
                // Both the language and the visible popup may just have changed, so the layout
                // gets two steps before a rectangle is read.
                h->Step(2);
                // Prefixes the failure messages, for example "720x1280 notched German Settings",
                // because one test body covers every combination.
                const std::string at = Name(c.w, c.h) + (c.safe.width > 0 ? " notched " : " ") + language + " " +
                                       (*screen.popup ? screen.popup : "Menu");
                std::vector<engine::Selectable*> controls;
                std::vector<engine::Text*> texts;
                std::vector<engine::Rect> frames;
                for (const std::string& f : screen.frames) {
                    frames.push_back(RectOf(f));
                    EXPECT_TRUE(Inside(frames.back(), safe)) << at << ": " << f << " leaves the safe area";
                    Widgets(Harness::Find(f), controls, texts);
                }
                // A widget has to fit wholly in a single frame; one lying half in the menu's left
                // column and half in the right fails.
                auto inAFrame = [&](const engine::Rect& r) {
                    for (const auto& f : frames)
                        if (Inside(r, f)) return true;
                    return false;
                };
                for (size_t i = 0; i < controls.size(); ++i) {
                    const engine::Rect r = engine::UIInput::ScreenRectOf(controls[i], {});
                    const std::string name = controls[i]->gameObject()->Path();
                    EXPECT_TRUE(inAFrame(r)) << at << ": " << name << " is outside its panel";
                    // Looking only at earlier entries tests each pair once and never a control
                    // against itself.
                    for (size_t j = 0; j < i; ++j) {
                        // A control nested in another overlaps it by design, as a Check toggle
                        // sits beneath its language button. Both directions are asked because
                        // either one may come first in the list.
                        if (controls[j]->gameObject()->transform()->IsChildOf(controls[i]->gameObject()->transform()) ||
                            controls[i]->gameObject()->transform()->IsChildOf(controls[j]->gameObject()->transform()))
                            continue;
                        EXPECT_FALSE(r.Overlaps(engine::UIInput::ScreenRectOf(controls[j], {})))
                            << at << ": " << name << " overlaps " << controls[j]->gameObject()->Path();
                    }
                    // The tick box is drawn at the toggle's left; its label must keep clear of it.
                    if (dynamic_cast<engine::Toggle*>(controls[i]))
                        if (engine::Transform* label = controls[i]->gameObject()->transform()->Find("Label")) {
                            // The box is 80% of the toggle's shorter side, centred vertically with
                            // the same gap at the left. A 200x40 toggle at the origin gets a
                            // 32-pixel box from 4 to 36 on both axes, so a label starting at 40 is
                            // clear.
                            const float side = std::min(r.height, r.width) * 0.8f;
                            const engine::Rect box{r.xMin() + (r.height - side) * 0.5f, r.center().y - side * 0.5f, side, side};
                            EXPECT_FALSE(label->GetComponent<engine::RectTransform>()->ScreenRect().Overlaps(box))
                                << at << ": " << name << "'s label runs into its box";
                        }
                }
                for (engine::Text* t : texts) {
                    const engine::Rect r = t->GetComponent<engine::RectTransform>()->ScreenRect();
                    const std::string name = t->gameObject()->Path();
                    EXPECT_TRUE(inAFrame(r)) << at << ": " << name << " is outside its panel";
                    // Lays the text out in the widget's real size at its canvas's scale, so the
                    // rows checked below are worked out for this window shape.
                    const auto layout = engine::UIRenderer::LayoutText(*t, r.width, r.height,
                                                                        engine::Canvas::Of(t)->ScaleFactor());
                    std::string joined;
                    for (const auto& line : layout.lines) joined += line + " ";
                    const bool spaced = t->text.find(' ') != std::string::npos;
                    // Chinese has no spaces and wraps anywhere; elsewhere rows break only between words.
                    if (spaced) {
                        // The last row is left out because it ends with the text and not at a
                        // break.
                        for (size_t k = 0; k + 1 < layout.lines.size(); ++k) {
                            const std::string& line = layout.lines[k];
                            const size_t pos = t->text.find(line);
                            ASSERT_NE(pos, std::string::npos) << at << " " << name;
                            const size_t after = pos + line.size();
                            // With "High Scores" split after "High", the character at index 4 is
                            // the space and the break passes; a row of "Hig" would meet the "h" at
                            // index 3 and fail.
                            EXPECT_TRUE(after >= t->text.size() || t->text[after] == ' ' || line.back() == ' ')
                                << at << ": " << name << " breaks inside a word after '" << line << "'";
                        }
                    } else if (std::string(language) != "Chinese") {
                        // Without a space the text counts as a single word, so a second row could
                        // only come from splitting it.
                        EXPECT_EQ(layout.lines.size(), 1u) << at << ": '" << t->text << "' in " << name << " is split";
                    }
                    // Compares the characters that were laid out with the source, so text dropped
                    // from the layout is caught even when the remaining rows fit.
                    EXPECT_EQ(Squash(joined), Squash(t->text)) << at << " " << name;
                    EXPECT_LE(layout.widest, r.width + 1) << at << ": " << name << " is wider than its box";
                    // Height is the text size times the number of rows, with one pixel of slack:
                    // two rows at size 20 need a box at least 39 high.
                    EXPECT_LE(layout.size * static_cast<float>(layout.lines.size()), r.height + 1)
                        << at << ": " << name << " is taller than its box";
                }
                // Closed before the next screen, so popups are measured one at a time.
                if (popup) popup->SetActive(false);
            }
        }
        // Language and safe area are static settings, so both are put back before the next window
        // shape opens.
        engine::Localization::SetCurrentLanguage("English");
        engine::Device::SetSafeArea({});
    }
}

// What is drawn: each popup's panel stands out from the shade over the menu, and its
// texts put ink on the screen where they are laid out.
TEST_F(MainMenuPicture, EachPopupIsDrawnOverAShadedMenu) {
    for (auto [w, hgt] : {std::pair{1280, 720}, {800, 600}, {720, 1280}}) {
        Open(w, hgt);
        const Shot menu = Take();
        const engine::Rect play = RectOf("MainMenuCanvas/Menu/SafeArea/Left/Play");
        EXPECT_GT(menu.BrightPixels(play, 150), 50) << Name(w, hgt) << ": Play is drawn";
        for (const Screen& screen : kScreens) {
            // The menu has no popup to open, and its own drawing was checked just above through
            // the Play button.
            if (!*screen.popup) continue;
            const std::string at = Name(w, hgt) + " " + screen.popup;
            Harness::Find(std::string("MainMenuCanvas/") + screen.popup)->SetActive(true);
            h->Step(2);
            const Shot s = Take();
            const engine::Rect panel = RectOf(screen.frames[0]);
            // A strip six pixels wide just inside the panel's left edge, chosen to sample its
            // background. For a panel at x 340, y 60 and 600 high it covers x 343 to 348 and y 64
            // to 655.
            const engine::Rect edge{panel.xMin() + 3, panel.yMin() + 4, 6, panel.height - 8};
            // The 4x4 corner at the bottom left stands for the shade, and the panel must be more
            // than 4 levels brighter.
            EXPECT_GT(s.Mean(edge), s.Mean({0, 0, 4, 4}) + 4) << at << ": the panel is lighter than the shade";
            const engine::Rect header = RectOf(screen.frames[0] + "/Header");
            EXPECT_GT(s.BrightPixels(header, 120), 20) << at << ": the header is drawn";
            // Hidden again so the next popup is drawn over the menu alone.
            Harness::Find(std::string("MainMenuCanvas/") + screen.popup)->SetActive(false);
        }
    }
}

TEST_F(MainMenuPicture, TappingALanguageButtonWhereItIsDrawnSwitchesTheLabels) {
    struct Case {
        int w, h;
        const char* button;
        const char* language;
        const char* header;  // the language screen's header in that language
    };
    // Each case pairs a window shape with a different language, so a tap has to land correctly
    // under three layouts.
    const Case cases[] = {{1280, 720, "Russian", "Russian", "Язык"},
                          {800, 600, "German", "German", "Sprache"},
                          {720, 1280, "Portuguese", "Portuguese", "Idioma"}};
    for (const Case& c : cases) {
        Open(c.w, c.h);
        const std::string at = Name(c.w, c.h);
        // The language screen opens over the settings, as from its button.
        Harness::Find("MainMenuCanvas/Settings")->SetActive(true);
        Harness::Find("MainMenuCanvas/Language")->SetActive(true);
        h->Step(2);
        auto* header = Harness::Find("MainMenuCanvas/Language/SafeArea/Panel/Header")->GetComponent<engine::Text>();
        // The switch can only be seen if the header starts out in English, so the case stops here
        // otherwise.
        ASSERT_EQ(header->text, "Language") << at;
        const engine::Rect headerRect = RectOf("MainMenuCanvas/Language/SafeArea/Panel/Header");
        const Shot before = Take();

        const std::string opts = "MainMenuCanvas/Language/SafeArea/Panel/Options/";
        const std::string path = opts + c.button;
        const engine::Rect b = RectOf(path);
        // Off to the side of the button's name, where only the button itself is drawn.
        const engine::Vector2 tap{b.xMax() - b.width * 0.1f, b.center().y};
        // Pulling the rectangle in by 6 keeps the button's rim out of the average, so the fill
        // itself has to be visible.
        ASSERT_GT(before.Mean(Inset(b, 6)), 12) << at << ": the button is drawn where it is tapped";
        Tap(tap);

        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language) << at;
        EXPECT_EQ(header->text, c.header) << at;
        EXPECT_TRUE(Harness::Find(path + "/Check")->GetComponent<engine::Toggle>()->isOn()) << at;
        // The old language's tick has to go out as well, since the ticks act as a single choice.
        EXPECT_FALSE(Harness::Find(opts + "English/Check")->GetComponent<engine::Toggle>()->isOn())
            << at;
        // The new words are on screen, not only in the widgets.
        const Shot after = Take();
        // Compares the same pixels in both pictures, using the header rectangle measured before
        // the tap. A pixel counts once its brightness moves by more than 40 levels, and over 50
        // such pixels are required.
        int changed = 0;
        for (int y = static_cast<int>(headerRect.yMin()); y < static_cast<int>(headerRect.yMax()); ++y)
            for (int x = static_cast<int>(headerRect.xMin()); x < static_cast<int>(headerRect.xMax()); ++x)
                changed += std::abs(after.At(x, y) - before.At(x, y)) > 40;
        EXPECT_GT(changed, 50) << at;

        // A tap on the panel beside the buttons changes nothing.
        const engine::Rect panel = RectOf("MainMenuCanvas/Language/SafeArea/Panel");
        // The tap is at the button's own height but only 4 pixels inside the panel's left edge, so
        // a hit area stretched across the panel would be noticed.
        Tap({panel.xMin() + 4, b.center().y});
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language) << at;
    }
}

}  // namespace
