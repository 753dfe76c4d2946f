// The scroll view and the recycling list: thousands of rows from a handful of objects,
// moved by finger, wheel and keys, clipped to the viewport.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "support/Harness.h"

namespace {

using engine::Input;
using engine::Vector2;
using wmtest::Harness;

// At 1920x1080 canvas units are pixels. The viewport is 600x600 at (660, 240); rows are
// 60 high, so ten are in sight.
const char* kList = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [600, 600]}},
      {"type": "Image", "fields": {"color": [0.05, 0.05, 0.05, 1]}},
      {"type": "RectMask"},
      {"type": "ScrollRect", "fields": {"content": "Canvas/List/Content#RectTransform", "inertia": false}},
      {"type": "RecyclingList", "fields": {"rowTemplate": "Canvas/List/Content/Row", "rowHeight": 60}}],
     "children": [
      {"name": "Content", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Row", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [-20, 60]}},
          {"type": "Image", "fields": {"color": [0.9, 0.8, 0.2, 1]}}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -10]}},
           {"type": "Text", "fields": {"text": "?", "fontSize": 28, "color": [0, 0, 0, 1]}}]}]}]}]}]}]})";

// Loads the list scene and gives it 10000 rows whose label and button reveal the index they stand
// for. Row objects are reused while scrolling, so the tests ask the list or indexOf which index an
// object has now, and step the harness after each input so that it takes effect.
struct ScrollListTest : ::testing::Test {
    Harness h;
    engine::ScrollRect* scroll = nullptr;
    engine::RecyclingList* list = nullptr;
    std::map<const engine::GameObject*, int> indexOf;  // what each row object was bound to
    std::vector<int> pressed;
    std::vector<engine::Subscription> subs;
    void SetUp() override {
        Input::Reset();
        // Comes before the scene loads, so the canvas is laid out at one unit per pixel and the
        // positions in the tests hold.
        engine::Device::SetScreenSize(1920, 1080);
        h.LoadSceneText("list", kList);
        scroll = Harness::Find("Canvas/List")->GetComponent<engine::ScrollRect>();
        list = Harness::Find("Canvas/List")->GetComponent<engine::RecyclingList>();
        h.Step(1);
        // Has to be in place before SetCount asks for rows, or they would keep the template's "?"
        // label.
        list->bindRow = [this](engine::GameObject* row, int i) {
            row->FindChild("Label")->GetComponent<engine::Text>()->text = "Row " + std::to_string(i);
            if (!indexOf.count(row)) {
                // Added once per object, since a second listener would record each press twice. It
                // captures the row and looks up the index when pressed: an object first bound to
                // row 3 may stand for row 42 by then.
                auto* b = row->GetComponent<engine::Button>();
                subs.push_back(b->onClick.AddListener([this, row] { pressed.push_back(indexOf[row]); }));
            }
            indexOf[row] = i;
        };
        list->SetCount(10000);
        h.Step(1);
    }
    void TearDown() override {
        Input::Reset();
        // The screen size outlives the fixture, so it is put back for the tests that follow.
        engine::Device::SetScreenSize(1280, 720);
    }
    // Every row in sight shows its own index where the list puts it.
    void ExpectRowsTrue() {
        // Screen y grows upwards and the viewport's top edge is 240 + 600 = 840. Row i has its top
        // 60 * i - offset below that: at offset 2400, row 42 starts at 840 - 120 = 720.
        const float offset = scroll->scrollOffset().y;
        for (int i = list->firstVisible(); i <= list->lastVisible(); ++i) {
            engine::GameObject* row = list->RowAt(i);
            ASSERT_TRUE(row) << i;
            EXPECT_EQ(row->FindChild("Label")->GetComponent<engine::Text>()->text, "Row " + std::to_string(i));
            const engine::Rect r = row->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_NEAR(r.yMax(), 840 - (60.0f * i - offset), 0.01f) << "row " << i;
        }
    }
    // Puts a finger down, moves it in equal parts with one frame for each, and lifts it at the end
    // point. From y 300 to 800 in six steps is about 83 pixels a frame.
    void Drag(Vector2 from, Vector2 to, int steps = 6) {
        Input::SetTouch(4, from, true);
        h.Step(1);
        for (int k = 1; k <= steps; ++k) {
            Input::SetTouch(4, from + (to - from) * (static_cast<float>(k) / steps), true);
            h.Step(1);
        }
        Input::SetTouch(4, to, false);
        h.Step(1);
    }
};

TEST_F(ScrollListTest, TenThousandRowsScrollWithAHandfulOfObjects) {
    // The last row stops at the bottom of the viewport: 600000 units of rows less the 600 in sight
    // make 599400.
    EXPECT_EQ(scroll->maxScrollOffset().y, 60.0f * 10000 - 600);
    int most = list->RowObjects();
    ExpectRowsTrue();
    // Through the whole list by every means of scrolling.
    struct Step {
        const char* how;
        std::function<void()> act;
    };
    // The order matters, because each step must end further down than the one before: the small
    // moves come first, then row 5000 at offset 300000, then the end.
    const Step steps[] = {
        {"drag up", [&] { Drag({960, 300}, {960, 800}); }},
        {"wheel down", [&] { Input::SetMousePosition({960, 540}); Input::AddScroll({0, -5}); h.Step(1); }},
        {"page down", [&] { Input::SetKey("PageDown", true); h.Step(1); Input::SetKey("PageDown", false); h.Step(1); }},
        {"pad held", [&] { Input::SetKey("GamepadDpadDown", true); h.Step(20); Input::SetKey("GamepadDpadDown", false); h.Step(1); }},
        {"jump to the middle", [&] { list->ScrollToIndex(5000); h.Step(1); }},
        {"to the end", [&] { scroll->SetVerticalNormalizedPosition(0); h.Step(1); }},
    };
    float before = scroll->scrollOffset().y;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        s.act();
        EXPECT_GT(scroll->scrollOffset().y, before) << "it moved down the list";
        before = scroll->scrollOffset().y;
        ExpectRowsTrue();
        // Keeps the highest number of row objects seen after any step, checked against the limits
        // at the end.
        most = std::max(most, list->RowObjects());
    }
    EXPECT_EQ(list->lastVisible(), 9999);
    EXPECT_EQ(scroll->scrollOffset().y, scroll->maxScrollOffset().y) << "held at the end";
    // One more turn of the wheel downwards must not move past the end.
    Input::AddScroll({0, -3});
    h.Step(1);
    EXPECT_EQ(scroll->scrollOffset().y, scroll->maxScrollOffset().y);
    EXPECT_LT(most, 30);
    // At offset 30, for example, half of row 0, rows 1 to 9 and half of row 10 are in sight. That
    // makes eleven, and one spare on either side makes 13.
    EXPECT_LE(most, 13) << "up to eleven in sight (two of them cut), one above, one below";
}

TEST_F(ScrollListTest, ATapPressesTheRowUnderItADragDoesNot) {
    list->ScrollToIndex(40);
    h.Step(1);
    // Down and up at the same point, with a frame for each so that both states are seen.
    auto tap = [&](Vector2 p) {
        Input::SetTouch(5, p, true);
        h.Step(1);
        Input::SetTouch(5, p, false);
        h.Step(1);
    };
    // Row 40 is at the top, so the third row is 42. It spans y 660 to 720, and the tap lands in
    // its middle at 690.
    tap({960, 840 - 60 * 2 - 30});  // the third row in sight
    EXPECT_EQ(pressed, std::vector<int>{42});
    const float at = scroll->scrollOffset().y;
    // The finger moves down 200 pixels and pulls the content with it, so the offset falls from
    // 2400 to 2200, back towards the start.
    Drag({960, 700}, {960, 500});  // starts on a row
    EXPECT_EQ(pressed, std::vector<int>{42}) << "a scroll is not a tap";
    EXPECT_NEAR(scroll->scrollOffset().y, at - 200, 0.5f) << "the content follows the finger";
    // Just above the viewport a buffered row exists but is masked: the tap misses it.
    ASSERT_TRUE(list->RowAt(list->firstVisible()));
    // At offset 2200 row 36 spans y 820 to 880 and is cut by the viewport's edge at 840. The tap
    // at 845 is inside the row's rectangle but in the part the mask hides.
    tap({960, 845});
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(ScrollListTest, TheListFollowsItsCountAndStopsAtItsEnds) {
    Input::SetMousePosition({960, 540});
    Input::AddScroll({0, 4});  // up, at the top already
    h.Step(1);
    EXPECT_EQ(scroll->scrollOffset().y, 0.0f);
    list->ScrollToIndex(9000);
    // Row 9000 was at offset 540000 and no longer exists, so the offset has to be pulled back when
    // the count shrinks. Five rows take 300 of the 600 units, which leaves 0 as the one valid
    // offset.
    list->SetCount(5);
    h.Step(1);
    EXPECT_EQ(scroll->scrollOffset().y, 0.0f) << "five rows fit: nothing to scroll";
    EXPECT_EQ(list->lastVisible(), 4);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(list->RowAt(i));
    EXPECT_FALSE(list->RowAt(5));
    list->SetCount(0);
    h.Step(1);
    // With no rows there is no last index, which is reported as -1.
    EXPECT_EQ(list->lastVisible(), -1);
    EXPECT_FALSE(list->RowAt(0));
    EXPECT_FALSE(Harness::Find("Canvas/List/Content/Row")->activeSelf()) << "the template never shows";
    // The console moves it like any field.
    list->SetCount(300);
    std::ostringstream out;
    engine::Console con(h.runtime(), out, 0.02f);
    EXPECT_TRUE(con.RunLine("call Canvas/List#RecyclingList.ScrollToIndex 250"));
    EXPECT_TRUE(con.RunLine("input wheel -2 960 540"));
    EXPECT_TRUE(con.RunLine("step 1"));
    // ScrollToIndex gives 250 * 60 = 15000 and the two wheel notches add 120. With 300 rows the
    // end is at 17400, so 15120 is not clamped.
    EXPECT_NEAR(scroll->scrollOffset().y, 250 * 60 + 120, 0.01f);
}

}  // namespace
