// The talking board as the player sees it: the candles light up the rail, and the
// planchette moves over the board once the board wakes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/render/LightFlicker.h"
#include "engine/render/PostProcessVolume.h"
#include "game/player/PlayerController.h"
#include "game/world/puzzles/house/TalkingBoard.h"
#include "support/OffscreenView.h"

namespace wmtest {
namespace {

using Assets::Scripts::CandleControl;
using Assets::Scripts::OuijaTable;

double Mean(const std::vector<uint8_t>& px) {
    double sum = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) sum += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
    return px.empty() ? 0 : sum / (px.size() / 4);
}
// Share of pixels that differ by more than a little.
double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30) ++n;
    return a.empty() ? 0 : static_cast<double>(n) / (a.size() / 4);
}

struct BoardView : ::testing::Test {
    OffscreenView view;
    void SetUp() override {
        const std::string why = view.Open(320, 180);
        if (!why.empty()) GTEST_SKIP() << why;
        std::ifstream in(engine::Content::Path("scenes/PuzzleLab.json"));
        std::stringstream text;
        text << in.rdbuf();
        view.h->LoadSceneText("PuzzleLab", text.str());
        view.h->Step(3);
    }
    // The player stands at `at` facing north, the view pitched down by `pitch` degrees.
    void LookFrom(const engine::Vector3& at, float pitch) {
        auto* pc = Assets::Scripts::PlayerController::Instance();
        pc->TelePort(at);
        view.h->RunFor(1.5f);
        // Held still: the player's own look would level the view again.
        pc->SetEnabled(false);
        pc->transform()->SetEulerAngles({0, 0, 0});
        pc->cameraMain->SetLocalEulerAngles({pitch, 0, 0});
        // No film grain and a steady room lamp, so two pictures of a still scene are the same.
        Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>()->SetEnabled(false);
        Harness::Find("Lamp")->GetComponent<engine::LightFlicker>()->SetEnabled(false);
    }
    std::vector<uint8_t> Picture() {
        int w = 0, hgt = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(view.Draw(false, w, hgt, px));
        return px;
    }
};

TEST_F(BoardView, LitCandlesBrightenTheRail) {
    LookFrom({10, 1.02f, 11.3f}, 25);
    const auto dark = Picture();
    for (int i = 1; i <= 3; ++i)
        Harness::Find("candle_" + std::to_string(i))->GetComponent<CandleControl>()->Use(Harness::Find("lighter"), nullptr, nullptr);
    const auto lit = Picture();
    EXPECT_GT(Mean(lit), Mean(dark) * 1.2) << "three flames and the red glow";
}

TEST_F(BoardView, ThePlanchetteMovesOverTheBoardOnceItWakes) {
    LookFrom({10, 1.02f, 9.0f}, 55);
    auto* table = Harness::Find("ouija_table")->GetComponent<OuijaTable>();
    for (int i = 0; i < 3; ++i) table->CandelUpdate();
    view.h->RunFor(0.5f);
    // Before the board wakes nothing on it moves.
    const auto still = Picture();
    view.h->RunFor(1.0f);
    EXPECT_LT(Changed(still, Picture()), 0.0002);
    for (int i = 0; i < 4; ++i) table->UpdateItemOnChair();
    ASSERT_TRUE(table->isComplete);
    view.h->RunFor(0.8f);  // the lights' flicker is over
    const auto moving = Picture();
    view.h->RunFor(1.0f);
    EXPECT_GT(Changed(moving, Picture()), 0.0005) << "the planchette goes on to its first letter";
}

}  // namespace
}  // namespace wmtest
