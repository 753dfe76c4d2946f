#pragma once
// A hidden offscreen window and a drawing runtime over it, for the benchmarks that
// measure real frames. The runtime goes before the window it draws into.
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"

struct OffscreenRuntime {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Runtime> rt;
    engine::RenderSystem* rs = nullptr;
    std::string error;  // why there is nothing to measure; empty when it draws

    explicit OffscreenRuntime(int width = 1280, int height = 720) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Window::Options o;
        o.hidden = true;
        o.width = width;
        o.height = height;
        std::string why;
        window = engine::Window::Open(o, &why);
        if (!window) {
            error = "no offscreen GL: " + why;
            return;
        }
        engine::Runtime::Options ro;
        ro.home = "/tmp/wraithmoor-bench-home";
        ro.headless = false;
        rt = std::make_unique<engine::Runtime>(ro);
        rs = rt->Get<engine::RenderSystem>();
        if (!rs || !rs->drawing()) error = "the renderer does not draw";
    }
};
