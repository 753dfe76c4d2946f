// Real frames through the offscreen video driver (GL over EGL, no window on screen).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/LightFlicker.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "support/Harness.h"

namespace {

// Draws real frames into a hidden 320x180 window and judges them by mean brightness and by how far
// two pictures differ, not against stored images. The fixture opens the window, then builds the
// harness and borrows its render system; picture tests load a scene, change a light, an effect,
// the quality level or the window size, and take another shot. Window events go through SDL's own
// queue and are counted by a small probe component. The last test skips pictures: it reports slow
// frame times straight to the render system and reads the scale in the frame data it builds.
struct PauseProbe : engine::Component {
    // Counters rather than flags, so a callback delivered twice for one event fails the checks for
    // exactly 1.
    int pauses = 0, resumes = 0, focusLost = 0;
    void OnApplicationPause(bool p) override { (p ? pauses : resumes)++; }
    void OnApplicationFocus(bool f) override {
        if (!f) ++focusLost;
    }
};
WM_REGISTER_COMPONENT(PauseProbe, "TestPauseProbe");

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Mean of r+g+b over a region given in fractions of the picture (top-left origin).
    double Mean(double x0, double y0, double x1, double y1) const {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
                // Pixels are four bytes each with the top row first; the fourth byte is left out
                // of the brightness. The cast makes the index arithmetic size_t before it is
                // multiplied.
                const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        // A region too small to cover a pixel gives 0 instead of dividing by zero.
        return n ? sum / n : 0;
    }
    // Mean absolute change per byte, fourth channel included, so 1.0 means the bytes moved by one
    // level on average.
    double Difference(const Picture& o) const {
        double d = 0;
        for (size_t i = 0; i < px.size() && i < o.px.size(); ++i) d += std::abs(int(px[i]) - int(o.px[i]));
        return d / static_cast<double>(px.size());
    }
};

class GLRender : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to come before the window
        // opens; the final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Window::Options o;
        o.width = 320;
        o.height = 180;
        o.hidden = true;
        std::string why;
        window = engine::Window::Open(o, &why);
        ASSERT_NE(window, nullptr) << why;
        // Built after the window because its render system is expected to be drawing already, as
        // the check below demands.
        h = std::make_unique<wmtest::Harness>();
        rs = h->runtime().Get<engine::RenderSystem>();
        ASSERT_TRUE(rs->drawing()) << rs->device().name();
        // The level is shared static state and one test leaves it at 0, so it is set again for
        // each test.
        engine::QualitySettings::SetQualityLevel(2);
    }
    void TearDown() override {
        // Reverse of the order in SetUp: the harness and its render system go while the window
        // still exists.
        h.reset();
        window.reset();
    }
    Picture Shot() {
        // One step runs before the read, so game time moves on between two shots; comparisons
        // therefore need a scene that holds still.
        h->Step(1);
        Picture p;
        EXPECT_TRUE(rs->device().ReadPixels(p.w, p.h, p.px));
        return p;
    }
    // Grain and aberration off so pictures compare without noise.
    void QuietEffects() {
        // Call this after the scene is loaded, since it looks up that scene's objects. The
        // vignette stays on.
        auto* v = wmtest::Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>();
        v->profile.TryGetFilmGrain()->active = false;
        v->profile.TryGetChromaticAberration()->active = false;
        // And the room holds still: no flicker, no dust.
        wmtest::Harness::Find("Lamp")->GetComponent<engine::LightFlicker>()->SetEnabled(false);
        wmtest::Harness::Find("Lamp/Dust")->SetActive(false);
    }
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<wmtest::Harness> h;
    // Borrowed from the harness's runtime, so it is valid only while h lives.
    engine::RenderSystem* rs = nullptr;
};

TEST_F(GLRender, LitFloorInFrontOfTheCameraIsNotBlackAndDependsOnTheLamp) {
    h->LoadScene("RenderLab");
    QuietEffects();
    Picture lit = Shot();
    ASSERT_EQ(lit.w, 320);
    ASSERT_EQ(lit.h, 180);
    // At 320x180 this covers columns 128 to 191 and rows 135 to 170, low in the middle of the
    // view.
    double floor = lit.Mean(0.4, 0.75, 0.6, 0.95);
    EXPECT_GT(floor, 40.0);
    wmtest::Harness::Find("Lamp")->GetComponent<engine::Light>()->SetEnabled(false);
    Picture dark = Shot();
    // The floor must lose over 40% of its brightness: a reading of 50 has to fall below 30.
    EXPECT_LT(dark.Mean(0.4, 0.75, 0.6, 0.95), floor * 0.6);
}

TEST_F(GLRender, EachPostEffectHonoursItsActiveFlag) {
    h->LoadScene("RenderLab");
    QuietEffects();
    auto* v = wmtest::Harness::Find("Settings")->GetComponent<engine::PostProcessVolume>();
    Picture vignette = Shot();
    v->profile.TryGetVignette()->active = false;
    Picture plain = Shot();
    // The region is the bottom-left corner, columns 0 to 31 and rows 144 to 179.
    EXPECT_GT(plain.Mean(0, 0.8, 0.1, 1), vignette.Mean(0, 0.8, 0.1, 1) + 5);  // corners darkened by it

    v->profile.TryGetFilmGrain()->active = true;
    EXPECT_GT(Shot().Difference(plain), 1.0);
    v->profile.TryGetFilmGrain()->active = false;
    v->profile.TryGetChromaticAberration()->active = true;
    EXPECT_GT(Shot().Difference(plain), 0.2);
    v->profile.TryGetChromaticAberration()->active = false;
    // With the effects off again the picture must return to the plain one, which shows that the
    // differences above came from the switches and not from a moving scene.
    EXPECT_LT(Shot().Difference(plain), 0.01);
    // A quality level without post-processing drops them all.
    v->profile.TryGetVignette()->active = true;
    engine::QualitySettings::SetQualityLevel(0);
    Picture low = Shot();
    EXPECT_GT(low.Mean(0, 0.8, 0.1, 1), vignette.Mean(0, 0.8, 0.1, 1) + 5);
}

TEST_F(GLRender, NoCameraClearsToBlackAndResizeFollowsTheWindow) {
    // The scene holds something to draw but no camera, so a black picture is not just the result
    // of an empty scene.
    h->LoadSceneText("empty", R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer"}]}]})");
    Picture p = Shot();
    EXPECT_LT(p.Mean(0, 0, 1, 1), 1.0);
    window->Resize(200, 120);
    Picture q = Shot();
    EXPECT_EQ(q.w, 200);
    EXPECT_EQ(q.h, 120);
}

TEST_F(GLRender, ConsoleScreenshotWritesAPng) {
    h->LoadScene("RenderLab");
    std::ostringstream out;
    engine::Console console(h->runtime(), out, 0.02f);
    std::string file = h->home() + "/shots/lab.png";
    std::filesystem::create_directories(h->home() + "/shots");
    EXPECT_TRUE(console.RunLine("screenshot " + file)) << out.str();
    EXPECT_NE(out.str().find("\"file\""), std::string::npos);
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG begins with one non-text byte followed by the letters PNG, so the comparison starts at
    // the second byte.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_FALSE(console.RunLine("screenshot"));
}

TEST_F(GLRender, WindowEventsReachTheGame) {
    h->LoadSceneText("p", R"({"objects": [{"name": "P", "components": [{"type": "TestPauseProbe"}]}]})");
    auto* probe = wmtest::Harness::Find("P")->GetComponent<PauseProbe>();
    auto* sdlWindow = static_cast<SDL_Window*>(window->nativeWindow());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries the real window's id, as one sent by SDL would.
    e.window.windowID = SDL_GetWindowID(sdlWindow);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // PumpEvents returns true to carry on and false once a quit event has been read, as the end of
    // this test checks.
    EXPECT_TRUE(window->PumpEvents(h->runtime()));
    EXPECT_TRUE(engine::Application::isPaused);
    EXPECT_FALSE(engine::Application::isFocused);
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->focusLost, 1);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    window->PumpEvents(h->runtime());
    EXPECT_FALSE(engine::Application::isPaused);
    EXPECT_EQ(probe->resumes, 1);

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(window->PumpEvents(h->runtime()));
}

}  // namespace

namespace {
// The windowed loop reports slow frames: on software GL the scene is drawn smaller,
// within the level's floor; the stored setting switches it off.
TEST_F(GLRender, SlowFramesLowerTheSceneResolutionUnlessSwitchedOff) {
    if (!rs->softwareGL()) GTEST_SKIP() << "hardware GL keeps the level's scale";
    const engine::QualityLevel& q = engine::QualitySettings::current();
    // With a target of 60 frames per second the budget is about 16.7 ms, and each report below
    // claims 50 ms.
    const double budget = 1.0 / engine::Application::targetFrameRate;
    // Scale changes are spaced a window of frames apart, so the slow time is reported many times
    // over.
    for (int i = 0; i < 60; ++i) rs->ReportFrameTime(3 * budget);
    engine::FrameData f;
    rs->BuildFrame(f);
    EXPECT_LT(f.renderScale, q.renderScale);
    EXPECT_GE(f.renderScale, q.minRenderScale);

    // A stored 0 turns the scaling off, and the next built frame must be back at exactly the
    // level's scale even though another slow frame was reported.
    engine::PlayerPrefs::SetInt(engine::FrameScaleController::kPrefsKey, 0);
    EXPECT_FALSE(rs->dynamicScaleActive());
    rs->ReportFrameTime(3 * budget);
    rs->BuildFrame(f);
    EXPECT_EQ(f.renderScale, q.renderScale);
    // Stored settings outlive the call, so the key is removed to give later code the default
    // again.
    engine::PlayerPrefs::DeleteKey(engine::FrameScaleController::kPrefsKey);
}
}  // namespace
