// The recycling list as drawn: rows cut at the viewport's edges.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/OffscreenView.h"

namespace {

// A 600x600 viewport in the middle of a 1920x1080 canvas, rows 60 high with a gap.
const char* kList = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [600, 600]}},
      {"type": "Image", "fields": {"color": [0.1, 0.1, 0.12, 1]}},
      {"type": "RectMask"},
      {"type": "ScrollRect", "fields": {"content": "Canvas/List/Content#RectTransform"}},
      {"type": "RecyclingList", "fields": {"rowTemplate": "Canvas/List/Content/Row", "rowHeight": 56, "spacing": 4}}],
     "children": [
      {"name": "Content", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Row", "components": [
          {"type": "RectTransform", "fields": {"sizeDelta": [-24, 56]}},
          {"type": "Image", "fields": {"color": [0.9, 0.8, 0.2, 1]}}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [
           {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-24, 0]}},
           {"type": "Text", "fields": {"text": "?", "fontSize": 30, "color": [0.05, 0.05, 0.05, 1]}}]}]}]}]}]}]})";

// Row yellow is 0.9, 0.8, 0.2, nominally 230, 204, 51; the dark background and label fail the red
// and green limits, so they are not counted.
bool Yellow(const uint8_t* p) { return p[0] > 180 && p[1] > 150 && p[2] < 110; }

TEST(ScrollListPicture, RowsAreCutAtTheViewport) {
    wmtest::OffscreenView view;
    const std::string err = view.Open(960, 540);
    // Open reports failure as text; a machine that cannot draw offscreen skips the test instead of
    // failing it.
    if (!err.empty()) GTEST_SKIP() << err;
    view.h->LoadSceneText("list", kList);
    auto* list = wmtest::Harness::Find("Canvas/List")->GetComponent<engine::RecyclingList>();
    auto* scroll = wmtest::Harness::Find("Canvas/List")->GetComponent<engine::ScrollRect>();
    view.h->Step(1);
    // Set before SetCount, so the callback is in place when rows are filled. Row objects are
    // reused, so the label is rewritten from the index, which starts at 0: index 123 reads "Entry
    // 124".
    list->bindRow = [](engine::GameObject* row, int i) {
        row->FindChild("Label")->GetComponent<engine::Text>()->text = "Entry " + std::to_string(i + 1) + " of 10000";
    };
    list->SetCount(10000);
    // A row takes 56 + 4 = 60 units. Offset 7410 leaves 26 units of row 123 (7380 to 7436) at the
    // top, and the lower edge, 8010, cuts row 133 after 30.
    scroll->SetScrollOffset({0, 60 * 123 + 30});  // rows cut at both edges
    // Lets the list place its rows for the new offset before drawing.
    view.h->Step(1);
    int w = 0, hgt = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(view.Draw(true, w, hgt, px));
    if (const char* dir = std::getenv("WM_TEST_SHOTS"))
        stbi_write_png((std::string(dir) + "/scroll-list.png").c_str(), w, hgt, 4, px.data(), w * 4);
    // At half scale the viewport is x 330..630, y 120..420 (top-left origin).
    auto yellowIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Yellow(&px[(static_cast<size_t>(y) * w + x) * 4]);
        return n;
    };
    EXPECT_EQ(yellowIn(340, 100, 620, 119), 0) << "the row above the viewport is masked";
    EXPECT_EQ(yellowIn(340, 421, 620, 440), 0) << "the row below too";
    // The strip has 280 * 6 = 1680 pixels; asking for 500 leaves room for the label and blended
    // edges.
    EXPECT_GT(yellowIn(340, 120, 620, 126), 500) << "the cut row shows inside the edge";
    EXPECT_GT(yellowIn(340, 414, 620, 420), 500);
    // About 11 rows touch the viewport, so staying below 30 for 10000 entries shows that row
    // objects are recycled.
    EXPECT_LT(list->RowObjects(), 30);
}

}  // namespace
