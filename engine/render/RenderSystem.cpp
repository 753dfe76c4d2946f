#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Console.h"
#include "engine/runtime/Runtime.h"

namespace engine {

WM_REGISTER_SUBSYSTEM(RenderSystem, "render", 90);

namespace {
RenderSystem* g_render = nullptr;

struct Frustum {
    float planes[6][4];
    void From(const Matrix4x4& vp) {
        auto row = [&](int r, int c) { return vp(r, c); };
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* p = planes[i * 2 + s];
                float sign = s == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (float& v : planes[i * 2 + s]) v /= len;
            }
    }
    bool Sphere(const Vector3& c, float r) const {
        for (auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

Matrix4x4 ModelOf(Transform* t) { return Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()); }

// Which faces of a box or flat mesh the camera sees, so that a light behind all of
// them (a lamp in the next room, beyond the wall) or out of range of the mesh itself
// can be left out: it adds exactly nothing there, since the shader lights a surface
// only from its front and only within the light's range.
struct SeenFaces {
    Mesh::Shape shape = Mesh::Shape::Any;
    // Box: the model's axes divided by their squared lengths (world to local), its
    // origin, the bounds, and one bit per face (+x, -x, +y, -y, +z, -z) the camera is in front of.
    Vector3 axis[3], origin, centre, half;
    int faces = 0;
    // Flat: the world plane, and which side the camera is on.
    Vector3 normal;
    float offset = 0, camSide = 0;
    const Matrix4x4* model = nullptr;

    SeenFaces(const DrawItem& d, const Vector3& cam) {
        const Mesh& m = *d.mesh;
        if (m.shape == Mesh::Shape::Any) return;
        origin = d.model.MultiplyPoint3x4(Vector3::zero());
        for (int i = 0; i < 3; ++i) {
            const Vector3 c(d.model(0, i), d.model(1, i), d.model(2, i));
            const float len2 = c.sqrMagnitude();
            if (len2 < 1e-12f) return;
            axis[i] = c / len2;
        }
        model = &d.model;
        centre = m.bounds.center;
        half = m.bounds.extents;
        if (m.shape == Mesh::Shape::Flat) {
            // The inverse transpose of rotation and scale: the local normal over the squared scales.
            normal = (axis[0] * m.flatNormal.x + axis[1] * m.flatNormal.y + axis[2] * m.flatNormal.z).normalized();
            offset = Vector3::Dot(normal, origin);
            camSide = Vector3::Dot(normal, cam) - offset;
            if (std::abs(camSide) < 1e-4f) return;  // seen edge on: keep every light
            shape = m.shape;
            return;
        }
        faces = FacesInFront(Local(cam));
        if (faces != 0) shape = m.shape;  // from inside nothing of a closed box shows
    }
    Vector3 Local(const Vector3& p) const {
        const Vector3 v = p - origin;
        return Vector3(Vector3::Dot(v, axis[0]), Vector3::Dot(v, axis[1]), Vector3::Dot(v, axis[2])) - centre;
    }
    int FacesInFront(const Vector3& l) const {
        int bits = 0;
        const float c[3] = {l.x, l.y, l.z}, h[3] = {half.x, half.y, half.z};
        for (int i = 0; i < 3; ++i) {
            if (c[i] > h[i]) bits |= 1 << (i * 2);
            if (c[i] < -h[i]) bits |= 2 << (i * 2);
        }
        return bits;
    }
    // Whether the light can reach a face the camera sees from its front: the nearest
    // point of the box or rectangle within its range (far tighter than the bounding
    // sphere for a long wall), and a seen face turned towards it.
    bool Lit(const LightItem& l) const {
        if (shape == Mesh::Shape::Any) return true;
        const bool directional = l.type == 1;
        if (!directional) {
            const Vector3 p = Local(l.position);
            const Vector3 nearest = Vector3::Max(Vector3::Min(p, half), -half) + centre;
            if ((model->MultiplyPoint3x4(nearest) - l.position).sqrMagnitude() >= l.range * l.range) return false;
        }
        if (shape == Mesh::Shape::Flat) {
            const float side = directional ? -Vector3::Dot(normal, l.direction) : Vector3::Dot(normal, l.position) - offset;
            return side * camSide > 0;
        }
        if (!directional) return (FacesInFront(Local(l.position)) & faces) != 0;
        // A direction: the faces it falls on from the front.
        const float c[3] = {Vector3::Dot(l.direction, axis[0]), Vector3::Dot(l.direction, axis[1]),
                            Vector3::Dot(l.direction, axis[2])};
        int bits = 0;
        for (int i = 0; i < 3; ++i) {
            if (c[i] < 0) bits |= 1 << (i * 2);
            if (c[i] > 0) bits |= 2 << (i * 2);
        }
        return (bits & faces) != 0;
    }
};

// Each mesh is shaded only by the lights whose range reaches its bounding sphere and
// that fall on a side of it the camera sees (the rest add exactly nothing there), at
// most `perObject` of them, the strongest at the mesh first. Software GL pays for
// every light a pixel loops over.
void AssignLights(FrameData& f, int perObject) {
    const int n = static_cast<int>(f.lights.size());
    perObject = std::clamp(perObject, 0, kMaxFrameLights);
    std::pair<float, int> found[kMaxFrameLights];
    for (DrawItem& d : f.opaque) {
        int count = 0;
        if (!d.unlit) {
            const SeenFaces seen(d, f.cameraPosition);
            for (int i = 0; i < n; ++i) {
                const LightItem& l = f.lights[static_cast<size_t>(i)];
                float strength;
                if (l.type == 1) {
                    strength = 1e9f + l.intensity;
                } else {
                    const float reach = l.range + d.radius;
                    const float dist2 = (l.position - d.center).sqrMagnitude();
                    if (dist2 >= reach * reach) continue;
                    const float dist = std::sqrt(dist2);
                    float t = Mathf::Clamp01(Mathf::Max(0.0f, dist - d.radius) / Mathf::Max(l.range, 1e-4f));
                    t = 1 - t * t;
                    strength = l.intensity * t * t;
                }
                if (!seen.Lit(l)) continue;
                found[count++] = {strength, i};
            }
        }
        if (count > perObject) {
            std::partial_sort(found, found + perObject, found + count,
                              [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
            count = perObject;
        }
        d.lightCount = count;
        for (int k = 0; k < count; ++k) d.lightIndex[k] = static_cast<uint8_t>(found[k].second);
    }
}

// FNV-1a over raw bytes: the cache keys of the shadow views.
uint64_t Hash(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
constexpr uint64_t kHashSeed = 14695981039346656037ull;

// A light chosen to cast shadows this frame, with the casters it reaches.
struct ShadowLight {
    Light* light = nullptr;
    size_t item = 0;  // in FrameData::lights
    // Point lamps and spots: the sphere of their range; the moon: its box around the camera.
    Matrix4x4 boxView;  // the moon's view (rotation only) and half its box
    float boxHalf = 0;
    // Everything in its reach; each view keeps those inside it.
    struct Caster {
        ShadowCaster caster;
        Vector3 center;
        float radius;
        uint64_t key;  // its mesh and pose
    };
    std::vector<Caster> casters;
};

// This frame's shadowing lights (the first shadowCount_; the vector keeps its casters' storage).
thread_local std::vector<ShadowLight> shadowLights_;
thread_local size_t shadowCount_ = 0;

// The moon's shadow box is this many metres across, and follows the camera in steps
// of whole texels so that the map does not crawl (nor need drawing again) as one walks.
constexpr float kMoonShadowBox = 40.0f;
constexpr float kShadowNear = 0.05f;

// Whether the casters of a shadowing light include this mesh: it must reach the
// light's volume and not hold the light itself (a lamp's cord or shade would darken
// the whole room).
bool ReachesShadow(const ShadowLight& s, const LightItem& l, const Vector3& center, float radius, Transform* t,
                   const Mesh& mesh) {
    if (l.type == 1) {
        const Vector3 v = s.boxView.MultiplyPoint3x4(center);
        return std::abs(v.x) < s.boxHalf + radius && std::abs(v.y) < s.boxHalf + radius;
    }
    const float dist2 = (center - l.position).sqrMagnitude();
    const float reach = l.range + radius;
    if (dist2 >= reach * reach) return false;
    if (l.type == 0 && Vector3::Dot(center - l.position, l.direction) < -radius) return false;
    if (dist2 < radius * radius) {
        Bounds b = mesh.bounds;
        const Vector3 local = t->InverseTransformPoint(l.position);
        b.Expand(0.1f);
        if (b.Contains(local)) return false;
    }
    return true;
}

// The lights that cast shadows: the strongest near the camera (the frame's order),
// as many as the level's budget of lights and depth views allows.
void ChooseShadowLights(FrameData& f, const QualityLevel& q, const std::vector<Light*>& lightOf, const Vector3& camPos) {
    if (q.shadowMapSize <= 0 || q.shadowLights <= 0) return;
    int views = 0;
    for (size_t i = 0; i < f.lights.size() && static_cast<int>(shadowCount_) < q.shadowLights; ++i) {
        LightItem& l = f.lights[i];
        if (!lightOf[i]->shadows) continue;
        const int need = l.type == 2 ? 6 : 1;
        if (views + need > q.shadowViews) continue;
        // A lamp far from the camera lights little of what is seen up close.
        if (l.type != 1 && (l.position - camPos).magnitude() > l.range * 1.5f) continue;
        views += need;
        if (shadowLights_.size() <= shadowCount_) shadowLights_.emplace_back();
        ShadowLight& s = shadowLights_[shadowCount_++];
        s.light = lightOf[i];
        s.item = i;
        s.casters.clear();
        if (l.type == 1) {
            // Turned like the moon, centred on the camera snapped to whole texels.
            const Vector3 up = std::abs(l.direction.y) > 0.95f ? Vector3::forward() : Vector3::up();
            const Matrix4x4 turn = Matrix4x4::LookAtView(Vector3::zero(), l.direction, up);
            const float texel = kMoonShadowBox / static_cast<float>(q.shadowMapSize);
            Vector3 c = turn.MultiplyPoint3x4(camPos);
            c.x = std::round(c.x / texel) * texel;
            c.y = std::round(c.y / texel) * texel;
            const Vector3 centre = turn.inverse().MultiplyPoint3x4(c);
            s.boxHalf = kMoonShadowBox * 0.5f;
            s.boxView = Matrix4x4::LookAtView(centre, centre + l.direction, up);
        }
    }
    // In a steady order (not the frame's), so the same lights keep the same layers of
    // the shadow maps and the device can keep what it drew.
    std::sort(shadowLights_.begin(), shadowLights_.begin() + static_cast<std::ptrdiff_t>(shadowCount_),
              [](const ShadowLight& a, const ShadowLight& b) { return a.light->GetInstanceID() < b.light->GetInstanceID(); });
    f.shadowMapSize = shadowCount_ > 0 ? q.shadowMapSize : 0;
}

// The view of one face of a lamp's cube map. The shader picks the face by the major
// axis of the way from the lamp and reads its texel at (right, up) / that axis.
Matrix4x4 CubeFaceView(int face, const Vector3& at) {
    static const Vector3 kForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static const Vector3 kRight[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
    static const Vector3 kUp[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    const Vector3 rows[3] = {kRight[face], kUp[face], -kForward[face]};
    Matrix4x4 v = Matrix4x4::identity();
    for (int r = 0; r < 3; ++r) {
        v(r, 0) = rows[r].x;
        v(r, 1) = rows[r].y;
        v(r, 2) = rows[r].z;
        v(r, 3) = -Vector3::Dot(rows[r], at);
    }
    return v;
}

// Every view of each shadowing light (six cube faces for a point lamp), the casters
// inside each and the keys that tell the device whether a layer must be drawn again:
// something moving in one face of a lamp's cube redraws that face alone.
void BuildShadowViews(FrameData& f) {
    if (shadowCount_ == 0) return;
    const float size = static_cast<float>(std::max(1, f.shadowMapSize));
    for (size_t k = 0; k < shadowCount_; ++k) {
        ShadowLight& s = shadowLights_[k];
        LightItem& l = f.lights[s.item];
        l.shadowView = static_cast<int>(f.shadowViews.size());
        auto add = [&](const Matrix4x4& viewProj) {
            ShadowView v;
            v.viewProj = viewProj;
            v.firstCaster = static_cast<uint32_t>(f.shadowCasters.size());
            Frustum inside;
            inside.From(viewProj);
            uint64_t key = Hash(kHashSeed, viewProj.m, sizeof viewProj.m);
            key = Hash(key, &f.shadowMapSize, sizeof f.shadowMapSize);
            for (const ShadowLight::Caster& c : s.casters)
                if (inside.Sphere(c.center, c.radius)) {
                    f.shadowCasters.push_back(c.caster);
                    key = Hash(key, &c.key, sizeof c.key);
                }
            v.casterCount = static_cast<uint32_t>(f.shadowCasters.size()) - v.firstCaster;
            v.key = key;
            f.shadowViews.push_back(v);
        };
        const float range = Mathf::Max(l.range, kShadowNear * 4);
        if (l.type == 2) {
            // Faces in the order and with the axes the shader works out for itself (no
            // matrix to fetch per pixel): +x, -x, +y, -y, +z, -z.
            const Matrix4x4 proj = Matrix4x4::Perspective(90.0f, 1.0f, kShadowNear, range);
            for (int face = 0; face < 6; ++face) add(proj * CubeFaceView(face, l.position));
            l.shadowBias = 1.5f * 2.0f / size;  // a texel at one metre is 2 / size wide at 90 degrees
            l.shadowNear = kShadowNear;
            l.shadowFar = range;
        } else if (l.type == 0) {
            const float fov = Mathf::Min(170.0f, Mathf::Acos(l.spotCos) * 2.0f * Mathf::Rad2Deg + 8.0f);
            const Vector3 up = std::abs(l.direction.y) > 0.95f ? Vector3::forward() : Vector3::up();
            add(Matrix4x4::Perspective(fov, 1.0f, kShadowNear, range) *
                Matrix4x4::LookAtView(l.position, l.position + l.direction, up));
            l.shadowBias = 1.5f * 2.0f * std::tan(fov * 0.5f * Mathf::Deg2Rad) / size;
        } else {
            // The moon: a box around the camera, deep enough for the whole scene behind it.
            const float h = s.boxHalf, depth = 80.0f;
            const Matrix4x4 back = Matrix4x4::Translate(Vector3(0, 0, -depth * 0.5f)) * s.boxView;
            add(Matrix4x4::Ortho(-h, h, -h, h, 0.0f, depth) * back);
            l.shadowBias = 1.5f * kMoonShadowBox / size;
        }
    }
}

void AddQuad(std::vector<BlendVertex>& out, const Vector3 (&p)[4], const Vector2 (&uv)[4], const Color (&c)[4]) {
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx) out.push_back({p[i], uv[i], c[i]});
}
}  // namespace

RenderSystem::RenderSystem() { device_ = CreateNullDevice(); }
RenderSystem::~RenderSystem() {
    if (g_render == this) g_render = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_render; }

void RenderSystem::OnStart(Runtime&) {
    g_render = this;
    QualitySettings::Reload();
    ChooseDevice();
}

namespace {
bool IsSoftwareRenderer(const std::string& name) {
    for (const char* s : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}
}  // namespace

void RenderSystem::ChooseDevice() {
    drawing_ = false;
    softwareGL_ = false;
    if (Window::Current()) {
        std::string why;
        if (auto gl = CreateGLDevice(&why)) {
            device_ = std::move(gl);
            drawing_ = true;
            softwareGL_ = IsSoftwareRenderer(Window::Current()->glRenderer());
            frameScale_.Reset(QualitySettings::current().renderScale);
            // Headless runs never draw the UI, so they never build its fonts.
            if (!ui_) ui_ = std::make_unique<UIRenderer>();
            return;
        }
        Debug::LogError("renderer: " + why + "; drawing nothing");
    }
    device_ = CreateNullDevice();
}

void RenderSystem::OnStop() {
    // GL objects go while the context is still there.
    device_ = CreateNullDevice();
    drawing_ = false;
    if (g_render == this) g_render = nullptr;
}

void RenderSystem::OnRender() {
    if (!drawing_) return;
    BuildFrame(frame_);
    BuildUI(frame_);
    device_->Render(frame_);
}

bool RenderSystem::dynamicScaleActive() const {
    return drawing_ && softwareGL_ && PlayerPrefs::GetInt(FrameScaleController::kPrefsKey, 1) != 0;
}

float RenderSystem::currentRenderScale() const {
    const QualityLevel& q = QualitySettings::current();
    return dynamicScaleActive() ? std::clamp(frameScale_.scale(), q.minRenderScale, q.renderScale) : q.renderScale;
}

void RenderSystem::ReportFrameTime(double workSeconds) {
    const QualityLevel& q = QualitySettings::current();
    if (!dynamicScaleActive()) {
        frameScale_.Reset(q.renderScale);  // switched back on, it starts from the level's own scale
        return;
    }
    const int target = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    frameScale_.Update(workSeconds, 1.0 / target, q.minRenderScale, q.renderScale);
}

void RenderSystem::BuildUI(FrameData& f) {
    f.ui = nullptr;
    f.uiAtlas = nullptr;
    if (!uiVisible || !ui_) return;
    f.ui = ui_->Build(f.width, f.height, Time::unscaledDeltaTime);
    f.uiAtlas = f.ui ? UIRenderer::Atlas() : nullptr;
}

void RenderSystem::BuildFrame(FrameData& f) {
    const QualityLevel& q = QualitySettings::current();
    f.width = std::max(1, Screen::width);
    f.height = std::max(1, Screen::height);
    f.renderScale = currentRenderScale();
    f.time = Time::unscaledTime;
    f.opaque.clear();
    f.lights.clear();
    f.shadowMapSize = 0;
    f.shadowViews.clear();
    f.shadowCasters.clear();
    shadowCount_ = 0;
    f.blended.clear();
    f.additive.clear();
    Camera* cam = Camera::main();
    f.hasCamera = cam != nullptr;
    f.clearColor = cam ? cam->backgroundColor : Color::black();
    f.post = false;
    if (!cam) return;

    Transform* ct = cam->transform();
    const Vector3 camPos = ct->position();
    const Quaternion camRot = ct->rotation();
    f.cameraPosition = camPos;
    f.view = cam->worldToCameraMatrix();
    f.projection = cam->projectionMatrix(static_cast<float>(f.width) / static_cast<float>(f.height));
    Frustum frustum;
    frustum.From(f.projection * f.view);

    RenderSettings* rs = RenderSettings::Active();
    f.ambient = rs ? rs->ambientLight : Color(0.05f, 0.05f, 0.06f, 1);
    f.fog = rs && rs->fog && q.fog;
    if (rs) {
        f.fogMode = static_cast<int>(rs->fogMode);
        f.fogColor = rs->fogColor;
        f.fogDensity = rs->fogDensity;
        f.fogStart = rs->fogStartDistance;
        f.fogEnd = rs->fogEndDistance;
    }

    static thread_local std::vector<Light*> lightOf;
    static thread_local std::vector<size_t> lightOrder;
    lightOf.clear();
    // Lights: directional ones first, then those that light the most of what we see.
    for (Light* l : EnabledList<Light>::Items()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        Transform* t = l->transform();
        LightItem li;
        li.type = static_cast<int>(l->type);
        li.position = t->position();
        li.direction = t->forward();
        li.color = l->color;
        li.intensity = l->intensity;
        li.range = l->range;
        li.spotCos = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        if (l->type != LightType::Directional && !frustum.Sphere(li.position, l->range)) continue;
        f.lights.push_back(li);
        lightOf.push_back(l);
    }
    auto score = [&](const LightItem& l) {
        if (l.type == 1) return 1e9f;
        float d = (l.position - camPos).magnitude();
        return l.intensity * l.range / (1.0f + d);
    };
    lightOrder.resize(f.lights.size());
    for (size_t i = 0; i < lightOrder.size(); ++i) lightOrder[i] = i;
    std::stable_sort(lightOrder.begin(), lightOrder.end(), [&](size_t a, size_t b) { return score(f.lights[a]) > score(f.lights[b]); });
    const int frameLights = q.pixelLightCount > 0 ? kMaxFrameLights : 0;
    if (static_cast<int>(lightOrder.size()) > frameLights) lightOrder.resize(static_cast<size_t>(frameLights));
    {
        std::vector<LightItem> sorted;
        sorted.reserve(lightOrder.size());
        for (size_t i : lightOrder) sorted.push_back(f.lights[i]);
        std::vector<Light*> sortedOf;
        for (size_t i : lightOrder) sortedOf.push_back(lightOf[i]);
        f.lights.swap(sorted);
        lightOf.swap(sortedOf);
    }
    ChooseShadowLights(f, q, lightOf, camPos);

    // Outlined renderers: everything under an enabled outline.
    static thread_local std::unordered_set<const MeshRenderer*> outlined;
    static thread_local std::vector<std::pair<const MeshRenderer*, const Outline*>> outlineOf;
    outlined.clear();
    outlineOf.clear();
    if (q.outlines)
        for (Outline* o : FindObjectsOfType<Outline>())
            if (o->isActiveAndEnabled() && o->Shows())
                for (MeshRenderer* r : o->gameObject()->GetComponentsInChildren<MeshRenderer>(false))
                    if (outlined.insert(r).second) outlineOf.push_back({r, o});

    // Round bodies smaller than this on screen (radius in pixels of the level's picture)
    // take their coarse mesh: its facets stay within about a pixel of the true outline.
    // The level's own scale, not the dynamic one, so that nothing flips back and forth
    // (and no shadow map is drawn again) as the frame time moves the scale.
    const float pixelsPerRadian = static_cast<float>(f.height) * q.renderScale * 0.5f /
                                  std::tan(Mathf::Clamp(cam->fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    constexpr float kCoarseBelowPixels = 32.0f;
    for (MeshRenderer* r : EnabledList<MeshRenderer>::Items()) {
        if (!r->isActiveAndEnabled()) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh) continue;
        Transform* t = r->transform();
        DrawItem d;
        d.model = ModelOf(t);
        Vector3 s = t->lossyScale();
        float scale = Mathf::Max(Mathf::Abs(s.x), Mathf::Max(Mathf::Abs(s.y), Mathf::Abs(s.z)));
        Vector3 center = d.model.MultiplyPoint3x4(mesh->bounds.center);
        const float radius = mesh->bounds.extents.magnitude() * scale;
        if (mesh->coarse && radius * pixelsPerRadian < kCoarseBelowPixels * (center - camPos).magnitude()) mesh = mesh->coarse;
        d.mesh = mesh;
        if (shadowCount_ > 0 && r->castShadows && !r->placeholder()) {
            const Material& m = r->drawnMaterial();
            const Color e = m.emissionColor();
            if (!m.unlit && e.r + e.g + e.b <= 0.0f)
                for (size_t k = 0; k < shadowCount_; ++k)
                    if (ShadowLight& sl = shadowLights_[k]; ReachesShadow(sl, f.lights[sl.item], center, radius, t, *mesh))
                        sl.casters.push_back({{mesh, d.model}, center, radius,
                                              Hash(Hash(kHashSeed, &mesh->id, sizeof mesh->id), d.model.m, sizeof d.model.m)});
        }
        if (!frustum.Sphere(center, radius)) continue;
        d.center = center;
        d.radius = radius;
        const Material& m = r->drawnMaterial();
        if (r->placeholder()) {
            d.color = Color::magenta();
            d.unlit = true;
        } else {
            d.color = m.mainColor();
            d.emission = m.emissionColor();
            d.unlit = m.unlit;
            if (const TextureSlot* tex = m.mainTexture()) {
                d.texture = tex->texture().get();
                d.tiling = tex->tiling;
                d.offset = tex->offset;
            }
        }
        if (!outlined.empty() && outlined.count(r)) {
            for (auto& [rr, o] : outlineOf)
                if (rr == r) {
                    d.outlined = true;
                    d.outlineColor = o->outlineColor;
                    d.outlineWidth = o->outlineWidth;
                    break;
                }
        }
        f.opaque.push_back(d);
    }

    BuildShadowViews(f);
    AssignLights(f, q.pixelLightCount);

    // Lines: a band per segment, turned to face the camera.
    for (LineRenderer* lr : EnabledList<LineRenderer>::Items()) {
        if (!lr->isActiveAndEnabled() || lr->positions.size() < 2) continue;
        Transform* t = lr->transform();
        const Color tint = lr->drawnMaterial().mainColor();
        const size_t n = lr->positions.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            Vector3 a = lr->positions[i], b = lr->positions[i + 1];
            if (!lr->useWorldSpace) {
                a = t->TransformPoint(a);
                b = t->TransformPoint(b);
            }
            float ta = static_cast<float>(i) / static_cast<float>(n - 1);
            float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            Vector3 side = Vector3::Cross(b - a, camPos - (a + b) * 0.5f);
            if (side.sqrMagnitude() < 1e-12f) continue;
            side = side.normalized();
            float wa = Mathf::Lerp(lr->startWidth, lr->endWidth, ta) * 0.5f;
            float wb = Mathf::Lerp(lr->startWidth, lr->endWidth, tb) * 0.5f;
            Color ca = Color::Lerp(lr->startColor, lr->endColor, ta) * tint;
            Color cb = Color::Lerp(lr->startColor, lr->endColor, tb) * tint;
            const Vector3 p[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
            const Vector2 uv[4] = {{0, -1}, {0, 1}, {0, 1}, {0, -1}};
            const Color c[4] = {ca, ca, cb, cb};
            AddQuad(lr->drawnMaterial().emission ? f.additive : f.blended, p, uv, c);
        }
    }

    // Particles: soft quads facing the camera; low quality draws a share of them.
    const Vector3 right = camRot * Vector3::right(), up = camRot * Vector3::up();
    const int stride = q.particleFraction <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(1.0f / q.particleFraction)));
    if (stride > 0)
        for (ParticleSystem* ps : EnabledList<ParticleSystem>::Items()) {
            if (!ps->isActiveAndEnabled()) continue;
            auto& out = ps->additive ? f.additive : f.blended;
            const auto& parts = ps->particles();
            for (size_t i = 0; i < parts.size(); i += static_cast<size_t>(stride)) {
                const auto& p = parts[i];
                if (!frustum.Sphere(p.position, p.size)) continue;
                Color c = Color::Lerp(ps->startColor, ps->endColor, p.age / p.lifetime);
                float h = p.size * 0.5f;
                const Vector3 q4[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                                       p.position + right * h + up * h, p.position - right * h + up * h};
                const Vector2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                const Color cc[4] = {c, c, c, c};
                AddQuad(out, q4, uv, cc);
            }
        }

    f.effects = PostProcessVolume::Evaluate(camPos);
    f.post = q.postProcessing && f.effects.any();
    f.brightness = brightness;
}

bool RenderSystem::Screenshot(const std::string& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (std::string why = ScreenshotPathProblem(file); !why.empty()) return fail(why);
    if (!drawing_) return fail("no picture: this run has no window (headless)");
    BuildFrame(frame_);
    BuildUI(frame_);
    device_->Render(frame_);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!device_->ReadPixels(w, h, rgba)) return fail("cannot read the back buffer");
    if (!stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) return fail("cannot write " + file);
    return true;
}

std::string RenderSystem::ScreenshotPathProblem(const std::string& file) {
    namespace fs = std::filesystem;
    if (file.empty()) return "no file name";
    std::error_code ec;
    // Resolved through links, so no alias reaches the protected folders.
    const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return "cannot resolve " + file + ": " + ec.message();
    auto inside = [&](const std::string& dir) {
        std::error_code e;
        const fs::path root = fs::weakly_canonical(dir, e);
        if (e) return false;
        auto r = root.begin(), t = target.begin();
        for (; r != root.end(); ++r, ++t)
            if (t == target.end() || *r != *t) return false;
        return true;
    };
    if (inside(Paths::ConfigPath())) return "will not write a picture inside the settings folder: " + file;
    if (inside(Paths::PersistentDataPath()))
        return "will not write a picture inside the data folder: " + file;
    const fs::path parent = target.parent_path();
    if (!fs::is_directory(parent, ec)) return "no folder " + parent.string() + " for " + file;
    if (fs::exists(target, ec)) {
        if (!fs::is_regular_file(target, ec)) return file + " exists and is not a file";
        char sig[8] = {};
        std::FILE* f = std::fopen(target.c_str(), "rb");
        const size_t n = f ? std::fread(sig, 1, sizeof sig, f) : 0;
        if (f) std::fclose(f);
        static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (n != sizeof sig || std::memcmp(sig, kPng, sizeof sig) != 0)
            return "will not replace " + file + ": it is not a PNG";
    }
    return {};
}

namespace {
const bool kScreenshotCommand = (Console::Register("screenshot",
                                                   [](Console&, const std::vector<std::string>& args) -> Value {
                                                       if (args.size() != 1) throw ConsoleError("usage: screenshot FILE");
                                                       auto* rs = RenderSystem::Current();
                                                       std::string why;
                                                       if (!rs) throw ConsoleError("no renderer");
                                                       if (!rs->Screenshot(args[0], &why)) throw ConsoleError(why);
                                                       Value v = Value::MakeObject();
                                                       v.Set("file", args[0]);
                                                       return v;
                                                   }),
                                 true);
}  // namespace

}  // namespace engine
