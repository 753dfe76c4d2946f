// Where widgets land: transform scale, canvases switched off inside others, masks,
// and the kept layout staying true to the widgets as they change.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Lookup.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRenderer.h"
#include "support/Harness.h"

namespace {

using engine::Input;
using engine::Rect;
using engine::Vector2;
using wmtest::Harness;

// 1920x1080: canvas units are pixels. "Under" and the popup's "Over" share the middle.
const char* kScreen = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Under", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "Button"}]},
    {"name": "Stick", "transform": {"scale": [0.5, 0.5, 1]}, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300], "sizeDelta": [400, 400]}},
      {"type": "Joystick"}]},
    {"name": "Panel", "transform": {"scale": [0.5, 0.5, 1]}, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [800, 400]}}], "children": [
      {"name": "Corner", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]}},
        {"type": "Button"}]}]},
    {"name": "Popup", "components": [{"type": "Canvas"},
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}], "children": [
      {"name": "Over", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "Button"}]},
      {"name": "PopStick", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-300, -300], "sizeDelta": [400, 400]}},
        {"type": "Joystick"}]}]}]}]})";

// Counts clicks per button path, so a test can tell which of two overlapping widgets received a
// tap.
struct UILayoutTest : ::testing::Test {
    Harness h;
    // Reading a path that was not clicked creates an entry of 0, so tests can compare counts
    // without checking whether the key exists.
    std::map<std::string, int> clicks;
    std::vector<engine::Subscription> subs;
    void SetUp() override {
        Input::Reset();
        engine::Device::SetScreenSize(1920, 1080);
        h.LoadSceneText("screen", kScreen);
        // The listeners capture b by value; it points to a string literal, which outlives them.
        // The subscriptions are kept in subs for the fixture's lifetime.
        for (const char* b : {"Canvas/Under", "Canvas/Panel/Corner", "Canvas/Popup/Over"})
            subs.push_back(Harness::Find(b)->GetComponent<engine::Button>()->onClick.AddListener([this, b] { ++clicks[b]; }));
        h.Step(1);
    }
    void TearDown() override {
        Input::Reset();
        engine::Device::SetScreenSize(1280, 720);
    }
    // Presses and lifts in separate frames at the same point. It uses finger 1, so a test that
    // holds another finger down should give it a different id.
    void Tap(Vector2 p) {
        Input::SetTouch(1, p, true);
        h.Step(1);
        Input::SetTouch(1, p, false);
        h.Step(1);
    }
    // Looks the widget up by its path on each call, so the path must match the hierarchy at that
    // moment.
    static engine::RectTransform* Rt(const std::string& path) {
        return Harness::Find(path)->GetComponent<engine::RectTransform>();
    }
    static engine::Canvas* PopupCanvas() { return Harness::Find("Canvas/Popup")->GetComponent<engine::Canvas>(); }
};

TEST_F(UILayoutTest, ScaleShrinksAWidgetAndItsChildrenAboutThePivot) {
    // The stick (pivot in its middle at 300, 300) at half size.
    EXPECT_EQ(Rt("Canvas/Stick")->ScreenRect(), Rect(200, 200, 200, 200));
    // The panel's corner child: laid out in the panel's own 800x400, then halved about
    // the panel's pivot (960, 240).
    EXPECT_EQ(Rt("Canvas/Panel")->ScreenRect(), Rect(760, 140, 400, 200));
    // Unscaled, the panel spans x 560 to 1360 and y 40 to 440, and the child fills its top right
    // 100x100, from (1260, 340). Halving about (960, 240) gives x 960 + 300 / 2 = 1110, y 240 +
    // 100 / 2 = 290 and size 50.
    EXPECT_EQ(Rt("Canvas/Panel/Corner")->ScreenRect(), Rect(1110, 290, 50, 50));

    struct Case {
        const char* what;
        Vector2 at;
        int corner;
    };
    // The first point is the middle of the 50x50 square at (1110, 290). The second lies within x
    // 1260 to 1360 and y 340 to 440, where the child would be if taps ignored the panel's scale.
    const Case cases[] = {
        {"inside the scaled corner", {1135, 315}, 1},
        {"where the corner would be unscaled", {1300, 390}, 0},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.at);
        EXPECT_EQ(clicks["Canvas/Panel/Corner"], c.corner) << c.what;
    }
}

TEST_F(UILayoutTest, AScaledStickTakesFingersInsideItsScaledAreaAndReadsItsScaledRadius) {
    auto* stick = Harness::Find("Canvas/Stick")->GetComponent<engine::Joystick>();
    // Half size leaves the stick x 200 to 400, while its unscaled area would begin at 100, so 150
    // tells the two apart.
    Input::SetTouch(1, {150, 300}, true);  // inside the unscaled area only
    h.Step(1);
    EXPECT_FALSE(stick->isTouched());
    Input::SetTouch(1, {150, 300}, false);
    h.Step(1);
    // A new finger starts at the centre, since the first one went down outside the stick and could
    // not grab it later.
    Input::SetTouch(2, {300, 300}, true);
    h.Step(1);
    Input::SetTouch(2, {350, 300}, true);
    h.Step(1);
    // The offset is 350 - 300 = 50, which gives 0.5 against the scaled radius and would give 0.25
    // against the unscaled one.
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f) << "radius 100, not 200";
    Input::SetTouch(2, {350, 300}, false);
    h.Step(1);
}

// Over and Under have the same size and centre, and Popup comes later among the canvas's children,
// so a tap at (960, 540) shows which of the two is on top.
TEST_F(UILayoutTest, ACanvasSwitchedOffInsideAnotherIsNeitherDrawnNorTapped) {
    auto* popStick = Harness::Find("Canvas/Popup/PopStick")->GetComponent<engine::Joystick>();
    // Collects object names from the same walk UIInput offers in drawing order, to check which
    // widgets it reaches apart from taps.
    auto visited = [] {
        std::vector<std::string> names;
        engine::UIInput::VisitInDrawOrder([&](engine::GameObject* go) { names.push_back(go->name); });
        return names;
    };
    auto has = [](const std::vector<std::string>& v, const char* n) { return std::find(v.begin(), v.end(), n) != v.end(); };
    engine::UIRenderer ui;
    ui.Build(1920, 1080, 0.02f);
    // The count with the popup on serves as the baseline, so the later check depends on the
    // difference and not on how many widgets the scene draws.
    const int drawnOn = ui.widgetsDrawn();

    Tap({960, 540});
    EXPECT_EQ(clicks["Canvas/Popup/Over"], 1);
    EXPECT_EQ(clicks["Canvas/Under"], 0) << "the popup covers what is under it";

    // Switches the canvas component off and leaves its objects active, so the children must be
    // left out because of the canvas above them.
    PopupCanvas()->SetEnabled(false);
    const auto names = visited();
    EXPECT_FALSE(has(names, "Over"));
    EXPECT_FALSE(has(names, "PopStick"));
    EXPECT_TRUE(has(names, "Under"));
    ui.Build(1920, 1080, 0.02f);
    EXPECT_EQ(ui.widgetsDrawn(), drawnOn - 2) << "its button and stick are not drawn";
    Tap({960, 540});
    EXPECT_EQ(clicks["Canvas/Popup/Over"], 1);
    EXPECT_EQ(clicks["Canvas/Under"], 1) << "the tap reaches what is under the hidden canvas";
    // PopStick's centre is (1920 - 300, 1080 - 300) = (1620, 780). The move of 80 to the right
    // would read 80 / 200 = 0.4 if the hidden stick took the finger.
    Input::SetTouch(3, {1620, 780}, true);
    h.Step(1);
    Input::SetTouch(3, {1700, 780}, true);
    h.Step(1);
    EXPECT_FALSE(popStick->isTouched());
    EXPECT_EQ(popStick->value(), Vector2());
    Input::SetTouch(3, {1700, 780}, false);
    h.Step(1);

    // Switching the canvas back on must restore its cover over Under, without the scene being
    // loaded again.
    PopupCanvas()->SetEnabled(true);
    Tap({960, 540});
    EXPECT_EQ(clicks["Canvas/Popup/Over"], 2);
}

TEST_F(UILayoutTest, AMaskClipsTapsToItsRectangle) {
    // The panel becomes a viewport: its corner child pokes out once moved.
    Harness::Find("Canvas/Panel")->AddComponent<engine::RectMask>();
    Rt("Canvas/Panel/Corner")->anchoredPosition = {60, 60};  // half outside the panel, up and right
    // The shift of 60 is halved by the panel's scale, moving the child from (1110, 290) to (1140,
    // 320) with size 50. The panel ends at (1160, 340), so a 20x20 part stays inside it.
    const Rect r = Rt("Canvas/Panel/Corner")->ScreenRect();
    Rect clip;
    // The result says whether a mask applies, and the test stops here if none does, because clip
    // is read next.
    ASSERT_TRUE(Rt("Canvas/Panel/Corner")->ClipRect(clip));
    EXPECT_EQ(clip, Rect(760, 140, 400, 200));
    Tap({r.x + 5, r.y + 5});  // inside both
    // The first tap lands at (1145, 325), inside the mask; this one at (1188, 368) is beyond the
    // panel's right and top edges.
    Tap({r.xMax() - 2, r.yMax() - 2});  // inside the button, outside the mask
    EXPECT_EQ(clicks["Canvas/Panel/Corner"], 1);
}

// Whatever changes, the kept layout answers as a fresh walk up the parents would.
TEST_F(UILayoutTest, KeptLayoutFollowsEveryKindOfChange) {
    // Canvas comes first because the random choice below skips index 0 when it picks a widget to
    // change.
    const std::vector<std::string> paths = {"Canvas", "Canvas/Under", "Canvas/Stick", "Canvas/Panel",
                                            "Canvas/Panel/Corner", "Canvas/Popup", "Canvas/Popup/Over",
                                            "Canvas/Popup/PopStick"};
    // Pointers are taken once, before any change, because reparenting makes the paths above out of
    // date.
    std::vector<engine::RectTransform*> rts;
    for (auto& p : paths) rts.push_back(Rt(p));
    auto* root = Harness::Find("Canvas")->GetComponent<engine::Canvas>();
    engine::Canvas* popup = PopupCanvas();
    // A fixed seed repeats the same run of changes, so a failing step can be reached again.
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    auto f = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // Everything a widget reports about its place, compared exactly: the kept and the later
    // answers must match to the last bit, without a tolerance.
    struct Seen {
        Rect r;
        bool shown, clipped;
        Rect clip;
        bool operator==(const Seen&) const = default;
    };
    // The clip starts from the same default each time, so it still compares equal when ClipRect
    // reports no mask and leaves it alone.
    auto look = [](engine::RectTransform* rt) {
        Seen s{rt->ScreenRect(), rt->Shown(), false, {}};
        s.clipped = rt->ClipRect(s.clip);
        return s;
    };
    // The order must match the switch cases below: the array's size bounds the random choice, and
    // its text names the change in a failure message. A new case needs an entry in both.
    const char* kinds[] = {"anchoredPosition", "sizeDelta", "anchors", "pivot", "scale", "canvas switch",
                           "object switch",    "reparent",  "screen",  "reference", "mask"};
    for (int step = 0; step < 400; ++step) {
        const size_t kind = pick(std::size(kinds));
        // Picks index 1 to 7, so the root canvas is not moved, scaled or switched off. It still
        // takes part through its reference resolution, the screen size and as a new parent.
        engine::RectTransform* rt = rts[1 + pick(rts.size() - 1)];
        switch (kind) {
            case 0: rt->anchoredPosition = {f(-200, 200), f(-200, 200)}; break;
            case 1: rt->sizeDelta = {f(0, 600), f(0, 600)}; break;
            // Minimums are drawn from 0 to 0.5 and maximums from 0.5 to 1, so the anchors do not
            // cross.
            case 2: rt->anchorMin = {f(0, 0.5f), f(0, 0.5f)}, rt->anchorMax = {f(0.5f, 1), f(0.5f, 1)}; break;
            case 3: rt->pivot = {f(0, 1), f(0, 1)}; break;
            case 4: rt->transform()->SetLocalScale({f(0.2f, 2), f(0.2f, 2), 1}); break;
            case 5: popup->SetEnabled(!popup->enabled()); break;
            case 6: rt->gameObject()->SetActive(!rt->gameObject()->activeSelf()); break;
            case 7: {
                engine::GameObject* to = rts[pick(rts.size())]->gameObject();
                // Any listed widget, the root included, can become the parent, except the widget
                // itself. Changes pile up, so later steps run on hierarchies the scene text never
                // described.
                if (to != rt->gameObject()) rt->gameObject()->SetParent(to, false);
                break;
            }
            case 8: engine::Device::SetScreenSize(static_cast<int>(f(320, 2560)), static_cast<int>(f(240, 1440))); break;
            case 9: root->referenceResolution = {f(800, 2400), f(600, 1400)}; break;
            case 10:
                // The first visit to a widget adds a mask and later ones toggle it, so both adding
                // a component and switching it are covered without stacking masks on one object.
                if (auto* m = rt->GetComponent<engine::RectMask>()) m->SetEnabled(!m->enabled());
                else rt->gameObject()->AddComponent<engine::RectMask>();
                break;
        }
        // All kept answers are read before the first ScreenRectUncached call, so working out one
        // widget anew cannot alter what another has already reported.
        std::vector<Seen> kept;
        for (auto* r : rts) kept.push_back(look(r));
        for (size_t i = 0; i < rts.size(); ++i) {
            rts[i]->ScreenRectUncached();
            // Stops at the first mismatch, since each later step builds on this state and would
            // repeat the failure. The message names the step, the kind of change and the widget's
            // current path.
            ASSERT_EQ(kept[i], look(rts[i])) << "step " << step << " after a change of " << kinds[kind] << " at "
                                             << rts[i]->gameObject()->Path();
        }
    }
}

}  // namespace
