#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/PostProcessVolume.h"

namespace engine {

struct Mesh;
class Texture2D;

// Lights one frame can carry (the lit shader's arrays).
constexpr int kMaxFrameLights = 16;
// Shadow views (depth layers) one frame can carry, and lights casting them: each of
// those has a fixed slot in the lit shader, so software GL fetches its values once
// rather than per pixel.
constexpr int kMaxFrameShadowViews = 16;
constexpr int kMaxFrameShadowLights = 2;

// One mesh drawn once: where, and with which surface.
struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
    Color color = Color::white();  // main colour
    Color emission = Color::black();
    // The material's main texture (tinting the colour) with its tiling and offset; null for none.
    const Texture2D* texture = nullptr;
    Vector2 tiling{1, 1}, offset{0, 0};
    bool unlit = false;
    bool outlined = false;
    Color outlineColor;
    float outlineWidth = 0;
    // Bounding sphere in world space: light lists and the draw order use it.
    Vector3 center;
    float radius = 0;
    // The frame lights (indices into FrameData::lights) that can reach this mesh, the
    // strongest first; -1 means all of them.
    int lightCount = -1;
    uint8_t lightIndex[kMaxFrameLights] = {};
};

struct LightItem {
    int type = 2;  // 0 spot, 1 directional, 2 point
    Vector3 position;
    Vector3 direction{0, 0, 1};
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotCos = 0.9f;  // cosine of half the cone
    // Its shadow: the first of its views in FrameData::shadowViews (six for a point
    // lamp, one cube face each), or -1 for none.
    int shadowView = -1;
    // How far to push a lit point off its surface, per metre from the light (or in
    // metres for the moon): about one and a half texels, so surfaces do not shadow themselves.
    float shadowBias = 0;
    // A lamp's cube map: the depth range of its faces.
    float shadowNear = 0, shadowFar = 0;
};

// Something drawn into the shadow maps.
struct ShadowCaster {
    const Mesh* mesh = nullptr;
    Matrix4x4 model;
};

// One depth view of a shadowing light: its layer of the shadow maps is its index.
struct ShadowView {
    Matrix4x4 viewProj;
    // What it sees (the view and every caster with its pose): the device keeps the
    // layer drawn while this stays the same.
    uint64_t key = 0;
    // Its casters in FrameData::shadowCasters.
    uint32_t firstCaster = 0, casterCount = 0;
};

// Blended, unlit triangles built on the CPU (lines and particles), in world space.
struct BlendVertex {
    Vector3 position;
    Vector2 uv;  // x along, y across: the shader softens the edges by it
    Color color;
};

struct FrameData {
    int width = 1, height = 1;  // the target (screen) in pixels
    float renderScale = 1;
    Matrix4x4 view, projection;
    Vector3 cameraPosition;
    Color clearColor = Color::black();
    Color ambient;
    std::vector<DrawItem> opaque;
    std::vector<LightItem> lights;
    // Shadow maps: square views of shadowMapSize texels (0: no shadows this frame).
    int shadowMapSize = 0;
    std::vector<ShadowView> shadowViews;
    std::vector<ShadowCaster> shadowCasters;
    bool fog = false;
    int fogMode = 3;  // 1 linear, 2 exp, 3 exp2
    Color fogColor;
    float fogDensity = 0.05f, fogStart = 0, fogEnd = 30;
    std::vector<BlendVertex> blended;    // alpha-blended triangles
    std::vector<BlendVertex> additive;   // additive triangles
    bool post = false;
    PostEffects effects;
    float time = 0;
    // The player's brightness calibration: added to the final picture (display units, 0 = none).
    float brightness = 0;
    bool hasCamera = false;  // false: clear only
    // The UI over the picture: Dear ImGui draw lists (ImDrawData*) and their font
    // atlas (ImFontAtlas*), opaque so this header stays light. Null: no UI.
    const void* ui = nullptr;
    const void* uiAtlas = nullptr;
};

// What a frame cost the device.
struct DeviceStats {
    int drawCalls = 0;
    int instances = 0;
    int lights = 0;
    int shadowViews = 0;       // shadow views used this frame
    int shadowViewsDrawn = 0;  // of which drawn again (the others were kept)
    int blendedTriangles = 0;
    int uiTriangles = 0;
};

// Draws prepared frames. The OpenGL device needs a current GL 3.3 core context; the
// null device draws nothing (headless runs) but counts what it was given.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual const char* name() const = 0;
    virtual void Render(const FrameData& frame) = 0;
    // The back buffer of the last frame, top row first, RGBA8. False when there is none.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    // Waits until the GPU has finished the frames given so far (benchmarks).
    virtual void Finish() {}
    const DeviceStats& stats() const { return stats_; }

protected:
    DeviceStats stats_;
};

std::unique_ptr<RenderDevice> CreateNullDevice();
// nullptr with the reason when the context lacks what the device needs.
std::unique_ptr<RenderDevice> CreateGLDevice(std::string* error);

}  // namespace engine
