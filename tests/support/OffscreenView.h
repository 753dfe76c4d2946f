#pragma once
// A hidden window drawn through the offscreen driver, with a fresh harness that
// renders into it, and the picture read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

namespace wmtest {

struct OffscreenView {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<Harness> h;
    engine::RenderSystem* rs = nullptr;

    // The offscreen driver's surface keeps its first size, so another size is another window.
    // Returns an error text, empty on success. Quality is set to the highest level.
    std::string Open(int width, int height) {
        Close();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Input::Reset();
        engine::Window::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        std::string why;
        window = engine::Window::Open(o, &why);
        if (!window) return "no offscreen window: " + why;
        h = std::make_unique<Harness>();
        rs = h->runtime().Get<engine::RenderSystem>();
        if (!rs || !rs->drawing()) return "the renderer does not draw";
        engine::QualitySettings::SetQualityLevel(2);
        return {};
    }
    void Close() {
        h.reset();
        window.reset();
        rs = nullptr;
        engine::Input::Reset();
        engine::Device::SetScreenSize(1280, 720);
    }
    // The current state drawn, without advancing the game: RGBA rows, top row first.
    bool Draw(bool ui, int& w, int& hgt, std::vector<uint8_t>& px) {
        rs->uiVisible = ui;
        engine::FrameData f;
        rs->BuildFrame(f);
        rs->BuildUI(f);
        rs->device().Render(f);
        rs->uiVisible = true;
        return rs->device().ReadPixels(w, hgt, px);
    }
};

}  // namespace wmtest
