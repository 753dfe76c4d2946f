/*
 * A render device that draws nothing: Render only derives the frame's statistics from the sizes of
 * its lists.
 */
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
class NullDevice : public RenderDevice {
public:
    const char* name() const override { return "null"; }
    void Render(const FrameData& f) override {
        stats_ = {};
        Texture2D::TakeReleased();  // nothing on a GPU to free
        stats_.instances = static_cast<int>(f.opaque.size());
        stats_.lights = static_cast<int>(f.lights.size());
        // Three entries make one triangle: 12 blended and 6 additive give 6.
        stats_.blendedTriangles = static_cast<int>((f.blended.size() + f.additive.size()) / 3);
    }
    // Always fails and leaves the caller's arguments untouched.
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
};
}  // namespace

std::unique_ptr<RenderDevice> CreateNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace engine
