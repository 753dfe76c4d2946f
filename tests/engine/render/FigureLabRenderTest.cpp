// The greybox figures read against a dark room at 5 m, through the offscreen driver.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "support/OffscreenView.h"

namespace {

// One picture, with four bytes for each pixel and rows running from top to bottom.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Adds up the differences of the first three channels and leaves the fourth out. This
    // picture's width indexes both buffers and nothing checks the range, so both shots must have
    // the same size and x and y must lie inside it.
    int Diff(const Shot& o, int x, int y) const {
        const uint8_t* a = &px[(static_cast<size_t>(y) * w + x) * 4];
        const uint8_t* b = &o.px[(static_cast<size_t>(y) * w + x) * 4];
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    }
};

TEST(FigureLabRender, EveryFigureStandsOutOfTheDark) {
    wmtest::OffscreenView view;
    if (auto err = view.Open(640, 360); !err.empty()) GTEST_SKIP() << err;
    view.h->LoadScene("FigureLab");
    view.h->RunFor(1.2f, 1.f / 30);  // walking
    Shot with, without;
    ASSERT_TRUE(view.Draw(false, with.w, with.h, with.px));
    auto* figures = wmtest::Harness::Find("Figures");
    ASSERT_NE(figures, nullptr);
    std::vector<engine::GameObject*> figs;
    for (size_t i = 0; i < figures->childCount(); ++i) figs.push_back(figures->GetChild(i));
    ASSERT_EQ(figs.size(), 4u);
    std::vector<engine::Vector3> heads, feet;
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    for (auto* f : figs) {
        // Heads and feet are projected while the figures are still active and in the pose of the
        // first picture.
        heads.push_back(cam->WorldToScreenPoint(f->FindChild("Hips/Spine/Chest/Neck/Head")->transform()->position(), with.w, with.h));
        feet.push_back(cam->WorldToScreenPoint(f->transform()->position(), with.w, with.h));
    }
    // No step runs between the two pictures, so hiding the figures is the only change made to the
    // scene.
    figures->SetActive(false);
    ASSERT_TRUE(view.Draw(false, without.w, without.h, without.px));
    for (size_t i = 0; i < figs.size(); ++i) {
        EXPECT_NEAR(feet[i].z, 5.f, 0.3f) << figs[i]->name << " stands 5 m from the camera";
        // A column around the figure, from below its feet to above its head (screen rows run top down).
        const int x0 = std::max(0, static_cast<int>(feet[i].x) - 25), x1 = std::min(with.w, static_cast<int>(feet[i].x) + 25);
        // Screen points count y from the bottom but rows count from the top, hence the flip. In a
        // picture 360 high, a head at y = 200 is in row 160, and the column starts 20 rows above
        // it.
        const int top = std::max(0, with.h - static_cast<int>(heads[i].y) - 20);
        const int bottom = std::min(with.h, with.h - static_cast<int>(feet[i].y) + 5);
        // The two bounds start outside the picture at opposite ends, so the first changed pixel
        // sets both.
        int changed = 0, total = 0, lowest = -1, highest = with.h;
        long contrast = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x, ++total) {
                const int d = without.Diff(with, x, y);
                if (d > 36) {  // at least 12 levels per channel on average
                    ++changed;
                    contrast += d;
                    lowest = std::max(lowest, y);
                    highest = std::min(highest, y);
                }
            }
        ASSERT_GT(changed, 0) << figs[i]->name << " is not drawn";
        EXPECT_GT(changed, total / 8) << figs[i]->name << " covers too little of its column";
        // 25 levels per channel on average between the figure and the room behind it.
        EXPECT_GT(contrast / changed, 75) << figs[i]->name << " barely differs from the room behind it";
        // Rows grow downwards, so lowest holds the larger number. The changed pixels must span
        // over 70 percent of the column's height, which a lone bright head or torso would not do.
        EXPECT_GT(lowest - highest, (bottom - top) * 0.7) << figs[i]->name << " is not seen from head to feet";
    }
}

}  // namespace
