// The HUD as a player sees it, drawn through the offscreen driver on a wide and a
// tall window: every state's buttons apart, inside the safe area, and labelled in
// the player's language.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "game/core/GameManager.h"
#include "game/i18n/I18nText.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

using Assets::Scripts::GameManager;
using Assets::Scripts::UIManager;
using wmtest::Harness;

// Walks the HUD through a fixed list of states and checks labels, layout and drawn pixels in each.
// States pairs a name for failure messages with a function that moves the game there from the
// entry before, so the list has to be run in order from a newly loaded lab scene. One test repeats
// the walk per language and compares visible texts with their translations. The other repeats it
// per window size, checks buttons and texts against the safe area, then compares a picture with
// the HUD to one without. Language and safe area are global settings, put back at the end.
struct State {
    const char* name;
    std::function<void(GameManager&, UIManager&)> enter;
};

// Each step builds on the one before, as a player would get there.
const std::vector<State>& States() {
    // Entries undo what the one before left behind: "bed" stands up from the crouch, "pause" gets
    // out of the bed, and several later ones resume the game first. Moving or removing an entry
    // changes the starting point of those after it.
    static const std::vector<State> s = {
        {"play", [](GameManager&, UIManager&) {}},
        {"item", [](GameManager& gm, UIManager& ui) {
             gm.RaycastItemProcess("Item");
             gm.ShowItemNameProcess("Key");
             gm.ShowDropBtn();
             ui.ShowAttackButton(Assets::Scripts::BulletTypeEnum::Normal);
             ui.ShowScoreTime("01:02:03");
             ui.ShowCountDownTime("29:59");
             ui.RefreshSprayInventory();
         }},
        {"crouched", [](GameManager& gm, UIManager&) { gm.SetCrouchState(); gm.RaycastItemProcess("Door"); }},
        {"bed", [](GameManager& gm, UIManager&) { gm.SetStandState(); gm.RaycastItemProcess("Bed"); }},
        {"hidden", [](GameManager& gm, UIManager&) { gm.HideInBed(); }},
        {"pause", [](GameManager& gm, UIManager& ui) { gm.GetOutBed(); ui.ShowPauseGameUI(); }},
        {"quit?", [](GameManager&, UIManager& ui) { ui.ShowPopupConfirmUI(true); }},
        {"hint", [](GameManager& gm, UIManager&) { gm.ResumeGame(); gm.ShowHintUI(); }},
        {"spray", [](GameManager& gm, UIManager& ui) { gm.ResumeGame(); ui.ShowGuestUsePepperSpray(); }},
        {"save point", [](GameManager& gm, UIManager& ui) { gm.ResumeGame(); ui.ShowContinuesWithSavePointConfirmUI(); }},
        {"dead", [](GameManager& gm, UIManager& ui) { gm.ResumeGame(); gm.ShowDeadUI(); ui.ShowUseLifePointButton(); }},
        {"dead, no life", [](GameManager&, UIManager& ui) { ui.ShowGetLifePointButton(); ui.SetbtnGetPointText("3/3"); }},
        {"give up?", [](GameManager&, UIManager& ui) {
             // Press needs a string to write to; its content is not used here. This state is
             // entered by pressing its real button, which the "dead" screens before it have to
             // make available.
             std::string why;
             Harness::Find("HUD/DeadUI/SafeArea/Continues/GiveUp")->GetComponent<engine::Button>()->Press(why);
             (void)ui;
         }},
        {"end", [](GameManager& gm, UIManager&) { gm.ShowEndGameUI(); }},
    };
    return s;
}

void LoadLab(Harness& h) {
    std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
    std::stringstream text;
    text << in.rdbuf();
    h.LoadSceneText("ShellLab", text.str());
}

// Visible buttons not covered by a screen drawn over them (a backdrop that catches
// touches); a button under another button still counts, so overlaps show.
std::vector<engine::Button*> ReachableButtons() {
    // A null button marks a backdrop: an image that catches touches but belongs to no control.
    struct Drawn {
        engine::Button* button;
        engine::Rect rect;
    };
    std::vector<Drawn> drawn;
    engine::UIInput::VisitInDrawOrder([&](engine::GameObject* go) {
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!rt) return;
        // Buttons are tested first, so a button's own image is not taken for a backdrop. Images on
        // other selectable controls are left out for the same reason.
        if (auto* b = go->GetComponent<engine::Button>(); b && b->isActiveAndEnabled()) {
            drawn.push_back({b, rt->ScreenRect()});
        } else if (auto* img = go->GetComponent<engine::Image>();
                   img && img->isActiveAndEnabled() && img->raycastTarget && !go->GetComponent<engine::Selectable>()) {
            drawn.push_back({nullptr, rt->ScreenRect()});
        }
    });
    std::vector<engine::Button*> out;
    // Later entries are drawn on top, so only those after i can cover it. A button counts as
    // covered when a backdrop contains its centre; one that merely clips its edge leaves it in the
    // result.
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i].button) continue;
        bool covered = false;
        for (size_t j = i + 1; j < drawn.size() && !covered; ++j)
            covered = !drawn[j].button && drawn[j].rect.Contains(drawn[i].rect.center());
        if (!covered) out.push_back(drawn[i].button);
    }
    return out;
}

// Empty texts are left out because they draw nothing, so their rectangles may lie anywhere without
// harm to the layout.
std::vector<engine::Text*> VisibleTexts() {
    std::vector<engine::Text*> out;
    engine::UIInput::VisitInDrawOrder([&](engine::GameObject* go) {
        if (auto* t = go->GetComponent<engine::Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) out.push_back(t);
    });
    return out;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
           inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// Strict comparisons let neighbours touch: a rectangle ending at x = 100 does not overlap one
// starting there.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Every visible label with a term shows that term's translation in the current language.
void ExpectTranslated(const char* state, const std::string& language) {
    // Counts the labels compared, so a state that shows none fails instead of passing with nothing
    // checked.
    int labelled = 0;
    for (engine::Text* t : VisibleTexts()) {
        auto* term = t->GetComponent<Assets::Scripts::I18nText>();
        if (!term) continue;
        ++labelled;
        EXPECT_EQ(t->text, engine::Localization::Translate(term->key)) << state << " " << language << " " << t->gameObject()->Path();
    }
    EXPECT_GT(labelled, 0) << state;
    // The context label comes from the game manager's table, in the same language.
    auto* use = Harness::Find("HUD/SafeArea/GamePlayUI/UseLabel")->GetComponent<engine::Text>();
    if (use->isActiveAndEnabled() && !use->text.empty()) {
        // Both words are accepted because the label depends on what the player faces, and the
        // states include an item as well as a door and a bed.
        EXPECT_TRUE(use->text == engine::Localization::Translate("Use") || use->text == engine::Localization::Translate("Grab"))
            << state << " " << language << ": " << use->text;
    }
}

TEST(HudLabels, EveryStateIsLabelledInEachLanguage) {
    for (const char* language : {"English", "Chinese", "German", "Italia", "Portuguese", "Russian", "Vietnamese"}) {
        // A new harness per language restarts the walk from the first state. The language is set
        // before the scene loads, so its labels start out in that language.
        Harness h;
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(language)) << language;
        LoadLab(h);
        h.Step(2);
        for (const State& s : States()) {
            s.enter(*GameManager::Instance(), *UIManager::Instance());
            h.Step(1);
            ExpectTranslated(s.name, language);
        }
    }
    engine::Localization::SetCurrentLanguage("English");
}

struct Size {
    int w, h;
    engine::Rect safe;  // a notch-like inset, pixels, origin bottom-left
};

// gtest finds this overload by argument type and prints "1280x720" in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class HudPicture : public ::testing::TestWithParam<Size> {};

TEST_P(HudPicture, ButtonsApartInsideTheSafeAreaAndDrawnOnlyThere) {
    const Size size = GetParam();
    wmtest::OffscreenView view;
    std::string error = view.Open(size.w, size.h);
    ASSERT_TRUE(error.empty()) << error;
    // Set before the scene loads, so the HUD is laid out inside the inset from its first frame.
    engine::Device::SetSafeArea(size.safe);
    engine::Localization::SetCurrentLanguage("Russian");  // long words: the labels must still fit
    LoadLab(*view.h);
    view.h->Step(3);
    const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
    for (const State& s : States()) {
        s.enter(*GameManager::Instance(), *UIManager::Instance());
        view.h->Step(1);
        auto buttons = ReachableButtons();
        // Without buttons the loops below would check nothing and pass.
        ASSERT_FALSE(buttons.empty()) << tag << " " << s.name;
        for (size_t i = 0; i < buttons.size(); ++i) {
            const engine::Rect a = buttons[i]->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(a, size.safe)) << tag << " " << s.name << " " << buttons[i]->gameObject()->Path();
            // Starting at i + 1 compares each pair once and keeps a button from being compared
            // with itself.
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(a, buttons[j]->GetComponent<engine::RectTransform>()->ScreenRect()))
                    << tag << " " << s.name << ": " << buttons[i]->gameObject()->Path() << " over " << buttons[j]->gameObject()->Path();
        }
        for (engine::Text* t : VisibleTexts())
            EXPECT_TRUE(Inside(t->GetComponent<engine::RectTransform>()->ScreenRect(), size.safe))
                << tag << " " << s.name << " " << t->gameObject()->Path();

        // The picture: without an overlay the HUD changes no pixel outside the safe area,
        // and it does change pixels (it is drawn).
        int w = 0, hgt = 0;
        std::vector<uint8_t> with, without;
        // No step runs between the two draws, so the game state is the same and the difference
        // comes from the HUD.
        ASSERT_TRUE(view.Draw(true, w, hgt, with));
        ASSERT_TRUE(view.Draw(false, w, hgt, without));
        // Outside these two play states a screen may lay a backdrop over the whole window, so
        // pixels beyond the safe area are allowed to change.
        const bool overlay = UIManager::Instance()->state != UIManager::States::GamePlay &&
                             UIManager::Instance()->state != UIManager::States::GamePlayAndHide;
        int inside = 0, outside = 0;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows follow one another at four bytes a pixel: at width 1280, the pixel x = 2, y
                // = 1 starts at byte (1280 + 2) * 4 = 5128.
                const uint8_t* a = &with[(static_cast<size_t>(y) * w + x) * 4];
                const uint8_t* b = &without[(static_cast<size_t>(y) * w + x) * 4];
                // Sums the differences of the first three channels and ignores totals up to 23, so
                // slight variations do not count as HUD. The fourth byte is not compared.
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24) continue;
                // Image rows run from the top while the safe area counts from the bottom. At
                // height 720, row 0 becomes y = 719.5; the halves point at the pixel's centre.
                const engine::Vector2 p{x + 0.5f, hgt - 1 - y + 0.5f};
                (size.safe.Contains(p) ? inside : outside)++;
            }
        EXPECT_GT(inside, 500) << tag << " " << s.name;
        if (!overlay) {
            EXPECT_EQ(outside, 0) << tag << " " << s.name;
        }
        if (std::string(s.name) == "item" || std::string(s.name) == "pause")
            view.rs->Screenshot(std::string(WM_TEST_TMP_DIR) + "/hud-" + tag + "-" + s.name + ".png", nullptr);
    }
    // Both settings outlive the view, so later tests would otherwise inherit the inset and the
    // Russian labels.
    engine::Device::SetSafeArea({});
    engine::Localization::SetCurrentLanguage("English");
}

// The wide inset spans x 64 to 1216 and y 24 to 696. The tall one keeps the full width and spans y
// 48 to 1184, leaving 96 pixels free at the top. The name function uses only digits and an x, as
// gtest allows just letters, digits and underscores in test names.
INSTANTIATE_TEST_SUITE_P(WideAndTall, HudPicture,
                         ::testing::Values(Size{1280, 720, engine::Rect(64, 24, 1280 - 128, 720 - 48)},
                                           Size{720, 1280, engine::Rect(0, 48, 720, 1280 - 48 - 96)}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
