// Makes the greybox textures in content/textures/ from fixed seeds, so every run
// writes the same files: plaster for walls, floor planks, wallpaper (a JPEG), the
// HUD's key icon and the hint screens' and carried-item bar's pictures.
//   texturesynth [OUT_DIR]   (default: content/textures)
#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
    Picture(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4, 255) {}
    void Set(int x, int y, float r, float g, float b, float a = 1) {
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = q(r), p[1] = q(g), p[2] = q(b), p[3] = q(a);
    }
};

// Value noise that tiles over `period` cells, so the textures repeat without seams.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Lattice(int x, int y, int period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65535.0f;
}
float Noise(float x, float y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}
float Fbm(float u, float v, int base, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 5; ++o) {
        const int period = base << o;
        sum += amp * Noise(u * period, v * period, period, seed + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

Picture Plaster() {
    Picture p(256, 256);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = x / 256.0f, v = y / 256.0f;
            const float n = Fbm(u, v, 4, 11);
            const float stain = std::clamp((Fbm(u, v, 2, 23) - 0.55f) * 3.0f, 0.0f, 1.0f);
            // A thin dark vein where the noise crosses its middle: cracks in old plaster.
            const float crack = std::clamp(1.0f - std::abs(Fbm(u, v, 3, 37) - 0.5f) * 60.0f, 0.0f, 1.0f);
            const float l = 0.62f + (n - 0.5f) * 0.25f - stain * 0.18f - crack * 0.3f;
            p.Set(x, y, l * 1.02f, l * 0.97f, l * 0.88f);
        }
    return p;
}

Picture Planks() {
    Picture p(256, 256);
    const int plank = 32;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const int row = y / plank;
            const float u = x / 256.0f, v = y / 256.0f;
            // Grain runs along the plank; each plank gets its own shade and joint.
            const float grain = Fbm(u * 0.25f + row * 0.37f, v * 4.0f, 4, 51 + row);
            const float shade = 0.85f + 0.15f * Lattice(row, 0, 8, 7);
            const bool joint = (y % plank) == 0 || (x + row * 97) % 256 == 0;
            float l = (0.35f + grain * 0.25f) * shade;
            if (joint) l *= 0.35f;
            p.Set(x, y, l * 1.25f, l * 0.9f, l * 0.6f);
        }
    return p;
}

Picture Wallpaper() {
    Picture p(256, 256);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = x / 256.0f, v = y / 256.0f;
            // Faded vertical stripes with a small repeated diamond, yellowed with age.
            const float stripe = 0.5f + 0.5f * std::cos(u * 8 * 6.2831853f);
            const float dx = std::abs(std::fmod(u * 8, 1.0f) - 0.5f), dy = std::abs(std::fmod(v * 8, 1.0f) - 0.5f);
            const float diamond = dx + dy < 0.16f ? 1.0f : 0.0f;
            const float age = Fbm(u, v, 2, 71);
            const float l = 0.45f + stripe * 0.08f - diamond * 0.12f - age * 0.12f;
            p.Set(x, y, l * 0.95f, l * 0.85f, l * 0.7f);
        }
    return p;
}

Picture KeyIcon() {
    Picture p(128, 128);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // A ring bow, a shaft and two teeth, brass on a clear background (soft edges).
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float ring = std::abs(std::hypot(fx - 38, fy - 64) - 18) - 7;
            const float shaft = std::max(std::abs(fy - 64) - 5, std::max(fx - 112, 52 - fx));
            const float tooth1 = std::max(std::abs(fx - 98) - 5, std::max(fy - 86, 64 - fy));
            const float tooth2 = std::max(std::abs(fx - 84) - 4, std::max(fy - 80, 64 - fy));
            const float d = std::min(std::min(ring, shaft), std::min(tooth1, tooth2));
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float lit = 0.75f + 0.25f * (1.0f - fy / 128.0f);
            p.Set(x, y, 0.85f * lit, 0.66f * lit, 0.28f * lit, a);
        }
    return p;
}

// UI pictures drawn from signed distances (negative inside), white or lightly shaded so
// an Image's colour tints them; edges are a pixel soft.
template <class F>
Picture Shape(int size, F dist, float r = 1, float g = 1, float b = 1) {
    Picture p(size, size);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float d = dist(x + 0.5f, y + 0.5f);
            const float lit = 0.85f + 0.15f * (1.0f - (y + 0.5f) / size);
            p.Set(x, y, r * lit, g * lit, b * lit, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    return p;
}
float Box(float x, float y, float cx, float cy, float hw, float hh) {
    return std::max(std::abs(x - cx) - hw, std::abs(y - cy) - hh);
}
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Ring(float x, float y, float cx, float cy, float r, float w) { return std::abs(Circle(x, y, cx, cy, r)) - w; }
// Distance to a segment, minus a half width: a stroke.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float w) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - w;
}

void WriteUi(const std::string& out, bool& ok);

// Text drawn with stb's bitmap font, `scale` pixels per font unit, centred on (cx, cy).
void DrawText(Picture& p, const char* text, float cx, float cy, float scale, float r, float g, float b) {
    static char buffer[64000];
    char copy[64];
    std::snprintf(copy, sizeof copy, "%s", text);
    const int quads = stb_easy_font_print(0, 0, copy, nullptr, buffer, sizeof buffer);
    const float w = static_cast<float>(stb_easy_font_width(copy)) * scale, h = 7 * scale;
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        const float* a = v + q * 16;  // four vertices of x, y, z and a packed colour
        const float x0 = cx - w / 2 + a[0] * scale, y0 = cy - h / 2 + a[1] * scale;
        const float x1 = cx - w / 2 + a[8] * scale, y1 = cy - h / 2 + a[9] * scale;
        for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x)
                if (x >= 0 && y >= 0 && x < p.w && y < p.h) p.Set(x, y, r, g, b);
    }
}

// The talking board: the alphabet in two arcs, the numbers, YES, NO and GOOD BYE on old
// varnished wood. Where each letter sits (u, v across the board) is shared with the
// planchette's clip: row one at v 0.40, row two at 0.58, each arched 0.10 up in its middle.
Picture OuijaBoard() {
    Picture p(512, 344);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const float u = static_cast<float>(x) / p.w, v = static_cast<float>(y) / p.h;
            const float grain = Fbm(u * 0.5f, v * 4.0f, 4, 31);
            const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
            const float dark = edge < 0.03f ? 0.55f : (edge < 0.045f ? 0.85f : 1.0f);
            p.Set(x, y, (0.62f + 0.12f * grain) * dark, (0.47f + 0.1f * grain) * dark, (0.3f + 0.07f * grain) * dark);
        }
    const float ink[3] = {0.12f, 0.07f, 0.04f};
    auto arc = [&](const char* row, float base) {
        const int n = static_cast<int>(std::strlen(row));
        for (int i = 0; i < n; ++i) {
            const float u = 0.1f + 0.8f * i / (n - 1), t = (u - 0.5f) / 0.4f;
            const float v = base - 0.10f * (1 - t * t);
            const char c[2] = {row[i], 0};
            DrawText(p, c, u * p.w, v * p.h, 3.2f, ink[0], ink[1], ink[2]);
        }
    };
    arc("ABCDEFGHIJKLM", 0.40f);
    arc("NOPQRSTUVWXYZ", 0.58f);
    const char* digits = "1234567890";
    for (int i = 0; i < 10; ++i) {
        const char c[2] = {digits[i], 0};
        DrawText(p, c, (0.2f + 0.6f * i / 9) * p.w, 0.76f * p.h, 2.6f, ink[0], ink[1], ink[2]);
    }
    DrawText(p, "YES", 0.14f * p.w, 0.12f * p.h, 3.0f, ink[0], ink[1], ink[2]);
    DrawText(p, "NO", 0.86f * p.w, 0.12f * p.h, 3.0f, ink[0], ink[1], ink[2]);
    DrawText(p, "GOOD BYE", 0.5f * p.w, 0.92f * p.h, 2.6f, ink[0], ink[1], ink[2]);
    return p;
}

bool WritePng(const std::string& file, const Picture& p) {
    return stbi_write_png(file.c_str(), p.w, p.h, 4, p.px.data(), p.w * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "content/textures";
    std::error_code ec;
    std::filesystem::create_directories(out + "/ui", ec);
    bool ok = WritePng(out + "/plaster.png", Plaster());
    ok = WritePng(out + "/planks.png", Planks()) && ok;
    ok = WritePng(out + "/ui/key.png", KeyIcon()) && ok;
    ok = WritePng(out + "/ouija_board.png", OuijaBoard()) && ok;
    WriteUi(out, ok);
    const Picture paper = Wallpaper();
    ok = stbi_write_jpg((out + "/wallpaper.jpg").c_str(), paper.w, paper.h, 4, paper.px.data(), 90) != 0 && ok;
    std::printf("%s textures in %s\n", ok ? "wrote" : "FAILED to write", out.c_str());
    return ok ? 0 : 1;
}

namespace {
bool WriteShape(const std::string& file, const Picture& p) { return WritePng(file, p); }

// The hint screens' and the carried-item bar's pictures.
void WriteUi(const std::string& out, bool& ok) {
    const std::string ui = out + "/ui/";
    // New-hint mark and the hint button's dot: a disc.
    ok = WriteShape(ui + "hint_new.png", Shape(48, [](float x, float y) { return Circle(x, y, 24, 24, 17); })) && ok;
    // A done hint: a tick.
    ok = WriteShape(ui + "hint_done.png", Shape(48, [](float x, float y) {
             return std::min(Stroke(x, y, 9, 25, 20, 36, 4.5f), Stroke(x, y, 20, 36, 40, 12, 4.5f));
         })) && ok;
    // The chosen row's arrow.
    ok = WriteShape(ui + "arrow.png", Shape(48, [](float x, float y) {
             return std::min(Stroke(x, y, 16, 8, 34, 24, 5), Stroke(x, y, 34, 24, 16, 40, 5));
         })) && ok;
    // The location marker: a ring round a dot, over the quest's object.
    ok = WriteShape(ui + "marker.png", Shape(96, [](float x, float y) {
             return std::min(Ring(x, y, 48, 48, 34, 5), Circle(x, y, 48, 48, 10));
         }, 1.0f, 0.86f, 0.5f)) && ok;
    // Item hints: a satchel; puzzle hints: a cog.
    ok = WriteShape(ui + "hint_item.png", Shape(96, [](float x, float y) {
             const float bag = Box(x, y, 48, 58, 30, 24) - 4;
             const float handle = std::max(Ring(x, y, 48, 34, 14, 4), y - 34);
             const float flap = -Box(x, y, 48, 46, 26, 2.5f);
             return std::min(std::max(bag, flap), handle);
         }, 0.86f, 0.72f, 0.5f)) && ok;
    ok = WriteShape(ui + "hint_puzzle.png", Shape(96, [](float x, float y) {
             const float a = std::atan2(y - 48, x - 48);
             const float teeth = 30 + 7 * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
             const float gear = std::hypot(x - 48, y - 48) - teeth;
             return std::max(gear, -Circle(x, y, 48, 48, 11));
         }, 0.78f, 0.8f, 0.86f)) && ok;
    // Carried-item bar: an empty slot's frame, the padlock, the slot to be had on request,
    // and the picture of an item without one of its own.
    ok = WriteShape(ui + "slot_empty.png", Shape(96, [](float x, float y) {
             return std::abs(Box(x, y, 48, 48, 40, 40) + 8) - 2.5f;
         }, 0.7f, 0.68f, 0.62f)) && ok;
    ok = WriteShape(ui + "slot_lock.png", Shape(96, [](float x, float y) {
             const float body = Box(x, y, 48, 60, 22, 17) - 3;
             const float shackle = std::max(Ring(x, y, 48, 40, 14, 4), y - 44);
             const float hole = -(Circle(x, y, 48, 58, 4.5f));
             return std::max(std::min(body, shackle), hole);
         }, 0.62f, 0.6f, 0.58f)) && ok;
    ok = WriteShape(ui + "slot_get.png", Shape(96, [](float x, float y) {
             const float plus = std::min(Box(x, y, 48, 48, 5, 20), Box(x, y, 48, 48, 20, 5));
             return std::min(Ring(x, y, 48, 48, 34, 3.5f), plus);
         }, 0.95f, 0.82f, 0.45f)) && ok;
    // Kinds of carried item that have a picture of their own.
    ok = WriteShape(ui + "hammer.png", Shape(96, [](float x, float y) {
             return std::min(Stroke(x, y, 30, 78, 58, 34, 6), Box(x, y, 60, 30, 22, 9) - 2);
         }, 0.72f, 0.7f, 0.68f)) && ok;
    ok = WriteShape(ui + "book.png", Shape(96, [](float x, float y) {
             const float cover = Box(x, y, 48, 48, 26, 34) - 3;
             const float spine = -Box(x, y, 28, 48, 2, 30);
             return std::max(cover, spine);
         }, 0.62f, 0.3f, 0.24f)) && ok;
    ok = WriteShape(ui + "note.png", Shape(96, [](float x, float y) {
             const float sheet = Box(x, y, 48, 48, 26, 34) - 1;
             float lines = 1e9f;
             for (int i = 0; i < 5; ++i) lines = std::min(lines, Box(x, y, 48, 30 + i * 9.0f, 17, 1.2f));
             return std::max(sheet, -lines);
         }, 0.9f, 0.86f, 0.74f)) && ok;
    ok = WriteShape(ui + "doll.png", Shape(96, [](float x, float y) {
             const float head = Circle(x, y, 48, 28, 13);
             const float body = std::max(Box(x, y, 48, 62, 18, 20) - 4, -Box(x, y, 48, 84, 3, 4));
             return std::min(head, body);
         }, 0.9f, 0.78f, 0.74f)) && ok;
    ok = WriteShape(ui + "item.png", Shape(96, [](float x, float y) {
             // A wrapped bundle tied with string.
             const float bundle = Box(x, y, 48, 52, 28, 22) - 6;
             const float string = std::min(Box(x, y, 48, 52, 3, 28), Box(x, y, 48, 52, 34, 3));
             return std::max(bundle, -string);
         }, 0.8f, 0.66f, 0.45f)) && ok;
}
}  // namespace
