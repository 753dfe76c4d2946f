// The OpenGL 3.3 core device: instanced forward shading into a float target, blended
// lines and particles, a stencil rim for outlines, then one screen pass for the post
// effects and the gamma.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Vertex stage shared by the lit builds, the depth-only pass and the outline rim. Locations 0, 1
// and 9 come from the mesh, 2 to 8 and 10 once per instance, so they must match Upload and
// BindInstances. On the normal: with scale (2, 1, 1) one along (1, 1, 0) becomes (0.25 * 2, 1, 0)
// = (0.5, 1, 0), leaning away from the stretched axis as the surface does.
const char* kLitVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iExtra;
layout(location = 8) in uvec4 iLights;  // count, then light indices four bits each
layout(location = 9) in vec2 aUV;
layout(location = 10) in vec4 iUV;      // tiling, offset
uniform mat4 uViewProj;
uniform int uOutline;
// The depth-only pass must land on exactly the depths the shading pass tests against.
invariant gl_Position;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec4 vExtra;
flat out uvec4 vLights;
out vec2 vUV;
void main() {
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    mat3 m3 = mat3(M);
    // Inverse-transpose of rotation*scale without an inverse: divide by the squared scales.
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
    vec3 n = normalize(m3 * (aNormal / max(s2, vec3(1e-8))));
    vec4 w = M * vec4(aPos, 1.0);
    if (uOutline != 0) w.xyz += n * iExtra.w;
    vWorld = w.xyz;
    vNormal = n;
    vLights = iLights;
    // Colours arrive already linear (converted once per instance on the CPU: software
    // GL runs the vertex shader on one thread, and pow per vertex adds up).
    vColor = iColor;
    vExtra = iExtra;
    // Pictures are stored top row first; texture coordinates start at the bottom.
    vec2 uv = aUV * iUV.xy + iUV.zw;
    vUV = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uViewProj * w;
}
)";

// Shared head of the lit and blend fragment shaders. It has no #version line, as GLSL wants that
// first: the callers put it and FOG_MODE in front. f is the share of the surface colour that
// survives: with linear fog from 10 to 50, a point 20 away keeps (50 - 20) / 40 = 0.75 of it.
const char* kCommonFS = R"(
uniform vec3 uCamPos;
uniform vec4 uFog;       // mode, density, start, end
uniform vec3 uFogColor;  // linear
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
// FOG_MODE is defined in front (0 none, 1 linear, 2 exp, 3 exp2): software GL would
// pay for every mode on every pixel if it were a uniform.
vec3 ApplyFog(vec3 c, vec3 world) {
#if FOG_MODE == 0
    return c;
#else
    float d = length(uCamPos - world);
#if FOG_MODE == 1
    float f = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFog.y * d);
#else
    float f = exp(-(uFog.y * d) * (uFog.y * d));
#endif
    return mix(uFogColor, c, f);
#endif
}
)";

// Adds up ambient, the slot lights with their shadows, the lights listed in vLights, emission and
// fog. Falloff is (1 - (d / range)^2)^2, so half way out a lamp gives 0.75 * 0.75 = 0.5625 and at
// its range nothing. Unlit items skip the lights but still take emission and fog. With uOutline
// set the shader returns before that, because vExtra.w is then the rim width and not the unlit
// flag.
const char* kLitFS = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vExtra;  // emission rgb, unlit flag (or rim width)
flat in uvec4 vLights;
in vec2 vUV;
uniform int uOutline;
uniform vec3 uAmbient;
#if TEXTURED
uniform sampler2D uMainTex;
#endif
// One formula for every type, no branches: a directional light is (-direction, 0) and
// has no falloff; only spots have a cone (others get an edge no direction reaches).
uniform vec4 uLightPos[16];    // position and 1, or minus the direction and 0
uniform vec4 uLightDir[16];    // direction, cosine of the half cone
uniform vec4 uLightColor[16];  // colour * intensity (linear), 1 / range (0: no falloff)
// What one light gives the surface, from its position, cone and colour values (listed
// or in a shadow slot); dist is how far the light is.
vec3 LightTerm(vec4 P, vec4 D, vec4 C, vec3 N, vec3 V, vec3 base, out float dist) {
    vec3 d = P.xyz - vWorld * P.w;
    dist = length(d);
    vec3 L = d / max(dist, 1e-4);
    float q = clamp(dist * C.w, 0.0, 1.0);
    q = 1.0 - q * q;
    float att = q * q;
    float edge = D.w;
    att *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-L, D.xyz));
    float diff = max(dot(N, L), 0.0);
    // x^32 by squaring: far cheaper than pow on software GL.
    float s = max(dot(N, normalize(L + V)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    float spec = s * 0.12;
    return (base * diff + vec3(spec * diff)) * C.rgb * att;
}
#if SHADOWS
// The shadowing lights have slots of their own: their values are read at fixed places,
// which software GL does once, not per pixel as for the list. SHADOWS is the mask of
// the slots whose light reaches the meshes drawn with this build: software GL runs
// both sides of a branch, so a mesh pays only for the shadows that fall on it.
uniform vec4 uShadowPos[2];    // like uLightPos
uniform vec4 uShadowDir[2];    // like uLightDir
uniform vec4 uShadowColor[2];  // like uLightColor
// First layer, 1 for a lamp's cube, and how far to push the looked-up point off its
// surface (per metre from the light, and in metres).
uniform vec4 uShadowInfo[2];
uniform vec2 uShadowDepth[2];  // a cube's depth: a - b / distance along the face's axis
uniform mat4 uShadowVP[2];     // a spot's or the moon's view
uniform sampler2DArrayShadow uShadowMap;
// 0 in shadow, 1 lit, softened by the filtered compare. SHADOW_CUBE is the mask of the
// slots holding a lamp's cube (the others a spot's or the moon's view), so each pixel
// works out only its own kind.
float Shadow(int s, vec3 N, float dist) {
    vec4 info = uShadowInfo[s];
    vec3 p = vWorld + N * (info.z * dist + info.w);
    vec3 q;
    float layer = info.x;
    if (((SHADOW_CUBE >> s) & 1) != 0) {
        // A cube face picked by the major axis (+x, -x, +y, -y, +z, -z), its texel at
        // (right, up) / that axis.
        vec3 d = p - uShadowPos[s].xyz;
        vec3 a = abs(d);
        bool xm = a.x >= a.y && a.x >= a.z;
        bool ym = !xm && a.y >= a.z;
        float ma = max(xm ? a.x : (ym ? a.y : a.z), 1e-4);
        float sg = (xm ? d.x : (ym ? d.y : d.z)) >= 0.0 ? 1.0 : -1.0;
        vec2 uv = xm ? vec2(-sg * d.z, d.y) : (ym ? vec2(d.x, -sg * d.z) : vec2(sg * d.x, d.y));
        layer += (xm ? 0.0 : (ym ? 2.0 : 4.0)) + (sg > 0.0 ? 0.0 : 1.0);
        q = vec3(uv / ma, uShadowDepth[s].x - uShadowDepth[s].y / ma) * 0.5 + 0.5;
    } else {
        vec4 c = uShadowVP[s] * vec4(p, 1.0);
        q = c.xyz / c.w * 0.5 + 0.5;
    }
    return texture(uShadowMap, vec4(q.xy, layer, q.z));
}
vec3 ShadowLight(int s, vec3 N, vec3 V, vec3 base) {
    float dist;
    vec3 c = LightTerm(uShadowPos[s], uShadowDir[s], uShadowColor[s], N, V, base, dist);
    return c * Shadow(s, N, dist);
}
#endif
out vec4 oColor;
vec3 LightFrom(int i, vec3 N, vec3 V, vec3 base) {
    float dist;
    return LightTerm(uLightPos[i], uLightDir[i], uLightColor[i], N, V, base, dist);
}
void main() {
    vec3 base = vColor.rgb;
#if TEXTURED
    // The main texture tints the colour; its sRGB texels made linear by a cheap fit of the curve.
    vec3 t = texture(uMainTex, vUV).rgb;
    base *= t * (t * (t * 0.305306011 + 0.682171111) + 0.012522878);
#endif
    if (uOutline != 0) { oColor = vec4(vColor.rgb, 1.0); return; }
    vec3 col;
    if (vExtra.w > 0.5) {
        col = base;
    } else {
        vec3 N = normalize(vNormal);
        vec3 V = normalize(uCamPos - vWorld);
        if (dot(N, V) < 0.0) N = -N;  // two-sided: walls and quads seen from behind
        col = base * uAmbient;
        // The shadowing lights that reach this mesh, then the others that do (listed on the CPU).
#if (SHADOWS & 1) != 0
        col += ShadowLight(0, N, V, base);
#endif
#if (SHADOWS & 2) != 0
        col += ShadowLight(1, N, V, base);
#endif
        int count = int(vLights.x & 255u);
        for (int k = 0; k < count; ++k) {
            uint word = k < 8 ? vLights.y : vLights.z;
            int i = int((word >> uint((k & 7) * 4)) & 15u);
            col += LightFrom(i, N, V, base);
        }
    }
    col += vExtra.rgb;
    oColor = vec4(ApplyFog(col, vWorld), 1.0);
}
)";

// Depth only: fills the depth buffer so that the lit pass shades each pixel once.
const char* kDepthFS = R"(#version 330 core
void main() {}
)";

// Blended vertices arrive in world space, so there is no model matrix. Colours are made linear
// here, per vertex, unlike the lit instances, which are converted on the CPU; alpha stays as it
// is.
const char* kBlendVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUV = aUV;
    vColor = vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(2.2)), aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Opacity falls with the squared length of the uv: full at (0, 0), 0.75 at length 0.5 and gone
// from 1 outwards. A quad whose uv runs from -1 to 1 thus shows as a soft round dot, and a
// triangle with its uv fixed at (0, 0) keeps its full alpha.
const char* kBlendFS = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
out vec4 oColor;
void main() {
    float soft = clamp(1.0 - dot(vUV, vUV), 0.0, 1.0);
    oColor = vec4(ApplyFog(vColor.rgb, vWorld), vColor.a * soft);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), thus corners (-1,
// -1), (3, -1) and (-1, 3). The part on screen has vUV from 0 to 1.
const char* kPostVS = R"(#version 330 core
out vec2 vUV;
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Software GL runs both sides of every branch, so each switched-on effect is its own
// build of this shader (the FEATURE macros are defined in front of it).
const char* kPostFS = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform float uGrain;
uniform float uChroma;
uniform float uVignette;
uniform float uVigSmooth;
uniform vec3 uVigColor;
uniform float uTime;
uniform vec2 uResolution;
uniform float uBrightness;
out vec4 oColor;
vec3 Centre() {
#if SAME_SIZE
    // At texel centres the filter returns the texel itself: fetch it unfiltered.
    return texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
#else
    return texture(uScene, vUV).rgb;
#endif
}
float Hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}
void main() {
    vec3 c;
#if CHROMA
    vec2 off = (vUV - 0.5) * uChroma * 0.02;
    c = vec3(texture(uScene, vUV - off).r, Centre().g, texture(uScene, vUV + off).b);
#else
    c = Centre();
#endif
#if VIGNETTE
    vec2 d = (vUV - 0.5) * vec2(uResolution.x / uResolution.y, 1.0);
    float r = length(d) * 1.2;
    float v = smoothstep(1.0 - uVignette, 1.0 - uVignette + max(uVigSmooth, 0.01), r);
    c = mix(c, uVigColor, v * uVignette * 1.5 > 1.0 ? 1.0 : v * uVignette * 1.5);
#endif
    c = pow(max(c, vec3(0.0)), vec3(1.0 / 2.2));
#if GRAIN
    float n = Hash(floor(gl_FragCoord.xy) + fract(uTime * 7.31) * 613.0) - 0.5;
    // Grain shows most in the mid-tones, as on film.
    float lum = dot(c, vec3(0.299, 0.587, 0.114));
    c += n * uGrain * 0.35 * (1.0 - abs(lum * 2.0 - 1.0) * 0.5);
#endif
    oColor = vec4(clamp(c + uBrightness, 0.0, 1.0), 1.0);
}
)";

// Widget positions count from the top left, so y is flipped: on a 1280 x 720 screen (0, 0) lands
// at (-1, 1) and (640, 360) at (0, 0). Colours pass through unconverted because the UI is drawn
// after the gamma step.
const char* kUiVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The font atlas is coverage only (solid shapes use its white texel); images are colour.
const char* kUiFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uFont;
uniform int uImage;
out vec4 oColor;
void main() {
    vec4 t = texture(uFont, vUV);
    oColor = uImage != 0 ? vColor * t : vec4(vColor.rgb, vColor.a * t.r);
}
)";

// Returns 0 on failure with the driver's log in error, cut to 2047 characters; the failed shader
// object is freed here. On success the caller owns the shader. GL copies the source, so src need
// not outlive the call.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds both stages and hands back a program the caller owns, or 0 with the reason in error. A
// failure at any step frees what was made before it.
GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // While attached, the shaders are just flagged for deletion; GL frees them together with the
    // program, so their names need no keeping.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One build of the post shader. A location is -1 when the build has its effect compiled out; GL
// ignores uploads to -1, so Present sets the whole list without asking which effects are in.
struct PostProgram {
    GLuint program = 0;
    GLint scene = -1, grain = -1, chroma = -1, vignette = -1, vigSmooth = -1, vigColor = -1, time = -1, resolution = -1;
    GLint brightness = -1;
};

// The GL names of one mesh, freed in the device's destructor. count is the number of indices, not
// of triangles. Copying the struct copies names, not buffers.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

// A texture's GL name with the size, mipmap setting and version it was uploaded with. TextureOf
// compares these with the source to choose between reuse, an update in place and new storage.
struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
    int w = 0, h = 0;
    bool mipmaps = false, repeat = false;
    int unused = 0;  // frames since last drawn
};

// Sent to GL byte for byte: 32 values of four bytes, 128 bytes in all. The offsets in
// BindInstances count in these values (color at 16, extra at 20, lights at 24, uv at 28), so a
// field added or moved here must be moved there too. extra holds emission and the unlit flag for
// shading, but the rim width in the outline copies.
struct Instance {
    float m[16];
    float color[4];
    float extra[4];
    uint32_t lights[4];
    float uv[4];  // tiling, offset
};

// One build of the lit shader and where its uniforms live.
struct LitProgram {
    GLuint program = 0;
    // The shadow locations stay -1 in builds without shadows; SetLitValues tells the two kinds
    // apart by shadowMap.
    GLint viewProj = -1, outline = -1, cam = -1, fog = -1, fogColor = -1, ambient = -1, pos = -1, dir = -1,
          color = -1, mainTex = -1, shadowPos = -1, shadowDir = -1, shadowColor = -1, shadowInfo = -1, shadowDepth = -1,
          shadowVP = -1, shadowMap = -1;
};

// The shaders spell these sizes out as plain 16 and 2, and the packed light list has room for 2 *
// 8 indices of four bits. Raising a limit therefore means changing the shader arrays and
// PackLights as well.
constexpr int kMaxLights = kMaxFrameLights;
constexpr int kMaxShadowViews = kMaxFrameShadowViews;
constexpr int kMaxShadowLights = kMaxFrameShadowLights;
// Above this many opaque triangles the frame skips the depth-only pass (see DrawOpaque).
constexpr size_t kDepthPrepassTriangles = 20000;

// Undoes the display gamma so that light adds up in linear values; 0.5 becomes about 0.218. The
// post pass applies the inverse power, 1 / 2.2. Negative channels are raised to 0 first, since pow
// of a negative base with a fractional exponent is NaN.
Color Linear(Color c) {
    return {std::pow(Mathf::Max(0.0f, c.r), 2.2f), std::pow(Mathf::Max(0.0f, c.g), 2.2f),
            std::pow(Mathf::Max(0.0f, c.b), 2.2f), c.a};
}

// Owns the GL objects and draws a frame in a fixed order: shadow maps, opaque items into the float
// target, blended triangles over them, the post pass into the back buffer, then the UI. Its calls
// need the context current that Init ran in, the destructor included. Some GL state is mirrored in
// members (current_ for the program, culling_ for face culling) to skip repeated calls, so code
// that changes such state must keep the mirror true.
class GLDevice : public RenderDevice {
public:
    // Links fifteen programs: two lit and one blend build for each of four fog modes, then
    // depth-only, plain post and UI. Shadowed lit builds and post variants with effects wait for
    // their first use. It may stop part way: names not made yet are 0, which the destructor copes
    // with.
    bool Init(std::string& error) {
        // glGetString gives null when no context is current, so this is asked before the first
        // call that creates something.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version) {
            error = "no current OpenGL context";
            return false;
        }
        for (int mode = 0; mode < kFogModes; ++mode) {
            const std::string head = "#version 330 core\n#define FOG_MODE " + std::to_string(mode) + "\n";
            // Untextured surfaces get a build without the texture fetch: software GL pays for it on every pixel.
            for (int textured = 0; textured < 2; ++textured)
                if (!LinkLitBuild(mode, textured, 0, error)) return false;
            blendProg_[mode] = Link(kBlendVS, head + kCommonFS + kBlendFS, error);
            if (!blendProg_[mode]) return false;
        }
        // What untextured draws of a textured run never sample, and the UI falls back to.
        glGenTextures(1, &whiteTex_);
        glBindTexture(GL_TEXTURE_2D, whiteTex_);
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Reuses the lit vertex shader, because the shading pass must meet exactly the depths this
        // program wrote. Its uOutline is not set anywhere and keeps the GL default of 0.
        depthOnly_ = Link(kLitVS, kDepthFS, error);
        const bool post = depthOnly_ && LinkPost(0, error);
        // The chain stops at the first failure, so error keeps the reason of the step that failed.
        ui_ = post ? Link(kUiVS, kUiFS, error) : 0;
        if (!ui_) return false;
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        glGenBuffers(1, &uiEbo_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        // The element buffer binding belongs to the vertex array object, so it is made while
        // uiVao_ is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glEnableVertexAttribArray(2);
        // The colour is four bytes in ImGui's vertex; GL_TRUE scales them to 0..1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        glBindVertexArray(0);
        glGenBuffers(1, &instanceVbo_);
        glGenVertexArrays(1, &blendVao_);
        glGenBuffers(1, &blendVbo_);
        glBindVertexArray(blendVao_);
        glBindBuffer(GL_ARRAY_BUFFER, blendVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BlendVertex), reinterpret_cast<void*>(offsetof(BlendVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BlendVertex), reinterpret_cast<void*>(offsetof(BlendVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BlendVertex), reinterpret_cast<void*>(offsetof(BlendVertex, color)));
        // Holds no attributes, but a core profile refuses to draw without a vertex array object
        // bound.
        glGenVertexArrays(1, &postVao_);
        glBindVertexArray(0);
        // Sets the current builds and looks up the uniform locations kept as members, so it has to
        // come after the links above.
        UseFogMode(0);
        return true;
    }

    // Runs with the GL context still current, so the device has to go before its context does.
    // Deleting the name 0 does nothing in GL, which is why a device whose Init stopped half way
    // can be destroyed too.
    ~GLDevice() override {
        for (auto& [id, g] : meshes_) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ebo);
        }
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteBuffers(1, &blendVbo_);
        glDeleteVertexArrays(1, &blendVao_);
        glDeleteVertexArrays(1, &postVao_);
        DeleteTarget();
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowInstanceVbo_) glDeleteBuffers(1, &shadowInstanceVbo_);
        if (depthOnly_) glDeleteProgram(depthOnly_);
        for (int mode = 0; mode < kFogModes; ++mode) {
            for (auto& byTexture : litProg_[mode])
                for (auto& lp : byTexture)
                    if (lp.program) glDeleteProgram(lp.program);
            if (blendProg_[mode]) glDeleteProgram(blendProg_[mode]);
        }
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.tex);
        if (whiteTex_) glDeleteTextures(1, &whiteTex_);
        for (auto& p : post_)
            if (p.program) glDeleteProgram(p.program);
        glDeleteProgram(ui_);
        glDeleteVertexArrays(1, &uiVao_);
        glDeleteBuffers(1, &uiVbo_);
        glDeleteBuffers(1, &uiEbo_);
        if (fontTex_) glDeleteTextures(1, &fontTex_);
    }

    const char* name() const override { return "opengl"; }
    void Finish() override { glFinish(); }

    // Draws one frame to the back buffer and leaves the swap to the caller. The scene goes into a
    // target of its own at renderScale, while post and UI work at the full window size. litValues_
    // keeps a pointer to f, which is good for the length of this call.
    void Render(const FrameData& f) override {
        stats_ = {};
        ReleaseTextures();
        // 1280 x 720 at a scale of 0.725 gives 928 x 522. At least one pixel each way, so that a
        // zero size or a tiny scale still yields a target GL can create.
        const int sw = std::max(1, static_cast<int>(std::lround(f.width * f.renderScale)));
        const int sh = std::max(1, static_cast<int>(std::lround(f.height * f.renderScale)));
        EnsureTarget(sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, sw, sh);
        Color clear = Linear(f.clearColor);
        // Empty background takes the fog colour, so that distant geometry fades into it without an
        // edge.
        if (f.fog && f.hasCamera) clear = Linear(f.fogColor);
        glClearColor(clear.r, clear.g, clear.b, 1);
        // glClear obeys the write masks, so depth and stencil writes must be on before it.
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Switched off in GL and in the mirror together: SetCulling trusts culling_, and the
        // shadow pass relies on drawing its casters with both sides.
        glDisable(GL_CULL_FACE);
        culling_ = kNoCulling;
        const bool shadows = f.hasCamera && f.shadowMapSize > 0 && !f.shadowViews.empty() && DrawShadows(f);
        if (shadows) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            glViewport(0, 0, sw, sh);
        }
        if (f.hasCamera) {
            Matrix4x4 vp = f.projection * f.view;
            // Starts a new round of uniform uploads: a lit build whose stamp in litFrame_ differs
            // from this number gets the frame's values when it first draws. The count is raised
            // before use, so the stamps' initial 0 cannot match.
            ++frameNo_;
            shadowSlots_ = 0;
            cubeSlots_ = 0;
            // The first lights with a shadow view take the slots, in frame order. With lights 0, 2
            // and 5 casting and two slots, shadowSlot_ becomes {0, 2}; light 5 is then shaded from
            // the list, without a shadow.
            if (shadows)
                for (size_t i = 0; i < f.lights.size() && shadowSlots_ < kMaxShadowLights; ++i)
                    if (f.lights[i].shadowView >= 0) {
                        // Type 2 is the lamp with a cube of six faces; its bit selects the cube
                        // lookup in the shader.
                        if (f.lights[i].type == 2) cubeSlots_ |= 1 << shadowSlots_;
                        shadowSlot_[shadowSlots_++] = static_cast<int>(i);
                    }
            shadowsOn_ = shadowSlots_ > 0;
            UseFogMode(f.fog ? f.fogMode : 0);
            DrawOpaque(f, vp);
            DrawBlended(f, vp);
        }
        // Runs without a camera too: the cleared target then reaches the back buffer and the UI
        // goes on top.
        Present(f);
        if (f.ui) DrawUI(f);
        glBindVertexArray(0);
        // Kept for ReadPixels, which takes its size from here; 0 means that nothing was drawn yet.
        lastW_ = f.width;
        lastH_ = f.height;
    }

    // Copies the back buffer as Render left it, so it has to run before the buffers are swapped,
    // after which their content is undefined. Rows come out top first. False means that no frame
    // was rendered yet or that GL reported an error.
    bool ReadPixels(int& w, int& h, std::vector<uint8_t>& rgba) override {
        if (lastW_ <= 0) return false;
        w = lastW_;
        h = lastH_;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> rows(rgba.size());
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        const size_t stride = static_cast<size_t>(w) * 4;
        // GL hands out the bottom row first: with h = 720 the picture's row 0 is taken from row
        // 719.
        for (int y = 0; y < h; ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * stride], &rows[static_cast<size_t>(h - 1 - y) * stride], stride);
        return glGetError() == GL_NO_ERROR;
    }

private:
    // shadows packs two masks: the slots in use in the low bits and, above them, those that hold a
    // cube. With two slots kShadowMasks is 4, so 11 = 3 + 2 * 4 gives SHADOWS 3 and SHADOW_CUBE 2:
    // both slots cast, slot 1 from a cube. The defines must stand before the sources that test
    // them.
    bool LinkLitBuild(int mode, int textured, int shadows, std::string& error) {
        const std::string src = "#version 330 core\n#define FOG_MODE " + std::to_string(mode) + "\n#define TEXTURED " +
                                (textured ? "1" : "0") + "\n#define SHADOWS " + std::to_string(shadows & (kShadowMasks - 1)) +
                                "\n#define SHADOW_CUBE " + std::to_string(shadows / kShadowMasks) + "\n" + kCommonFS + kLitFS;
        return LinkLit(litProg_[mode][textured][shadows], Link(kLitVS, src, error));
    }

    // Picks the blend shader and the plain lit builds for this fog mode.
    void UseFogMode(int mode) {
        // The mode indexes the program tables, so anything outside 0 to 3 is pulled into range.
        mode = std::clamp(mode, 0, kFogModes - 1);
        fogMode_ = mode;
        // Same mode as before: the pointers and the uniform locations still hold.
        if (lit_ == &litProg_[mode][0][0] && blend_) return;
        lit_ = &litProg_[mode][0][0];
        litTex_ = &litProg_[mode][1][0];
        blend_ = blendProg_[mode];
        // Another mode means another blend program, with locations of its own.
        Locate();
    }

    // The lit build for a run: textured or not, with the shadows of these slots. The
    // shadowed builds are made the first time they are needed; one that does not build
    // is drawn without shadows.
    const LitProgram& LitFor(bool textured, int mask) {
        const int t = textured ? 1 : 0;
        mask &= kShadowMasks - 1;
        mask |= (mask & cubeSlots_) * kShadowMasks;  // the build also knows which of them are cubes
        // A failure is remembered in litFailed_; otherwise the same build would be compiled and
        // logged again at each draw.
        if (mask && !litProg_[fogMode_][t][mask].program && !litFailed_[fogMode_][t][mask]) {
            std::string why;
            if (!LinkLitBuild(fogMode_, t, mask, why)) {
                litFailed_[fogMode_][t][mask] = true;
                Debug::LogError("renderer: " + why + "; drawn without shadows");
            }
        }
        // The builds with mask 0 were linked in Init for each fog mode, so there is one to fall
        // back to.
        if (!litProg_[fogMode_][t][mask].program) mask = 0;
        LitProgram& lp = litProg_[fogMode_][t][mask];
        // Uniform values live in the program object, so a build filled once keeps them for the
        // rest of the frame. Filling also leaves the build bound; when it is skipped here, the
        // caller has to bind it.
        if (litFrame_[fogMode_][t][mask] != frameNo_) {
            litFrame_[fogMode_][t][mask] = frameNo_;
            SetLitValues(lp);
        }
        return lp;
    }

    // Takes over a linked program and looks up its locations. A program of 0 is passed on as
    // failure, so the result of Link can be handed in directly. lp is untouched then, and its own
    // 0 goes on marking it as not built.
    static bool LinkLit(LitProgram& lp, GLuint program) {
        if (!program) return false;
        lp.program = program;
        auto u = [&](const char* n) { return glGetUniformLocation(program, n); };
        lp.viewProj = u("uViewProj");
        lp.outline = u("uOutline");
        lp.cam = u("uCamPos");
        lp.fog = u("uFog");
        lp.fogColor = u("uFogColor");
        lp.ambient = u("uAmbient");
        lp.pos = u("uLightPos");
        lp.dir = u("uLightDir");
        lp.color = u("uLightColor");
        lp.mainTex = u("uMainTex");
        lp.shadowPos = u("uShadowPos");
        lp.shadowDir = u("uShadowDir");
        lp.shadowColor = u("uShadowColor");
        lp.shadowInfo = u("uShadowInfo");
        lp.shadowDepth = u("uShadowDepth");
        lp.shadowVP = u("uShadowVP");
        lp.shadowMap = u("uShadowMap");
        return true;
    }

    // Refreshes the locations kept as members. The blend ones change with the fog mode; the depth
    // and UI programs stay the same, and looking them up again gives the same answers.
    void Locate() {
        auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
        blendViewProj_ = u(blend_, "uViewProj");
        blendCam_ = u(blend_, "uCamPos");
        blendFog_ = u(blend_, "uFog");
        blendFogColor_ = u(blend_, "uFogColor");
        depthViewProj_ = u(depthOnly_, "uViewProj");
        uiScreen_ = u(ui_, "uScreen");
        uiFont_ = u(ui_, "uFont");
        uiImage_ = u(ui_, "uImage");
    }

    // The GPU copy of a texture, uploaded (with its mipmaps) on first use and again
    // when its pixels change.
    GLuint TextureOf(const Texture2D& t) {
        // A texture without pixels draws as plain white: the lit shader's curve gives 1 for 1, so
        // the item keeps its own colour.
        if (t.width() <= 0 || t.height() <= 0 || t.pixels().empty()) return whiteTex_;
        GpuTexture& g = textures_[t.id()];
        g.unused = 0;
        // Same version, same pixels. A change of the pixels has to change version() to be noticed
        // here.
        if (g.tex && g.version == t.version()) return g.tex;
        // New storage is needed when the size or the mipmap setting differs; otherwise the pixels
        // are replaced in place, which spares an allocation.
        const bool fresh = !g.tex || g.w != t.width() || g.h != t.height() || g.mipmaps != t.mipmaps;
        if (!g.tex) glGenTextures(1, &g.tex);
        glBindTexture(GL_TEXTURE_2D, g.tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (fresh)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        // Has to follow the upload, since the smaller levels are computed from level 0.
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        // Without mipmaps the filter must not be a mipmap one, or GL would treat the texture as
        // incomplete and not sample its pixels. Placeholders keep hard texel edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : (t.placeholder ? GL_NEAREST : GL_LINEAR));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.placeholder ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        g.version = t.version();
        g.w = t.width();
        g.h = t.height();
        g.mipmaps = t.mipmaps;
        g.repeat = t.repeat;
        return g.tex;
    }

    // Frees the GPU copies of textures that no longer exist.
    void ReleaseTextures() {
        // An id with no entry here has no GPU copy to free.
        for (uint64_t id : Texture2D::TakeReleased())
            if (auto it = textures_.find(id); it != textures_.end()) {
                glDeleteTextures(1, &it->second.tex);
                textures_.erase(it);
            }
    }

    // Bits that add up to an index into post_: vignette and grain on a target of window size give
    // 2 + 4 + 8 = 14. kPostVariants is the size of the table, not an effect, and doubles with each
    // bit added.
    enum PostFeature { kChroma = 1, kVignette = 2, kGrain = 4, kSameSize = 8, kPostVariants = 16 };

    // Builds one variant into its place in post_. On failure that place keeps program 0, which
    // Post reads as not built.
    bool LinkPost(int features, std::string& error) {
        std::string src = "#version 330 core\n";
        src += std::string("#define CHROMA ") + ((features & kChroma) ? "1" : "0") + "\n";
        src += std::string("#define VIGNETTE ") + ((features & kVignette) ? "1" : "0") + "\n";
        src += std::string("#define GRAIN ") + ((features & kGrain) ? "1" : "0") + "\n";
        src += std::string("#define SAME_SIZE ") + ((features & kSameSize) ? "1" : "0") + "\n";
        GLuint prog = Link(kPostVS, src + kPostFS, error);
        if (!prog) return false;
        PostProgram& p = post_[features];
        p.program = prog;
        auto u = [&](const char* n) { return glGetUniformLocation(prog, n); };
        p.scene = u("uScene");
        p.grain = u("uGrain");
        p.chroma = u("uChroma");
        p.vignette = u("uVignette");
        p.vigSmooth = u("uVigSmooth");
        p.vigColor = u("uVigColor");
        p.time = u("uTime");
        p.resolution = u("uResolution");
        p.brightness = u("uBrightness");
        return true;
    }

    // The post program for these effects, built the first time it is needed.
    const PostProgram& Post(int features) {
        // Tried once: a failed variant is noted in postFailed_ and not compiled again each frame.
        if (!post_[features].program && !postFailed_[features]) {
            std::string why;
            if (!LinkPost(features, why)) {
                postFailed_[features] = true;
                Debug::LogError("renderer: " + why);
            }
        }
        // Variant 0 was linked in Init. It samples through the filter, so it fits a target of any
        // size; it just lacks the effects.
        return post_[features].program ? post_[features] : post_[0];
    }

    // Sends the atlas when the atlas object or its size is new. GetTexDataAsAlpha8 may build the
    // pixels inside the atlas on demand, which is why the const has to be cast away.
    void UploadFont(const ImFontAtlas* constAtlas) {
        auto* atlas = const_cast<ImFontAtlas*>(constAtlas);
        unsigned char* px = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsAlpha8(&px, &w, &h);
        if (fontTex_ && atlas == fontAtlas_ && w == fontW_ && h == fontH_) return;
        if (!fontTex_) glGenTextures(1, &fontTex_);
        glBindTexture(GL_TEXTURE_2D, fontTex_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // One byte per texel: with the default alignment of 4, rows whose width is no multiple of
        // 4 would be read skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The coverage lands in the red channel, where the UI shader reads it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, px);
        fontAtlas_ = atlas;
        fontW_ = w;
        fontH_ = h;
    }

    // The widget lists over the finished picture, straight into the back buffer.
    void DrawUI(const FrameData& f) {
        const auto* data = static_cast<const ImDrawData*>(f.ui);
        if (!f.uiAtlas || data->CmdListsCount == 0) return;
        UploadFont(static_cast<const ImFontAtlas*>(f.uiAtlas));
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Alpha has factors of its own, so that a half-transparent widget does not lower the alpha
        // already in the back buffer.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        culling_ = kNoCulling;
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(ui_);
        glUniform2f(uiScreen_, data->DisplaySize.x, data->DisplaySize.y);
        glUniform1i(uiFont_, 0);
        glUniform1i(uiImage_, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontTex_);
        // The id 1 stands for the font atlas, which is bound before the loop; other ids are
        // pointers to a Texture2D. bound saves a rebind between commands that share a texture.
        ImTextureID bound = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
        const ImVec2 origin = data->DisplayPos;
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            // Each list replaces the contents of the one buffer; GL keeps the old storage for
            // draws that still need it.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data, GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)), list->IdxBuffer.Data, GL_STREAM_DRAW);
            for (const ImDrawCmd& cmd : list->CmdBuffer) {
                // Callback commands are skipped, not run.
                if (cmd.UserCallback) continue;
                // Clip rectangles start at DisplayPos, so they are moved to the window's origin
                // and cut at its edges. Empty ones are dropped, also because glScissor raises an
                // error on a negative size.
                const float x0 = std::max(0.0f, cmd.ClipRect.x - origin.x), y0 = std::max(0.0f, cmd.ClipRect.y - origin.y);
                const float x1 = std::min(static_cast<float>(f.width), cmd.ClipRect.z - origin.x);
                const float y1 = std::min(static_cast<float>(f.height), cmd.ClipRect.w - origin.y);
                if (x1 <= x0 || y1 <= y0) continue;
                if (cmd.TextureId != bound) {
                    // Anything but the font atlas is one of our textures (an Image's sprite, a RawImage).
                    bound = cmd.TextureId;
                    const bool font = cmd.TextureId == reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));
                    glUniform1i(uiImage_, font ? 0 : 1);
                    glBindTexture(GL_TEXTURE_2D, font ? fontTex_ : TextureOf(*static_cast<const Texture2D*>(cmd.TextureId)));
                }
                // ImGui counts y from the top, GL from the bottom: in a window 720 high, a clip
                // from y 100 to 150 gives a box that starts at 570 and is 50 high.
                glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(f.height) - y1),
                          static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
                // The base vertex is added to each index, which lets 16-bit indices reach past
                // vertex 65535 in a long list.
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                         sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                         reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                                         static_cast<GLint>(cmd.VtxOffset));
                ++stats_.drawCalls;
                stats_.uiTriangles += static_cast<int>(cmd.ElemCount / 3);
            }
        }
        // Left on, the scissor box would also cut the next frame's clears and scene.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }

    // Sets the names back to 0, so that it can run twice and EnsureTarget sees that there is no
    // target.
    void DeleteTarget() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colorTex_) glDeleteTextures(1, &colorTex_);
        if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
        fbo_ = colorTex_ = depthRb_ = 0;
    }

    // Allocates when there is no target or the size differs, as after a window resize or a new
    // renderScale; otherwise the old target is kept.
    void EnsureTarget(int w, int h) {
        if (fbo_ && w == targetW_ && h == targetH_) return;
        DeleteTarget();
        targetW_ = w;
        targetH_ = h;
        glGenTextures(1, &colorTex_);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        // Half floats keep linear light above 1 and fine steps in the dark, which eight bits would
        // lose before the gamma is applied.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
        // Depth and stencil share one buffer; the stencil part serves the outline rim.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    }

    // Returns the mesh's GPU copy, made when its id first comes up. The arrays are not compared
    // later, so changed geometry has to come with a new id. The reference stays valid while other
    // meshes are added, as unordered_map does not move its elements.
    GpuMesh& Upload(const Mesh& m) {
        auto it = meshes_.find(m.id);
        if (it != meshes_.end()) return it->second;
        GpuMesh g;
        std::vector<float> interleaved;
        interleaved.reserve(m.positions.size() * 8);
        for (size_t i = 0; i < m.positions.size(); ++i) {
            // Short arrays are filled up: a missing normal points up, a missing uv is a default
            // Vector2.
            const Vector3 p = m.positions[i], n = i < m.normals.size() ? m.normals[i] : Vector3::up();
            const Vector2 t = i < m.uvs.size() ? m.uvs[i] : Vector2();
            // Eight floats a vertex: position at 0, normal at 3, uv at 6, which makes the stride
            // of 32 bytes used below.
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
        glGenBuffers(1, &g.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(), GL_STATIC_DRAW);
        // A divisor of 1 moves these on once per instance instead of once per vertex. Their
        // pointers are not set here: BindInstances does that before each draw.
        for (GLuint a : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 10u}) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        g.count = static_cast<GLsizei>(m.indices.size());
        glBindVertexArray(0);
        return meshes_.emplace(m.id, g).first->second;
    }

    enum : uint8_t { kNoCulling = 0, kCullFrontCCW = 1, kCullFrontCW = 2 };
    // Both culling modes drop back faces; they differ in which turn on screen counts as the front.
    // Calls that change nothing stop at culling_, so the member has to match GL's real state.
    void SetCulling(uint8_t cull) {
        if (cull == culling_) return;
        if (cull == kNoCulling) {
            glDisable(GL_CULL_FACE);
        } else {
            if (culling_ == kNoCulling) glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(cull == kCullFrontCCW ? GL_CCW : GL_CW);
        }
        culling_ = cull;
    }

    // The frame's values of the lit shader, given to each build the first time it draws in a frame.
    struct LitValues {
        // Four floats per light, laid out like the shader's vec4 arrays. Entries past the last
        // light stay zero from the reset in DrawOpaque.
        float pos[kMaxLights * 4], dir[kMaxLights * 4], col[kMaxLights * 4];
        float sPos[kMaxShadowLights * 4], sDir[kMaxShadowLights * 4], sCol[kMaxShadowLights * 4];
        float sInfo[kMaxShadowLights * 4], sDepth[kMaxShadowLights * 2], sVP[kMaxShadowLights * 16];
        Color ambient;
        Matrix4x4 viewProj;
        // Borrowed from the running Render call, so it has to be set anew in each frame before the
        // first shaded draw.
        const FrameData* frame;
    };

    // Copies litValues_ into one build and leaves that build bound, with current_ to match. The
    // untextured build needs no case of its own, as uploads to its missing uMainTex are ignored.
    void SetLitValues(const LitProgram& lp) {
        const LitValues& v = litValues_;
        glUseProgram(lp.program);
        current_ = lp.program;
        glUniformMatrix4fv(lp.viewProj, 1, GL_FALSE, v.viewProj.m);
        glUniform1i(lp.outline, 0);
        SetCommon(lp.cam, lp.fog, lp.fogColor, *v.frame);
        glUniform3f(lp.ambient, v.ambient.r, v.ambient.g, v.ambient.b);
        glUniform4fv(lp.pos, kMaxLights, v.pos);
        glUniform4fv(lp.dir, kMaxLights, v.dir);
        glUniform4fv(lp.color, kMaxLights, v.col);
        glUniform1i(lp.mainTex, 0);
        // The sampler exists in shadowed builds alone. It reads unit 1 while the main texture
        // reads unit 0: samplers of different types may not share a unit in one draw.
        if (lp.shadowMap >= 0) {
            glUniform4fv(lp.shadowPos, kMaxShadowLights, v.sPos);
            glUniform4fv(lp.shadowDir, kMaxShadowLights, v.sDir);
            glUniform4fv(lp.shadowColor, kMaxShadowLights, v.sCol);
            glUniform4fv(lp.shadowInfo, kMaxShadowLights, v.sInfo);
            glUniform2fv(lp.shadowDepth, kMaxShadowLights, v.sDepth);
            glUniformMatrix4fv(lp.shadowVP, kMaxShadowLights, GL_FALSE, v.sVP);
            glUniform1i(lp.shadowMap, 1);
        }
    }

    // Points a mesh's instance attributes at `base` in an instance buffer.
    static void BindInstances(const GpuMesh& g, GLuint vbo, size_t base) {
        // The pointer calls record the buffer bound at that moment in the mesh's vertex array, so
        // one mesh can draw from the shadow instances and later from the scene's.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // field counts four-byte values within Instance. For base 3 the colour, at field 16,
        // starts at byte 3 * 128 + 16 * 4 = 448. The base goes into the pointers because GL 3.3
        // has no draw call that takes a base instance.
        auto off = [&](size_t field) { return reinterpret_cast<void*>(base * sizeof(Instance) + field * sizeof(float)); };
        for (GLuint a = 0; a < 4; ++a) glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), off(a * 4));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), off(16));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), off(20));
        // The integer variant keeps the packed bits as they are; the plain one would turn them
        // into floats.
        glVertexAttribIPointer(8, 4, GL_UNSIGNED_INT, sizeof(Instance), off(24));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), off(28));
    }

    // The depth views of the shadowing lights, one layer of the shadow maps each. A
    // layer whose view and casters are what it was drawn with stays as it is: on
    // software GL drawing six cube faces every frame would cost more than the room.
    bool DrawShadows(const FrameData& f) {
        const int size = f.shadowMapSize;
        const int views = std::min<int>(static_cast<int>(f.shadowViews.size()), kMaxShadowViews);
        // A new size zeroes shadowKeys_, so the comparison below finds the layers out of date.
        if (!EnsureShadowMaps(size)) return false;
        bool any = false;
        // Stops at the first view whose key differs from its layer's. If none does, the maps of
        // earlier frames are used as they are.
        for (int v = 0; v < views && !any; ++v) any = shadowKeys_[static_cast<size_t>(v)] != f.shadowViews[static_cast<size_t>(v)].key;
        stats_.shadowViews = views;
        if (!any) return true;
        // The casters, by mesh within each light's share, so that each run is one draw.
        const size_t n = f.shadowCasters.size();
        casterOrder_.resize(n);
        for (size_t i = 0; i < n; ++i) casterOrder_[i] = static_cast<uint32_t>(i);
        for (int v = 0; v < views; ++v) {
            const ShadowView& sv = f.shadowViews[static_cast<size_t>(v)];
            // Neighbouring views can share one range of casters, as the faces of a cube may; the
            // range is then sorted once, for the first of them.
            if (v > 0 && sv.firstCaster == f.shadowViews[static_cast<size_t>(v - 1)].firstCaster &&
                sv.casterCount == f.shadowViews[static_cast<size_t>(v - 1)].casterCount)
                continue;
            auto b = casterOrder_.begin() + sv.firstCaster;
            std::sort(b, b + sv.casterCount, [&](uint32_t x, uint32_t y) { return f.shadowCasters[x].mesh < f.shadowCasters[y].mesh; });
        }
        casterInstances_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Instance& in = casterInstances_[i];
            // The depth pass needs the matrix and nothing else; the rest is zeroed so that no
            // stray bytes go to GL.
            std::memset(&in, 0, sizeof in);
            std::memcpy(in.m, f.shadowCasters[casterOrder_[i]].model.m, sizeof in.m);
        }
        glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Instance)), casterInstances_.data(), GL_STREAM_DRAW);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, size, size);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the light, more on steep surfaces, so that rounding
        // does not make a lit surface shade itself. The lit shader adds a push of its own along
        // the normal.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depthOnly_);
        current_ = depthOnly_;
        for (int v = 0; v < views; ++v) {
            const ShadowView& sv = f.shadowViews[static_cast<size_t>(v)];
            if (shadowKeys_[static_cast<size_t>(v)] == sv.key) continue;
            // The one framebuffer is pointed at layer v in turn, so the clear below touches that
            // layer alone.
            glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowTex_, 0, v);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, sv.viewProj.m);
            size_t i = sv.firstCaster;
            const size_t end = std::min(n, static_cast<size_t>(sv.firstCaster) + sv.casterCount);
            // Casters of one mesh lie side by side after the sort: A A B B B gives two draws, of 2
            // and 3 instances, with bases 0 and 2.
            while (i < end) {
                const Mesh* mesh = f.shadowCasters[casterOrder_[i]].mesh;
                size_t j = i;
                while (j < end && f.shadowCasters[casterOrder_[j]].mesh == mesh) ++j;
                GpuMesh& g = Upload(*mesh);
                BindInstances(g, shadowInstanceVbo_, i);
                glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
                ++stats_.drawCalls;
                i = j;
            }
            // From here on the layer counts as up to date until a view with another key asks for
            // it.
            shadowKeys_[static_cast<size_t>(v)] = sv.key;
            ++stats_.shadowViewsDrawn;
        }
        // Left on, the offset would shift the scene's depths as well.
        glDisable(GL_POLYGON_OFFSET_FILL);
        return true;
    }

    // Room for every view a level may ask for, at this size; false when the driver refuses.
    bool EnsureShadowMaps(int size) {
        // A size that failed is not tried again while it stays the same; shadowBroken_ keeps the
        // answer.
        if (shadowTex_ && size == shadowSize_) return !shadowBroken_;
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        if (!shadowInstanceVbo_) glGenBuffers(1, &shadowInstanceVbo_);
        shadowSize_ = size;
        // New storage holds no views. Zero marks a layer as not drawn, so a view's key has to be
        // other than 0 to get it drawn.
        shadowKeys_.assign(kMaxShadowViews, 0);
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTex_);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, size, size, kMaxShadowViews, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Filtered compares soften the edge by a texel; outside a view there is no shadow.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Lookups beside the map read depth 1, the far end, and a reference up to 1 passes the
        // compare as lit.
        const float border[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BORDER_COLOR, border);
        // Turns a lookup into a comparison, as sampler2DArrayShadow requires: it returns the lit
        // share from 0 to 1 instead of a depth.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowTex_, 0, 0);
        // This framebuffer has no colour attachment; with a colour buffer still selected, GL 3.3
        // would call it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadowBroken_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
        if (shadowBroken_) Debug::LogError("renderer: shadow maps of " + std::to_string(size) + " texels are not supported; no shadows");
        return !shadowBroken_;
    }

    // Count and four-bit indices of the lights that shade this item.
    static void PackLights(const FrameData& f, const DrawItem& d, int frameLights, bool shadows, const int* shadowSlot,
                           int shadowSlots, uint32_t (&out)[4]) {
        out[0] = out[1] = out[2] = out[3] = 0;
        if (d.unlit) return;
        // A negative count means all of the frame's lights. Light 9 then goes into out[2] at bit
        // (9 & 7) * 4 = 4. Such items get no shadow mask in DrawOpaque, so the shadowing lights
        // belong in their list too.
        if (d.lightCount < 0) {
            out[0] = static_cast<uint32_t>(frameLights);
            for (int k = 0; k < frameLights; ++k) out[1 + k / 8] |= static_cast<uint32_t>(k) << ((k & 7) * 4);
            return;
        }
        // A shadowing light in a slot is drawn by the build for that slot, not listed.
        int c = 0;
        for (int k = 0; k < std::min(d.lightCount, kMaxLights); ++k) {
            const int idx = d.lightIndex[k];
            // The shader's arrays hold no light at such an index.
            if (idx >= frameLights) continue;
            // A shadowing light that got no slot is listed like the others, so it still shines,
            // without a shadow.
            if (shadows && f.lights[static_cast<size_t>(idx)].shadowView >= 0) {
                int slot = 0;
                while (slot < shadowSlots && shadowSlot[slot] != idx) ++slot;
                if (slot < shadowSlots) continue;
            }
            // Placed by c and not by k, so that a light left out makes no gap in the list.
            out[1 + c / 8] |= static_cast<uint32_t>(idx) << ((c & 7) * 4);
            ++c;
        }
        out[0] = static_cast<uint32_t>(c);
    }

    // The values that the lit and blend shaders share. The program must be bound already, since
    // glUniform writes to the current one. The fog colour goes out linear, as the shaders mix
    // before the gamma.
    void SetCommon(GLint cam, GLint fog, GLint fogColor, const FrameData& f) {
        glUniform3f(cam, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
        glUniform4f(fog, f.fog ? static_cast<float>(f.fogMode) : 0.0f, f.fogDensity, f.fogStart, f.fogEnd);
        Color fc = Linear(f.fogColor);
        glUniform3f(fogColor, fc.r, fc.g, fc.b);
    }

    // Draws runs of instances that share a mesh; `order` indexes f.opaque.
    // With shade set, each run of textured items uses the textured build with its texture bound.
    void DrawRuns(const FrameData& f, size_t begin, size_t end, bool outlinePass, bool shade = false) {
        size_t i = begin;
        while (i < end) {
            const Mesh* mesh = f.opaque[order_[i]].mesh;
            const Texture2D* tex = outlinePass ? nullptr : f.opaque[order_[i]].texture;
            const uint8_t mask = outlinePass ? 0 : mask_[order_[i]];
            const uint8_t cull = outlinePass ? 0 : cull_[order_[i]];
            size_t j = i;
            // In the outline pass the mesh alone breaks a run. The depth pass keeps the same
            // breaks as shading; the culling among them matters, because both passes must fill the
            // same triangles.
            while (j < end && f.opaque[order_[j]].mesh == mesh &&
                   (outlinePass || (f.opaque[order_[j]].texture == tex && mask_[order_[j]] == mask && cull_[order_[j]] == cull)))
                ++j;
            SetCulling(cull);
            if (shade) {
                const LitProgram& lp = LitFor(tex != nullptr, mask);
                // LitFor binds a build when it fills it, which happens once a frame; a return to
                // that build after another one is bound here.
                if (current_ != lp.program) {
                    glUseProgram(lp.program);
                    current_ = lp.program;
                }
                if (tex) {
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, TextureOf(*tex));
                }
            }
            GpuMesh& g = Upload(*mesh);
            // Shading instances sit in draw order, so their base is i. The rim copies start at
            // outlineBase_ and count from the first outlined item: with 10 items, the last 2
            // outlined, i = 8 reads 10 + 0 and i = 9 reads 10 + 1.
            size_t base = (outlinePass ? outlineBase_ : 0) + (i - begin) + (outlinePass ? 0 : begin);
            BindInstances(g, instanceVbo_, base);
            glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
            ++stats_.drawCalls;
            i = j;
        }
    }

    // Sorts the items, writes one instance for each and a second one for those outlined, and draws
    // up to four passes: depth, plain items, outlined items marking the stencil, and their rims.
    // The scratch vectors are members to reuse their memory: depth_, mask_ and cull_ are indexed
    // by item, order_ and instances_ by draw position.
    void DrawOpaque(const FrameData& f, const Matrix4x4& vp) {
        const size_t n = f.opaque.size();
        if (n == 0) return;
        order_.resize(n);
        depth_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            order_[i] = static_cast<uint32_t>(i);
            // The squared distance orders items just as well and spares a square root.
            depth_[i] = (f.opaque[i].center - f.cameraPosition).sqrMagnitude();
        }
        // Which shadow slots' lights reach each item (the build it is drawn with).
        mask_.assign(n, 0);
        if (shadowsOn_)
            for (size_t i = 0; i < n; ++i) {
                const DrawItem& d = f.opaque[i];
                if (d.unlit) continue;
                // Lights in both slots set bits 1 and 2, so the mask is 3 and the build has two
                // shadows. With a negative lightCount the loop does not run and the mask stays 0.
                for (int k = 0; k < std::min(d.lightCount, kMaxLights); ++k)
                    for (int slot = 0; slot < shadowSlots_; ++slot)
                        if (shadowSlot_[slot] == d.lightIndex[k]) mask_[i] |= static_cast<uint8_t>(1u << slot);
            }
        // Closed meshes skip the triangles facing away (software GL would still set
        // them up and test their pixels in both passes). Which turn faces the camera
        // follows the mesh's winding and whether the item is mirrored; the world is
        // left-handed, so triangles clockwise about their normals show counter-clockwise.
        cull_.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const DrawItem& d = f.opaque[i];
            if (!d.mesh->closed || d.mesh->winding == 0) continue;
            const float* m = d.model.m;
            // The sign of the determinant of the upper 3 x 3 part tells whether the model mirrors.
            // A mesh of winding -1 gives -1 * 1 < 0 and shows counter-clockwise fronts; mirrored
            // on one axis the product is positive and its fronts turn clockwise.
            const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                              m[8] * (m[1] * m[6] - m[5] * m[2]);
            // Flattened along some axis, the model has no side to tell, so it stays unculled.
            if (det == 0) continue;
            cull_[i] = d.mesh->winding * (det > 0 ? 1 : -1) < 0 ? kCullFrontCCW : kCullFrontCW;
        }
        // Plain items first, outlined ones after (they mark the stencil), each run by
        // build, culling and mesh, and near to far within a run so the depth test rejects
        // hidden pixels before they are shaded.
        std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
            // Outlined items must come last, because the passes below split the list at the single
            // index firstOutlined. Equal meshes need to be neighbours for DrawRuns to join them;
            // the pointers are compared for grouping, and their order has no meaning.
            const DrawItem &x = f.opaque[a], &y = f.opaque[b];
            if (x.outlined != y.outlined) return !x.outlined;
            if (mask_[a] != mask_[b]) return mask_[a] < mask_[b];
            if (cull_[a] != cull_[b]) return cull_[a] < cull_[b];
            if (x.texture != y.texture) return x.texture < y.texture;
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            return depth_[a] < depth_[b];
        });
        const int frameLights = std::min<int>(kMaxLights, static_cast<int>(f.lights.size()));
        size_t firstOutlined = n;
        for (size_t i = 0; i < n; ++i)
            if (f.opaque[order_[i]].outlined) {
                firstOutlined = i;
                break;
            }
        const size_t outlinedCount = n - firstOutlined;
        // The n regular instances, then one rim copy for each outlined item.
        instances_.resize(n + outlinedCount);
        for (size_t i = 0; i < n; ++i) {
            const DrawItem& d = f.opaque[order_[i]];
            Instance& in = instances_[i];
            std::memcpy(in.m, d.model.m, sizeof in.m);
            const Color c = Linear(d.color), e = Linear(d.emission);
            in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
            in.extra[0] = e.r, in.extra[1] = e.g, in.extra[2] = e.b;
            in.extra[3] = d.unlit ? 1.0f : 0.0f;
            in.uv[0] = d.tiling.x, in.uv[1] = d.tiling.y, in.uv[2] = d.offset.x, in.uv[3] = d.offset.y;
            PackLights(f, d, frameLights, shadowsOn_, shadowSlot_, shadowSlots_, in.lights);
        }
        outlineBase_ = n;
        for (size_t i = firstOutlined; i < n; ++i) {
            const DrawItem& d = f.opaque[order_[i]];
            // The copies keep the order of the outlined items, which the base computed in DrawRuns
            // counts on.
            Instance& in = instances_[n + (i - firstOutlined)];
            std::memcpy(in.m, d.model.m, sizeof in.m);
            const Color rim = Linear(d.outlineColor);
            in.color[0] = rim.r, in.color[1] = rim.g, in.color[2] = rim.b;
            in.color[3] = 1;
            in.extra[0] = in.extra[1] = in.extra[2] = 0;
            in.extra[3] = d.outlineWidth;
            in.lights[0] = in.lights[1] = in.lights[2] = in.lights[3] = 0;
            in.uv[0] = in.uv[1] = 1, in.uv[2] = in.uv[3] = 0;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(), GL_STREAM_DRAW);
        stats_.instances = static_cast<int>(n);

        glEnable(GL_DEPTH_TEST);
        // Equal depths must pass: after the depth pass the shading pass meets its own values
        // again, and GL_LESS would reject them.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Depth first, then shade: software GL rejects hidden pixels before running the
        // lit shader on them, so overlapping walls and furniture are shaded once.
        // Many small meshes (thousands of triangles) cost more in the second pass over
        // their triangles than they save in pixels, so those skip it.
        size_t triangles = 0;
        for (size_t i = 0; i < n; ++i) triangles += f.opaque[i].mesh->indices.size() / 3;
        // A hundred meshes of 300 triangles make 30000, over the limit of 20000, so they are
        // shaded directly and write their depth while doing so.
        const bool prepass = triangles <= kDepthPrepassTriangles;
        if (prepass) {
            // The depth-only shader writes no colour, which would leave undefined values in the
            // target if colour writes stayed on.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glUseProgram(depthOnly_);
            glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, vp.m);
            // Covers the outlined items too. Without shade no lit build is touched, so litValues_
            // may still hold the last frame here.
            DrawRuns(f, 0, n, false);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }

        LitValues& v = litValues_;
        // Has to be filled before the first shaded draw, because LitFor hands these values to a
        // build when it first comes up.
        v = {};
        float *pos = v.pos, *dir = v.dir, *col = v.col;
        int count = std::min<int>(kMaxLights, static_cast<int>(f.lights.size()));
        for (int i = 0; i < count; ++i) {
            const LightItem& l = f.lights[static_cast<size_t>(i)];
            Color c = Linear(l.color);
            float* p = pos + i * 4;
            float* d = dir + i * 4;
            float* k = col + i * 4;
            const bool directional = l.type == 1;
            const Vector3 at = directional ? -l.direction : l.position;
            p[0] = at.x, p[1] = at.y, p[2] = at.z, p[3] = directional ? 0.0f : 1.0f;
            // Type 0 is the spot. For the others the edge is -3: the shader's ramp then ends at -3
            // * 0.75 + 0.25 = -2, below any cosine, so the cone factor is 1.
            d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.type == 0 ? l.spotCos : -3.0f;
            k[0] = c.r * l.intensity, k[1] = c.g * l.intensity, k[2] = c.b * l.intensity;
            // The shader multiplies by the inverse range. A range of 0 is taken as 0.01, which
            // gives 100 instead of infinity.
            k[3] = directional ? 0.0f : 1.0f / Mathf::Max(0.01f, l.range);
        }
        stats_.lights = count;
        // The shadowing lights' slots: the light itself, where its views are, and how
        // far to push points off their surface.
        float *sPos = v.sPos, *sDir = v.sDir, *sCol = v.sCol, *sInfo = v.sInfo, *sDepth = v.sDepth, *sVP = v.sVP;
        for (int k = 0; k < shadowSlots_; ++k) {
            const int i = shadowSlot_[k];
            const LightItem& l = f.lights[static_cast<size_t>(i)];
            // Slots hold copies of the list's entries, so that a light looks the same whichever
            // way it is shaded.
            std::memcpy(sPos + k * 4, pos + i * 4, sizeof(float) * 4);
            std::memcpy(sDir + k * 4, dir + i * 4, sizeof(float) * 4);
            std::memcpy(sCol + k * 4, col + i * 4, sizeof(float) * 4);
            float* info = sInfo + k * 4;
            // DrawShadows puts view v into layer v, so the view's index is the layer. A cube uses
            // this layer and the five after it.
            info[0] = static_cast<float>(l.shadowView);
            info[1] = l.type == 2 ? 1.0f : 0.0f;
            // Rays of a directional light are parallel, so its bias is a fixed length. For the
            // others it grows with the distance, plus 0.01: a bias of 0.02 at distance 5 pushes
            // the point by 0.11.
            info[2] = l.type == 1 ? 0.0f : l.shadowBias;
            info[3] = l.type == 1 ? l.shadowBias : 0.01f;
            if (l.type == 2) {
                const float n = l.shadowNear, fa = Mathf::Max(l.shadowFar, n + 0.01f);
                // Turns the distance along a face's axis into the depth a perspective view stores.
                // With near 0.1 and far 10, a is 1.0202 and b is 0.2020: distance 0.1 gives -1 and
                // distance 10 gives 1. The two planes must be those the face views were made with.
                sDepth[k * 2] = (fa + n) / (fa - n);
                sDepth[k * 2 + 1] = 2 * fa * n / (fa - n);
            } else if (l.shadowView >= 0 && l.shadowView < static_cast<int>(f.shadowViews.size())) {
                std::memcpy(sVP + k * 16, f.shadowViews[static_cast<size_t>(l.shadowView)].viewProj.m, sizeof(float) * 16);
            }
        }
        if (shadowsOn_) {
            // Unit 0 is made active again right after, because the texture binds that follow rely
            // on it.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTex_);
            glActiveTexture(GL_TEXTURE0);
        }
        v.ambient = Linear(f.ambient);
        v.viewProj = vp;
        v.frame = &f;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // After the depth pass the plain items only test: software GL then reads the
        // depth buffer without writing it back. The stencil stays as cleared (0) under
        // them; only the outlined ones mark it.
        glDepthMask(prepass ? GL_FALSE : GL_TRUE);
        DrawRuns(f, 0, firstOutlined, false, true);
        glDepthMask(GL_TRUE);
        if (outlinedCount) {
            glEnable(GL_STENCIL_TEST);
            // Marks just the pixels that pass the depth test, so the parts of an object hidden
            // behind others leave no mark.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            DrawRuns(f, firstOutlined, n, false, true);
            // The rim: the grown hull where the object itself is not.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            // The rim reads the stencil without writing it, and leaves no depth either, so it does
            // not count as part of the object.
            glStencilMask(0x00);
            glDepthMask(GL_FALSE);
            // The plain build may not have come up yet in this frame, for instance when the items
            // are all textured; this gives it the frame's matrix. LitFor may return without
            // binding it, hence the call below.
            LitFor(false, 0);
            glUseProgram(lit_->program);
            current_ = lit_->program;
            glUniform1i(lit_->outline, 1);
            DrawRuns(f, firstOutlined, n, true);
            glUniform1i(lit_->outline, 0);
            glStencilMask(0xFF);
            glDepthMask(GL_TRUE);
        }
        // The passes that follow draw both sides.
        SetCulling(kNoCulling);
        glDisable(GL_STENCIL_TEST);
    }

    // Runs after the opaque items: it tests against their depth but writes none, so that blended
    // triangles do not hide one another. Nothing is sorted here; they are drawn in the order in
    // which they stand in f.
    void DrawBlended(const FrameData& f, const Matrix4x4& vp) {
        if (f.blended.empty() && f.additive.empty()) return;
        glUseProgram(blend_);
        glUniformMatrix4fv(blendViewProj_, 1, GL_FALSE, vp.m);
        SetCommon(blendCam_, blendFog_, blendFogColor_, f);
        glBindVertexArray(blendVao_);
        glBindBuffer(GL_ARRAY_BUFFER, blendVbo_);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        const size_t total = f.blended.size() + f.additive.size();
        // Null data asks for new storage, so GL need not wait for the last frame's draws. Both
        // lists share it, blended first: with 6 blended and 3 additive vertices the additive draw
        // starts at vertex 6, and 9 / 3 = 3 triangles are counted.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(BlendVertex)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(f.blended.size() * sizeof(BlendVertex)), f.blended.data());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(f.blended.size() * sizeof(BlendVertex)),
                        static_cast<GLsizeiptr>(f.additive.size() * sizeof(BlendVertex)), f.additive.data());
        if (!f.blended.empty()) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.blended.size()));
            ++stats_.drawCalls;
        }
        if (!f.additive.empty()) {
            // The target is left at full weight and light is just added, so the order of these
            // triangles does not matter.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(f.blended.size()), static_cast<GLsizei>(f.additive.size()));
            ++stats_.drawCalls;
        }
        stats_.blendedTriangles = static_cast<int>(total / 3);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // Turns the linear scene into display colours in the back buffer, stretching it when the
    // target has another size. The triangle covers the whole window, so no clear is needed before
    // it. The effects need both f.post and a camera; the gamma is applied in any case.
    void Present(const FrameData& f) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, f.width, f.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        const PostEffects& e = f.effects;
        const bool on = f.post && f.hasCamera;
        int features = 0;
        if (on && e.chromatic > 0) features |= kChroma;
        if (on && e.vignette > 0) features |= kVignette;
        if (on && e.grain > 0) features |= kGrain;
        // Direct texel fetches need one texel per window pixel; with a smaller target they would
        // read past its edge.
        if (targetW_ == f.width && targetH_ == f.height) features |= kSameSize;
        const PostProgram& p = Post(features);
        glUseProgram(p.program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glUniform1i(p.scene, 0);
        glUniform1f(p.grain, on ? e.grain : 0.0f);
        glUniform1f(p.chroma, on ? e.chromatic : 0.0f);
        glUniform1f(p.vignette, on ? e.vignette : 0.0f);
        glUniform1f(p.vigSmooth, e.vignetteSmoothness);
        Color vc = Linear(e.vignetteColor);
        glUniform3f(p.vigColor, vc.r, vc.g, vc.b);
        glUniform1f(p.time, f.time);
        glUniform2f(p.resolution, static_cast<float>(f.width), static_cast<float>(f.height));
        // Applies with the post effects off as well, but not on a screen without a camera.
        glUniform1f(p.brightness, f.hasCamera ? f.brightness : 0.0f);
        glBindVertexArray(postVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    }

    static constexpr int kFogModes = 4;
    static constexpr int kShadowMasks = 1 << kMaxShadowLights;
    // With two slots, 4 masks of used slots times 4 of cube slots make 16 places. Some are not
    // asked for, such as a cube bit for a slot out of use.
    static constexpr int kShadowBuilds = kShadowMasks * kShadowMasks;
    // [fog mode][textured][mask of shadow slots + kShadowMasks * mask of those that are cubes]
    LitProgram litProg_[kFogModes][2][kShadowBuilds];
    bool litFailed_[kFogModes][2][kShadowBuilds] = {};
    uint64_t litFrame_[kFogModes][2][kShadowBuilds] = {};  // the frame whose values a build holds
    int cubeSlots_ = 0;  // this frame's shadow slots that hold a lamp's cube
    uint64_t frameNo_ = 0;
    int fogMode_ = 0;
    GLuint blendProg_[kFogModes] = {};
    const LitProgram* lit_ = nullptr;
    const LitProgram* litTex_ = nullptr;
    // The program bound last, as far as the lit and shadow passes go. Other passes bind theirs
    // without noting it, which works because the first LitFor of a frame binds its build and sets
    // this anew.
    GLuint current_ = 0;
    GLuint blend_ = 0, ui_ = 0, depthOnly_ = 0, whiteTex_ = 0;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    GLint depthViewProj_ = -1;
    PostProgram post_[kPostVariants];
    bool postFailed_[kPostVariants] = {};
    GLuint uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0, fontTex_ = 0;
    const ImFontAtlas* fontAtlas_ = nullptr;
    int fontW_ = 0, fontH_ = 0;
    GLint uiScreen_ = -1, uiFont_ = -1, uiImage_ = -1;
    GLuint instanceVbo_ = 0, blendVao_ = 0, blendVbo_ = 0, postVao_ = 0;
    GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0, lastW_ = 0, lastH_ = 0;
    GLint blendViewProj_ = -1, blendCam_ = -1, blendFog_ = -1, blendFogColor_ = -1;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::vector<uint32_t> order_;
    std::vector<float> depth_;
    std::vector<Instance> instances_;
    // Where the rim copies begin in instances_: the number of opaque items in the frame.
    size_t outlineBase_ = 0;
    // Shadow maps: one depth layer per view, and what each layer was last drawn with.
    GLuint shadowTex_ = 0, shadowFbo_ = 0, shadowInstanceVbo_ = 0;
    int shadowSize_ = 0;
    bool shadowBroken_ = false, shadowsOn_ = false;
    std::vector<uint64_t> shadowKeys_;
    std::vector<uint32_t> casterOrder_;
    std::vector<Instance> casterInstances_;
    LitValues litValues_ = {};
    std::vector<uint8_t> mask_, cull_;
    uint8_t culling_ = kNoCulling;
    int shadowSlot_[kMaxShadowLights] = {};  // the frame lights in the shader's shadow slots
    // Slots in use this frame; entries of shadowSlot_ from this index on may be left over from
    // earlier frames.
    int shadowSlots_ = 0;
};

}  // namespace

// Needs a GL context current on the calling thread. On failure the half-made device is destroyed
// on return, which frees what Init had built. error may be null when the reason is not wanted.
std::unique_ptr<RenderDevice> CreateGLDevice(std::string* error) {
    auto d = std::make_unique<GLDevice>();
    std::string why;
    if (!d->Init(why)) {
        if (error) *error = why;
        return nullptr;
    }
    return d;
}

}  // namespace engine
