// Closed meshes skip the triangles facing away from the camera: seen from inside one
// (mirrored or not) nothing of it is drawn, seen from outside all of it is, and open
// meshes (a quad) are drawn from both sides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "support/OffscreenView.h"

namespace {

class Culling : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string err = view.Open(160, 90);
        ASSERT_TRUE(err.empty()) << err;
    }
    void TearDown() override { view.Close(); }
    // Mean brightness of the picture with the camera at z and one mesh round the origin.
    double Mean(const std::string& mesh, const char* scale, float cameraZ, float yaw = 0) {
        view.h->LoadSceneText("cull", R"({"objects": [
            {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"ambientLight": [0.6, 0.6, 0.6, 1], "fog": false}}]},
            {"name": "Cam", "transform": {"position": [0, 0, )" + std::to_string(cameraZ) + R"(], "rotation": [0, )" +
                                 std::to_string(yaw) + R"(, 0]},
             "components": [{"type": "Camera", "fields": {"backgroundColor": [0, 0, 0, 1], "nearClipPlane": 0.05, "farClipPlane": 50}}]},
            {"name": "M", "transform": {"scale": )" + std::string(scale) + R"(},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": ")" + mesh + R"(", "material": {"unlit": true}}}]}]})");
        int w = 0, hh = 0;
        std::vector<uint8_t> px;
        EXPECT_TRUE(view.Draw(false, w, hh, px));
        double sum = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) sum += (px[i] + px[i + 1] + px[i + 2]) / 3.0;
        return px.empty() ? 0 : sum / (px.size() / 4);
    }
    wmtest::OffscreenView view;
};

TEST_F(Culling, ClosedMeshesAreDrawnFromOutsideOnly) {
    struct Case {
        const char* mesh;
        const char* scale;
    };
    const Case cases[] = {{"Cube", "[4, 4, 4]"},     {"Cube", "[-4, 4, 4]"},    {"Sphere", "[4, 4, 4]"},
                          {"Capsule", "[4, 2, 4]"},  {"Cylinder", "[4, 2, 4]"}, {"Sphere", "[4, -4, 4]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mesh) + " " + c.scale);
        EXPECT_GT(Mean(c.mesh, c.scale, -6), 20.0) << "seen from outside it is drawn";
        EXPECT_LT(Mean(c.mesh, c.scale, 0), 1.0) << "seen from inside it is not";
    }
    // A quad is open: drawn from either side.
    EXPECT_GT(Mean("Quad", "[4, 4, 1]", -3), 20.0);
    EXPECT_GT(Mean("Quad", "[4, 4, 1]", 3, 180), 20.0) << "its back is drawn too";
}

}  // namespace
