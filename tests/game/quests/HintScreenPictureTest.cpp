// The hint screen drawn through the offscreen driver on a wide and a tall window, with
// every hint unlocked: its controls apart and inside the safe area, each row's and each
// block's parts apart, the rows cut by the list's edge.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInput.h"
#include "game/core/GameManager.h"
#include "game/quests/HintManager.h"
#include "game/quests/HintsItem.h"
#include "game/quests/InfoItem.h"
#include "game/quests/UIHint.h"
#include "support/Harness.h"
#include "support/OffscreenView.h"

namespace {

using Assets::Scripts::HintManager;
using engine::GameObject;
using engine::Rect;
using wmtest::Harness;

// One window to test: its size in pixels and the part of it that controls may use.
struct Size {
    int w, h;
    Rect safe;  // pixels, origin bottom-left
};
// gtest finds this by its name and argument type, so it must stay in the namespace of Size.
// Without it a failing case would print the struct's raw bytes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }

// Allows half a pixel on each side for rounding: a right edge at 720.4 counts as inside 720, one
// at 720.6 does not.
bool Inside(const Rect& in, const Rect& out) {
    return in.xMin() >= out.xMin() - 0.5f && in.yMin() >= out.yMin() - 0.5f && in.xMax() <= out.xMax() + 0.5f &&
           in.yMax() <= out.yMax() + 0.5f;
}
// The same half pixel works the other way here, so neighbours that touch count as apart. With a
// from 0 to 100 and b starting at 99.6, the test 99.6 < 99.5 fails and there is no overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f && b.yMin() < a.yMax() - 0.5f;
}
// Needs an object with a RectTransform; there is no null check.
Rect R(const GameObject* g) { return g->GetComponent<engine::RectTransform>()->ScreenRect(); }
Rect R(const engine::Component* c) { return R(c->gameObject()); }

// The innermost mask above an object, if any.
const engine::RectMask* MaskOf(const GameObject* g) {
    // Starts at the parent, so an object's own mask does not count as cutting it.
    for (const engine::Transform* t = g->transform()->parent(); t; t = t->parent())
        if (auto* m = t->gameObject()->GetComponent<engine::RectMask>()) return m;
    return nullptr;
}

// Adds a quest object per listed id by editing the scene's text, without parsing the JSON.
std::string LabWithEveryHint() {
    std::ifstream in(engine::Content::Path("scenes/ShellLab.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    std::string extra;
    for (int id : {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 31, 32, 40, 41, 42,
                   43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 55, 56, 57, 58})
        extra += R"({"name": "Q)" + std::to_string(id) + R"(", "components": [{"type": "QuestObject", "fields": {"questID": )" +
                 std::to_string(id) + "}}]},";
    // The new objects go in right after the opening bracket of the first such list. Each ends in a
    // comma, which stays valid JSON because the scene's own first object follows. The scene file
    // must spell the key with exactly this spacing.
    const std::string at = "\"objects\": [";
    s.insert(s.find(at) + at.size(), extra);
    return s;
}

class HintScreenPicture : public ::testing::TestWithParam<Size> {};

TEST_P(HintScreenPicture, ControlsApartInsideTheSafeAreaOnBothScreens) {
    const Size size = GetParam();
    wmtest::OffscreenView view;
    // Open returns an error text, empty on success.
    std::string error = view.Open(size.w, size.h);
    ASSERT_TRUE(error.empty()) << error;
    // The safe area and the language are shared by the whole process. They are set before the
    // scene is built and put back at the end of the test.
    engine::Device::SetSafeArea(size.safe);
    engine::Localization::SetCurrentLanguage("Russian");  // long words
    view.h->LoadSceneText("ShellLab", LabWithEveryHint());
    view.h->Step(3);
    HintManager* m = HintManager::Instance();
    for (auto& e : m->GetAllHintItems()) m->SetInteractedItem(e.id);
    Assets::Scripts::GameManager::Instance()->ShowHintUI();
    view.h->Step(2);
    const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);

    // Runs once for the list and once for the detail view; state only labels the failure messages.
    auto check = [&](const char* state) {
        // Every control a finger can reach: inside the safe area and apart.
        std::vector<engine::Selectable*> controls;
        // Collects controls that can be pressed now. A row that sticks out of its list's mask is
        // left out, because its full rectangle would reach past what the player sees and give
        // false overlaps.
        engine::UIInput::VisitInDrawOrder([&](GameObject* go) {
            auto* s = go->GetComponent<engine::Selectable>();
            if (!s || !s->IsInteractable() || !go->activeInHierarchy()) return;
            if (const engine::RectMask* mask = MaskOf(go); mask && !Inside(R(go), R(mask))) return;  // cut by the list's edge
            controls.push_back(s);
        });
        // Guards against an empty pass: with no controls collected, the loops below would check
        // nothing. A fatal failure here leaves just this lambda, and the test body goes on.
        ASSERT_GT(controls.size(), 4u) << tag << " " << state;
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(Inside(R(controls[i]), size.safe)) << tag << " " << state << " " << controls[i]->gameObject()->Path();
            // Starting at i + 1 compares each pair once; 5 controls make 10 comparisons.
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(R(controls[i]), R(controls[j])))
                    << tag << " " << state << ": " << controls[i]->gameObject()->Path() << " over " << controls[j]->gameObject()->Path();
        }
        // Texts: inside the safe area, or inside the mask that cuts them.
        engine::UIInput::VisitInDrawOrder([&](GameObject* go) {
            auto* t = go->GetComponent<engine::Text>();
            if (!t || !t->isActiveAndEnabled() || t->text.empty()) return;
            const engine::RectMask* mask = MaskOf(go);
            const Rect shown = mask ? R(mask) : R(go);
            // For a text under a mask, the mask itself must lie in the safe area. If the text is
            // partly cut, that is enough; if it is wholly in view, its own rectangle is checked as
            // well.
            if (mask) {
                EXPECT_TRUE(Inside(R(mask), size.safe)) << tag << " " << go->Path();
                if (!Inside(R(go), R(mask))) return;
            }
            EXPECT_TRUE(Inside(R(go), size.safe)) << tag << " " << state << " " << go->Path() << " " << shown.width;
        });
    };
    check("list");
    // A row's parts stand apart: picture, name, mark.
    auto* rows = Harness::Find("HUD/HintUI/SafeArea/HintList/Scroll")->GetComponent<engine::RecyclingList>();
    // Makes sure there are enough rows for the comparison of visible rows with the total to mean
    // something.
    ASSERT_GT(rows->count(), 10);
    auto* row = rows->RowAt(0)->GetComponent<Assets::Scripts::HintsItem>();
    EXPECT_FALSE(Overlap(R(row->hintItemTitle.Get()), R(row->hintItemIcon.Get()))) << tag;
    EXPECT_FALSE(Overlap(R(row->hintItemTitle.Get()), R(row->bgItemImage.Get()))) << tag;
    // lastVisible is itself in view, hence the + 1: rows 0 to 6 are 7 rows.
    EXPECT_LT(rows->lastVisible() - rows->firstVisible() + 1, rows->count()) << tag << ": the list is longer than the view";
    // The picture is for a person to look at; the test does not compare it with anything.
    view.rs->Screenshot(std::string(WM_TEST_TMP_DIR) + "/hints-" + tag + "-list.png", nullptr);

    // The hint with the most related hints, chosen.
    Assets::Scripts::UIHint::OnHintItemButtonClick.Invoke(26);
    view.h->Step(2);
    check("detail");
    auto* blocks = Harness::Find("HUD/HintUI/SafeArea/Detail/Panel/Scroll")->GetComponent<engine::RecyclingList>();
    ASSERT_GE(blocks->count(), 2);
    // Goes through just the visible blocks, both ends included, since a recycling list need not
    // have an object for a block out of sight.
    for (int i = blocks->firstVisible(); i <= blocks->lastVisible(); ++i) {
        auto* b = blocks->RowAt(i)->GetComponent<Assets::Scripts::InfoItem>();
        const Rect title = R(b->itemTitle.Get()), text = R(b->itemBox.Get()), where = R(b->showLocationBtn.Get());
        EXPECT_FALSE(Overlap(title, text)) << tag << " block " << i;
        EXPECT_FALSE(Overlap(text, where)) << tag << " block " << i;
        // A block can have this button switched off, as the chosen hint's own block does, and a
        // hidden button's place does not matter.
        if (b->listBtn->activeSelf()) {
            EXPECT_FALSE(Overlap(R(b->listBtn.Get()), where)) << tag << " block " << i;
        }
    }
    view.rs->Screenshot(std::string(WM_TEST_TMP_DIR) + "/hints-" + tag + "-detail.png", nullptr);
    engine::Device::SetSafeArea({});
    engine::Localization::SetCurrentLanguage("English");
}

// The wide window keeps 64 pixels free at each side and 24 above and below, leaving 1152 by 672.
// The tall one keeps 48 below and 96 above, leaving 720 by 1136. The last argument names the cases
// by size, such as 1280x720.
INSTANTIATE_TEST_SUITE_P(WideAndTall, HintScreenPicture,
                         ::testing::Values(Size{1280, 720, Rect(64, 24, 1280 - 128, 720 - 48)},
                                           Size{720, 1280, Rect(0, 48, 720, 1280 - 48 - 96)}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
