// Every room of the play scenes seen from its middle at 1280x720: never black,
// never one flat colour. The pictures are kept under the test's home for review.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "game/player/PlayerController.h"
#include "scenes/PlaySceneSupport.h"
#include "support/OffscreenView.h"

using namespace wmtest;

namespace {

struct Stats {
    double mean = 0, deviation = 0;
};

Stats Measure(const std::vector<uint8_t>& px) {
    Stats s;
    const size_t n = px.size() / 4;
    double sum = 0, sq = 0;
    for (size_t i = 0; i < n; ++i) {
        double l = 0.2126 * px[i * 4] + 0.7152 * px[i * 4 + 1] + 0.0722 * px[i * 4 + 2];
        sum += l;
        sq += l * l;
    }
    s.mean = sum / n;
    s.deviation = std::sqrt(std::max(0.0, sq / n - s.mean * s.mean));
    return s;
}

// The way from the room's centre with the longest open run inside the room: yaw in degrees.
float LongestView(const PlayScene& s, const json& level, const json& room) {
    const int c0 = room["centre"][0], r0 = room["centre"][1];
    const int dcs[4] = {0, 1, 0, -1}, drs[4] = {-1, 0, 1, 0};  // north, east, south, west
    int best = 0, bestLen = -1;
    for (int d = 0; d < 4; ++d) {
        int len = 0;
        while (true) {
            int c = c0 + dcs[d] * (len + 1), r = r0 + drs[d] * (len + 1);
            if (r < 0 || r >= level["rows"].get<int>() || c < 0 || c >= level["cols"].get<int>()) break;
            if (level["roomMap"][r].get<std::string>()[c] != room["key"].get<std::string>()[0]) break;
            ++len;
        }
        if (len > bestLen) bestLen = len, best = d;
    }
    (void)s;
    return 90.0f * best;
}

class PlayScenePicture : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(PlayScenePicture, EveryRoomIsLitAndShowsItsShape) {
    OffscreenView view;
    const std::string error = view.Open(1280, 720);
    ASSERT_TRUE(error.empty()) << error;
    PlayScene design = PlayScene::Load(GetParam());
    ASSERT_NE(view.h->LoadScene(GetParam()), nullptr);
    view.h->Step(3);
    wmtest::QuietStoryTriggers();
    auto* pc = Assets::Scripts::PlayerController::Instance();
    ASSERT_NE(pc, nullptr);
    pc->SetEnabled(false);  // the view is placed by hand
    // Still pictures: the grain would move pixels between two draws of one view.
    for (auto* v : engine::FindObjectsOfType<engine::PostProcessVolume>(true)) v->SetEnabled(false);
    const std::vector<engine::MeshRenderer*> renderers = engine::FindObjectsOfType<engine::MeshRenderer>(true);
    engine::Transform* body = pc->transform();
    engine::Transform* cam = pc->cameraMain.Get();
    ASSERT_NE(cam, nullptr);
    for (const auto& level : design.plan["levels"])
        for (const auto& room : level["rooms"]) {
            const std::string id = room["id"];
            const float yaw = LongestView(design, level, room);
            // In a crawlway the eyes are where a crouching player's are.
            bool low = false;
            for (const auto& lw : level["low"]) low |= lw["room"] == id;
            body->SetPositionAndRotation(design.RoomCentre(id, low ? 0.2f : 1.02f), engine::Quaternion::Euler(0, yaw, 0));
            cam->SetLocalRotation(engine::Quaternion::Euler(8, 0, 0));  // a little down, to see the floor
            view.h->Step(1);  // the storeys seen from here switch on
            view.rs->uiVisible = false;
            std::string why;
            const std::string file = view.h->home() + "/" + GetParam() + "_" + id + ".png";
            EXPECT_TRUE(view.rs->Screenshot(file, &why)) << why;
            int w = 0, h = 0;
            std::vector<uint8_t> px;
            ASSERT_TRUE(view.Draw(false, w, h, px));
            ASSERT_EQ(w, 1280);
            const Stats st = Measure(px);
            EXPECT_GT(st.mean, 10.0) << id << " is black (" << file << ")";
            EXPECT_GT(st.deviation, 6.0) << id << " is one flat colour (" << file << ")";
            RecordProperty(id, std::to_string(int(st.mean)) + "/" + std::to_string(int(st.deviation)));
            // What the storey and room views leave out must be out of sight: the same view
            // with every renderer on looks the same.
            std::vector<char> was(renderers.size());
            for (size_t i = 0; i < renderers.size(); ++i) was[i] = renderers[i]->enabled(), renderers[i]->SetEnabled(true);
            std::vector<uint8_t> all;
            ASSERT_TRUE(view.Draw(false, w, h, all));
            const std::string allFile = view.h->home() + "/" + GetParam() + "_" + id + "_all.png";
            view.rs->Screenshot(allFile, &why);
            for (size_t i = 0; i < renderers.size(); ++i) renderers[i]->SetEnabled(was[i]);
            size_t differ = 0;
            for (size_t i = 0; i + 3 < px.size(); i += 4)
                for (int k = 0; k < 3; ++k)
                    if (std::abs(int(px[i + k]) - int(all[i + k])) > 24) {
                        ++differ;
                        break;
                    }
            EXPECT_LT(differ, px.size() / 4 / 200) << id << ": hiding the unseen rooms changes the picture (" << allFile << ")";
            std::printf("%s %-16s mean %5.1f  deviation %5.1f\n", GetParam().c_str(), id.c_str(), st.mean, st.deviation);
        }
    view.Close();
}

INSTANTIATE_TEST_SUITE_P(Built, PlayScenePicture, ::testing::Values("OUTDOOR", "GamePlay", "DARKFLOORS"));
