#pragma once
#include <memory>
#include <string>

#include "engine/render/FrameScaleController.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

// Draws the active camera's view each frame through the device: the OpenGL one when
// a window (or offscreen surface) is there, the null one otherwise. It only reads
// the scene, so headless and windowed runs of the same frames reach the same state.
class RenderSystem : public Subsystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    void OnStart(Runtime&) override;
    void OnRender() override;
    void OnStop() override;

    static RenderSystem* Current();
    RenderDevice& device() { return *device_; }
    bool drawing() const { return drawing_; }
    // Builds the frame the active camera sees now (also used by the benchmarks).
    void BuildFrame(FrameData& out);
    // Adds this frame's UI lists to a built frame (nothing when the UI is off).
    void BuildUI(FrameData& out);
    // Whether the widgets are drawn over the picture (they keep working either way).
    bool uiVisible = true;
    // The player's brightness calibration, lifting the whole picture (-0.2..0.2 is sensible).
    static inline float brightness = 0;
    UIRenderer* ui() { return ui_.get(); }
    // Draws the current state and writes the back buffer to a PNG; false with a reason.
    bool Screenshot(const std::string& file, std::string* error);
    // Why a picture may not be written to `file`, or empty when it may: not inside
    // the settings or data folder, into a folder that exists, replacing only a PNG.
    static std::string ScreenshotPathProblem(const std::string& file);
    // Re-checks for a window after one was opened or closed.
    void ChooseDevice();

    // The windowed loop reports each frame's work (step, draw and swap, not the wait
    // for the next frame). On software GL, with the stored setting on, the scene's
    // resolution then follows the frame budget between the quality level's bounds.
    void ReportFrameTime(double workSeconds);
    // Whether the scale follows the frame time now (software GL and the setting on).
    bool dynamicScaleActive() const;
    // The scale the scene is drawn at now.
    float currentRenderScale() const;
    bool softwareGL() const { return softwareGL_; }

private:
    std::unique_ptr<RenderDevice> device_;
    bool drawing_ = false;
    bool softwareGL_ = false;
    FrameScaleController frameScale_;
    FrameData frame_;
    std::unique_ptr<UIRenderer> ui_;
};

}  // namespace engine
