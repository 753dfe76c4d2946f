// Shadow maps through the offscreen driver: a box on a floor under each kind of
// light darkens the floor behind it at the levels that have shadows, the lamp's own
// shade does not darken the room, and a still room keeps its maps between frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "support/OffscreenView.h"

namespace {

using wmtest::Harness;

// The floor (10 m across), a 1 m box at the middle and a camera looking down at both
// from the -z side. `light` is the light object's JSON.
std::string Room(const std::string& light) {
    return R"({"objects": [
        {"name": "Settings", "components": [{"type": "RenderSettings", "fields": {"ambientLight": [0.05, 0.05, 0.05, 1], "fog": false}}]},
        {"name": "Cam", "transform": {"position": [0, 7, -6], "rotation": [50, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.05, "farClipPlane": 40}}]},
        {"name": "Floor", "transform": {"position": [0, -0.05, 0], "scale": [10, 0.1, 10]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": {"colors": {"_MainColor": [0.8, 0.8, 0.8, 1]}}}}]},
        {"name": "Box", "transform": {"position": [0, 0.5, 0]},
         "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": {"colors": {"_MainColor": [0.6, 0.3, 0.2, 1]}}}}]},
        )" + light + R"(]})";
}

struct Probe {
    engine::RenderSystem* rs;
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    void Draw() {
        engine::FrameData f;
        rs->BuildFrame(f);
        rs->device().Render(f);
        ASSERT_TRUE(rs->device().ReadPixels(w, h, px));
    }
    // Mean brightness of a small square round where a floor point is seen.
    double At(engine::Vector3 world) const {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world, w, h);
        const int cx = static_cast<int>(s.x), cy = h - 1 - static_cast<int>(s.y);
        double sum = 0;
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
};

class Shadows : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string err = view.Open(320, 180);
        ASSERT_TRUE(err.empty()) << err;
        h = view.h.get();
        rs = view.rs;
    }
    void TearDown() override { view.Close(); }
    wmtest::OffscreenView view;
    Harness* h = nullptr;
    engine::RenderSystem* rs = nullptr;
};

// Each light stands on the -x side, so the box's shadow falls on the floor at +x;
// the floor at -z is in the open, as a control.
TEST_F(Shadows, TheBoxShadowsTheFloorBehindItFromEveryKindOfLight) {
    struct Case {
        const char* name;
        std::string light;
    };
    const Case cases[] = {
        {"point lamp", R"({"name": "L", "transform": {"position": [-1.6, 1.6, 0]},
            "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 2, "range": 9}}]})"},
        {"spot", R"({"name": "L", "transform": {"position": [-2.5, 2.5, 0], "rotation": [45, 90, 0]},
            "components": [{"type": "Light", "fields": {"type": "Spot", "intensity": 2.5, "range": 10, "spotAngle": 100}}]})"},
        {"moon", R"({"name": "L", "transform": {"rotation": [40, 90, 0]},
            "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.2}}]})"},
        // A lamp inside its shade: the shade holds the light, so it casts nothing (the
        // open floor stays as lit as without shadows).
        {"lamp in a shade", R"({"name": "L", "transform": {"position": [-1.6, 1.6, 0]},
            "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 2, "range": 9}}],
            "children": [{"name": "Shade", "transform": {"scale": [0.3, 0.3, 0.3]},
                "components": [{"type": "MeshRenderer", "fields": {"mesh": "Cylinder"}}]}]})"},
    };
    const engine::Vector3 behind{1.4f, 0, 0}, open{0, 0, -1.6f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h->LoadSceneText("shadows", Room(c.light));
        h->Step(1);
        auto* light = Harness::Find("L")->GetComponent<engine::Light>();
        Probe p{rs};
        p.Draw();
        const double shadowed = p.At(behind), lit = p.At(open);
        ASSERT_EQ(rs->device().stats().shadowViews, std::string(c.name) == "moon" || std::string(c.name) == "spot" ? 1 : 6);
        light->shadows = false;
        p.Draw();
        const double without = p.At(behind);
        EXPECT_NEAR(p.At(open), lit, 3.0) << "only the shadow may change";
        EXPECT_GT(without, 30.0) << "the floor behind the box is lit without shadows";
        EXPECT_GT(lit, 30.0) << "the open floor is lit with shadows on (a lamp's shade must not darken the room)";
        EXPECT_LT(shadowed, without * 0.6) << "no shadow behind the box (" << shadowed << " vs " << without << ")";
        // The cheapest level draws none.
        light->shadows = true;
        engine::QualitySettings::SetQualityLevel(0);
        p.Draw();
        EXPECT_EQ(rs->device().stats().shadowViews, 0);
        engine::QualitySettings::SetQualityLevel(2);
    }
}

// A room where nothing moves draws its shadow maps once; moving a caster draws again
// the faces of the lamp's cube that see it (the box beside the lamp is in two of them),
// moving the lamp draws all six, a flickering lamp (its intensity) none.
TEST_F(Shadows, AStillRoomKeepsItsShadowMaps) {
    h->LoadSceneText("shadows", Room(R"({"name": "L", "transform": {"position": [-1.6, 1.6, 0]},
        "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 2, "range": 9}}]})"));
    h->Step(1);
    Probe p{rs};
    auto drawn = [&] {
        p.Draw();
        return rs->device().stats().shadowViewsDrawn;
    };
    drawn();
    EXPECT_EQ(drawn(), 0);
    Harness::Find("L")->GetComponent<engine::Light>()->intensity = 1.5f;
    EXPECT_EQ(drawn(), 0);
    Harness::Find("Box")->transform()->SetPosition({0.2f, 0.5f, 0});
    EXPECT_EQ(drawn(), 2) << "the +x and -y faces";
    EXPECT_EQ(drawn(), 0);
    Harness::Find("L")->transform()->SetPosition({-1.5f, 1.6f, 0});
    EXPECT_EQ(drawn(), 6);
    // A caster switched off leaves the faces it was in.
    Harness::Find("Box")->SetActive(false);
    EXPECT_EQ(drawn(), 2);
}

}  // namespace
