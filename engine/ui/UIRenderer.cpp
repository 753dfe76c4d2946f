/*
 * Draws the widgets each frame into ImGui's background draw list and returns the finished draw
 * data. Build opens an ImGui frame, visits the canvas widgets in draw order, adds joysticks and
 * look areas that stand outside a canvas, and closes the frame. DrawObject turns one object into
 * shapes, flipping the engine's upward y into ImGui's downward y and layering background, control,
 * focus frame and label. All renderers share one font atlas, built on first use from the font file
 * list. LayoutText runs the same row layout as the drawing, so its measurements match what appears
 * on screen.
 */
#include "engine/ui/UIRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UINavigator.h"
#include "engine/ui/TouchField.h"
#include "engine/ui/UIInput.h"

namespace engine {

namespace {

// Glyphs are rasterised at this size and scaled when drawn, so a label of 16 pixels uses them at
// half size.
constexpr float kFontPixels = 32.0f;

// Latin with its extensions and combining marks (Vietnamese), Greek, Cyrillic,
// punctuation, currency, arrows and simple shapes.
const ImWchar kWesternRanges[] = {0x0020, 0x024F, 0x0250, 0x02FF, 0x0300, 0x036F, 0x0370, 0x03FF, 0x0400, 0x052F,
                                  0x1E00, 0x1EFF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF,
                                  0x2500, 0x25FF, 0};

// Common simplified Chinese plus every character of the game's term table, so no
// translated line falls outside the atlas.
const ImWchar* ChineseRanges() {
    // Kept per terms file for the life of the process: atlases refer to them.
    static std::map<std::string, ImVector<ImWchar>> byFile;
    const std::string terms = Content::Path("i18n/terms.csv");
    // A reference into a std::map stays valid when other entries are added, and ImGui keeps the
    // range pointer without copying the ranges, so this storage must outlive the atlas build.
    ImVector<ImWchar>& ranges = byFile[terms];
    if (!ranges.empty()) return ranges.Data;
    ImFontGlyphRangesBuilder b;
    // A throwaway atlas, needed only to ask for ImGui's built-in table, which is static data and
    // does not depend on it.
    ImFontAtlas probe;
    b.AddRanges(probe.GetGlyphRangesChineseSimplifiedCommon());
    static const ImWchar kCjkPunctuation[] = {0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};
    b.AddRanges(kCjkPunctuation);
    if (std::string text; Content::Read("i18n/terms.csv", text)) {
        // Adds each character found anywhere in the file, so the columns need no parsing.
        b.AddText(text.c_str());
    } else {
        Debug::LogError("ui: terms table " + terms + " is missing; its characters may not render");
    }
    // Writes merged ranges with a closing zero, which makes the vector non-empty and lets the next
    // call return early.
    b.BuildRanges(&ranges);
    return ranges.Data;
}

ImFontAtlas*& SharedAtlas() {
    static ImFontAtlas* atlas = nullptr;
    return atlas;
}

// Builds the atlas on the first call and returns the same one afterwards. Changes to FontFiles
// after that call have no effect.
ImFontAtlas* BuiltAtlas() {
    ImFontAtlas*& atlas = SharedAtlas();
    if (atlas) return atlas;
    atlas = IM_NEW(ImFontAtlas)();
    UIRenderer::LoadFonts(*atlas, UIRenderer::FontFiles(), kFontPixels);
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    // Has ImGui produce the pixel data now; the pointer and size are not used here.
    atlas->GetTexDataAsAlpha8(&px, &w, &h);
    // Text commands carry this id, while image commands carry a Texture2D pointer in the same
    // field, so whatever draws the lists has to tell the two apart.
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    return atlas;
}

// Channels are clamped before rounding, so overbright colours cannot spill into a neighbouring
// byte. An opaque colour with alphaScale 0.45 gets alpha 115 (0.45 * 255 = 114.75).
ImU32 ToImColor(const Color& c, float alphaScale = 1.0f) {
    auto b = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alphaScale));
}

}  // namespace

std::vector<std::string>& UIRenderer::FontFiles() {
    static std::vector<std::string> files = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                             "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
    return files;
}

// Files that fail are logged and skipped. The return value counts those merged, and 0 means that
// the built-in font is in use.
int UIRenderer::LoadFonts(ImFontAtlas& atlas, const std::vector<std::string>& files, float pixelSize) {
    int loaded = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            Debug::LogError("ui: font file " + file + " is missing");
            continue;
        }
        ImFontConfig cfg;
        // Merging needs a font to merge into, so the first file that loads becomes the base, even
        // when it is not the first in the list.
        cfg.MergeMode = loaded > 0;
        cfg.OversampleH = 1;  // the atlas holds thousands of Chinese glyphs: keep it small
        cfg.PixelSnapH = true;
        // The ranges follow the position in the list, not the load result: the first entry gets
        // the western ranges and later ones the Chinese, even if the first is missing.
        const ImWchar* ranges = i == 0 ? kWesternRanges : ChineseRanges();
        if (!atlas.AddFontFromFileTTF(file.c_str(), pixelSize, &cfg, ranges)) {
            Debug::LogError("ui: font file " + file + " cannot be read");
            continue;
        }
        ++loaded;
    }
    // An atlas without a font cannot be drawn with, so a fallback is added before the build.
    if (loaded == 0) {
        Debug::LogError("ui: no font could be loaded; using the built-in placeholder font");
        ImFontConfig cfg;
        cfg.SizePixels = pixelSize;
        atlas.AddFontDefault(&cfg);
    }
    if (!atlas.Build()) {
        Debug::LogError("ui: the font atlas cannot be built; using the built-in placeholder font");
        // Clear drops the fonts and their input data, so the second build starts from the default
        // font alone.
        atlas.Clear();
        atlas.AddFontDefault();
        atlas.Build();
        loaded = 0;
    }
    return loaded;
}

void* UIRenderer::Atlas() { return BuiltAtlas(); }

UIRenderer::UIRenderer() {
    // Creating a context must not change which one the caller has current, so the previous one is
    // put back at the end.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // A context that is given an atlas does not own it, so destroying one renderer leaves the
    // shared fonts intact for others.
    context_ = ImGui::CreateContext(BuiltAtlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names stop ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Tells ImGui that draw commands may carry a vertex offset, which lets one list exceed 64K
    // vertices with 16-bit indices. The code that draws the lists must honour that offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::SetCurrentContext(previous);
}

UIRenderer::~UIRenderer() {
    if (context_) ImGui::DestroyContext(context_);
}

// The result belongs to the ImGui context and is valid until the next Build or the end of this
// renderer.
const void* UIRenderer::Build(int width, int height, float dt) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // At least one pixel each way, so a minimised window still gives a usable frame.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    // ImGui requires a positive time step after its first frame, so a paused or zero dt becomes a
    // sixtieth of a second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    ImGui::NewFrame();
    // The background list accepts shapes without any ImGui window being open. It is valid for this
    // frame only and is fetched again after each NewFrame.
    list_ = ImGui::GetBackgroundDrawList();
    font_ = io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
    screenH_ = io.DisplaySize.y;
    widgetsDrawn_ = 0;
    UIInput::VisitInDrawOrder([this](GameObject* go) { DrawObject(go); });
    // Move widgets kept in plain pixels, outside any canvas.
    for (Joystick* j : FindObjectsOfType<Joystick>())
        if (j->isActiveAndEnabled() && !Canvas::Of(j)) DrawObject(j->gameObject());
    for (TouchField* t : FindObjectsOfType<TouchField>())
        if (t->isActiveAndEnabled() && !Canvas::Of(t)) DrawObject(t->gameObject());
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Empty draw data becomes nullptr, so callers need a single check.
    return data && data->CmdListsCount > 0 && data->TotalVtxCount > 0 ? data : nullptr;
}

namespace {
struct Box {
    ImVec2 min, max;
    float w() const { return max.x - min.x; }
    float h() const { return max.y - min.y; }
    ImVec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

// The largest box of the picture's shape centred in b.
Box Fit(const Box& b, int w, int h) {
    // A degenerate picture or box returns the box itself, which avoids a division by zero.
    if (w <= 0 || h <= 0 || b.w() <= 0 || b.h() <= 0) return b;
    // The smaller ratio decides: a 200 x 100 picture in a 100 x 100 box gets k = 0.5 and is drawn
    // 100 x 50, centred.
    const float k = std::min(b.w() / static_cast<float>(w), b.h() / static_cast<float>(h));
    const ImVec2 c = b.center(), half{static_cast<float>(w) * k * 0.5f, static_cast<float>(h) * k * 0.5f};
    return {{c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y}};
}

// Nine patches: the corners at their own size (in canvas units, one per picture
// pixel), the edges stretched along, the middle both ways; borders shrink to fit a small box.
void DrawSliced(ImDrawList* list, Texture2D* tex, const Image& img, const Box& b, float scale, ImU32 col) {
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    float l = img.border[0] * scale, bo = img.border[1] * scale, r = img.border[2] * scale, t = img.border[3] * scale;
    // Opposite borders shrink by the same factor when they would overlap. Left and right of 40
    // each in a box 60 wide give kx = 0.75, so each becomes 30 and the middle column vanishes.
    const float kx = l + r > b.w() ? b.w() / (l + r) : 1.0f, ky = t + bo > b.h() ? b.h() / (t + bo) : 1.0f;
    l *= kx, r *= kx, t *= ky, bo *= ky;
    // Screen y grows downwards: the top border is the first row.
    const float xs[4] = {b.min.x, b.min.x + l, b.max.x - r, b.max.x};
    const float ys[4] = {b.min.y, b.min.y + t, b.max.y - bo, b.max.y};
    // Texture coordinates use the unscaled borders, so a shrunken corner still shows its whole
    // piece of the picture.
    const float us[4] = {0, img.border[0] / tw, 1 - img.border[2] / tw, 1};
    const float vs[4] = {0, img.border[3] / th, 1 - img.border[1] / th, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                list->AddImage(static_cast<ImTextureID>(tex), {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                               {us[i + 1], vs[j + 1]}, col);
}


using Rows = std::vector<std::pair<const char*, const char*>>;

// Wraps a label into rows for a box; best fit shrinks it until it fits the height and
// no word is wider than the box. Returns the font size used.
float LayoutRows(ImFont* font, const Text& t, float boxW, float boxH, float scale, Rows& rows) {
    float size = std::max(1.0f, static_cast<float>(t.fontSize) * scale);
    const char* begin = t.text.c_str();
    const char* end = begin + t.text.size();
    const float wrap = std::max(1.0f, boxW);
    // Splits the text for a font size. Each pass ends a row at a wrap point or a newline, so an
    // empty line keeps its own empty row.
    auto lines = [&](float sz, Rows& out) {
        out.clear();
        const float k = sz / font->FontSize;
        const char* s = begin;
        while (s < end) {
            const char* nl = std::find(s, end, '\n');
            const char* e = font->CalcWordWrapPositionA(k, s, nl, wrap);
            // When not even one character fits, a byte is taken anyway, otherwise the loop would
            // never advance. At a newline the row stays empty.
            if (e == s) e = std::min(nl, s + 1);
            out.push_back({s, e});
            s = e;
            while (s < end && (*s == ' ' || *s == '\t')) ++s;
            // Consumes the newline only when the row reached it, so a line break in the text does
            // not add a second, empty row.
            if (s < end && *s == '\n' && s == nl) ++s;
        }
    };
    lines(size, rows);
    // A word wider than the box would be cut inside it: best fit shrinks the text instead.
    auto wordTooWide = [&](float sz) {
        const char* s = begin;
        while (s < end) {
            while (s < end && (*s == ' ' || *s == '\n' || *s == '\t')) ++s;
            const char* e = s;
            while (e < end && *e != ' ' && *e != '\n' && *e != '\t') ++e;
            if (e > s && font->CalcTextSizeA(sz, FLT_MAX, 0, s, e).x > wrap) return true;
            s = e;
        }
        return false;
    };
    // Each round takes a tenth off, for example 20, 18, 16.2, and wraps again, since smaller text
    // may need fewer rows. It stops once the size is 6 or less, even if the text still does not
    // fit.
    if (t.resizeTextForBestFit)
        while (size > 6 && (rows.size() * size > boxH || wordTooWide(size))) {
            size *= 0.9f;
            lines(size, rows);
        }
    return size;
}

void DrawText(ImDrawList* list, ImFont* font, const Text& t, const Box& b, float scale) {
    if (!font || t.text.empty() || t.color.a <= 0) return;
    Rows rows;
    const float size = LayoutRows(font, t, b.w(), b.h(), scale, rows);
    // The nine alignments run row by row, so 5 gives column 2 and row 1: right, middle.
    const int a = static_cast<int>(t.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The block height is rows times font size. Text taller than the box runs over the bottom when
    // aligned to the top, and over both ends when centred.
    const float total = static_cast<float>(rows.size()) * size;
    float y = row == 0 ? b.min.y : (row == 1 ? b.min.y + (b.h() - total) * 0.5f : b.max.y - total);
    const ImU32 col = ToImColor(t.color);
    for (auto& [s, e] : rows) {
        const float lw = font->CalcTextSizeA(size, FLT_MAX, 0, s, e).x;
        const float x = column == 0 ? b.min.x : (column == 1 ? b.min.x + (b.w() - lw) * 0.5f : b.max.x - lw);
        // Whole pixel positions keep the glyph edges sharp.
        list->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), col, s, e);
        y += size;
    }
}
}  // namespace

// Needs the atlas but no open ImGui frame. The rows are copied into strings, so the result
// outlives the Text; with no font or no text it is empty.
UIRenderer::TextLines UIRenderer::LayoutText(const Text& t, float width, float height, float scale) {
    TextLines out;
    auto* atlas = static_cast<ImFontAtlas*>(Atlas());
    ImFont* font = atlas && !atlas->Fonts.empty() ? atlas->Fonts[0] : nullptr;
    if (!font || t.text.empty()) return out;
    Rows rows;
    out.size = LayoutRows(font, t, width, height, scale, rows);
    for (auto& [s, e] : rows) {
        out.lines.emplace_back(s, e);
        out.widest = std::max(out.widest, font->CalcTextSizeA(out.size, FLT_MAX, 0, s, e).x);
    }
    return out;
}

void UIRenderer::DrawObject(GameObject* go) {
    const RectTransform* anchor = go->GetComponent<RectTransform>();
    Joystick* joystick = go->GetComponent<Joystick>();
    TouchField* look = go->GetComponent<TouchField>();
    Rect r;
    // Joysticks and look areas supply their own rectangle and so work without a RectTransform.
    // Anything else needs one, and the canvas object itself is not drawn.
    if (joystick) {
        r = joystick->ScreenRect();
    } else if (look) {
        r = look->ScreenRect();
    } else {
        if (!anchor || go->GetComponent<Canvas>()) return;
        r = anchor->ScreenRect();
    }
    if (r.width <= 0 || r.height <= 0) return;
    // Flips y: on a screen 1080 high, a rectangle with y 100 and height 50 runs from 930 down to
    // 980.
    const Box b{{r.x, screenH_ - (r.y + r.height)}, {r.x + r.width, screenH_ - r.y}};
    const bool inCanvas = anchor && anchor->NearestCanvas();
    const float scale = inCanvas ? anchor->ScaleFactor() : 1.0f;
    // Masks above (a scroll view's viewport) clip what is drawn here.
    Rect clip;
    const bool clipped = inCanvas && anchor->ClipRect(clip);
    if (clipped) {
        // Returns before anything is pushed, so pushes and pops stay balanced.
        if (clip.width <= 0 || clip.height <= 0 || !clip.Overlaps(r)) return;
        // The last argument intersects this clip with the one already in force instead of
        // replacing it.
        list_->PushClipRect({clip.x, screenH_ - (clip.y + clip.height)}, {clip.x + clip.width, screenH_ - clip.y}, true);
    }
    // Pops the clip when DrawObject returns, whichever way it leaves, so it cannot leak onto the
    // next widget.
    struct PopClip {
        ImDrawList* list;
        bool on;
        ~PopClip() {
            if (on) list->PopClipRect();
        }
    } popClip{list_, clipped};
    bool drew = false;

    auto* selectable = go->GetComponent<Selectable>();
    // Pressed widgets darken, disabled ones fade, as the player expects of a button.
    float tint = 1.0f, fade = 1.0f;
    if (selectable) {
        if (!selectable->IsInteractable()) fade = 0.45f;
        else if (UIInput::IsHeld(selectable)) tint = 0.7f;
    }

    if (auto* img = go->GetComponent<Image>(); img && img->isActiveAndEnabled()) {
        Color c = img->color;
        c.r *= tint, c.g *= tint, c.b *= tint;
        const bool filled = img->type == Image::Type::Filled;
        const float amount = Mathf::Clamp01(img->fillAmount);
        Texture2D* tex = img->spriteTexture();
        // The size check protects the divisions by width and height in DrawSliced. A texture
        // without a size falls through to the plain image.
        if (tex && img->type == Image::Type::Sliced && tex->width() > 0 && tex->height() > 0) {
            if (c.a > 0) DrawSliced(list_, tex, *img, b, scale, ToImColor(c, fade));
        } else if (tex) {
            Box area = img->preserveAspect ? Fit(b, tex->width(), tex->height()) : b;
            ImVec2 uv1{1, 1};
            if (filled) {
                // The picture is cut off, not squeezed: at 0.25 a picture 200 wide is drawn 50
                // wide and shows its left quarter, because uv1.x shrinks with the box.
                area.max.x = area.min.x + area.w() * amount;
                uv1.x = amount;
            }
            if (area.w() > 0 && c.a > 0) list_->AddImage(static_cast<ImTextureID>(tex), area.min, area.max, {0, 0}, uv1, ToImColor(c, fade));
        } else {
            Box fill = b;
            if (filled) fill.max.x = b.min.x + b.w() * amount;
            if (fill.w() > 0 && c.a > 0) list_->AddRectFilled(fill.min, fill.max, ToImColor(c, fade), 6.0f * scale);
        }
        drew = true;
    } else if (auto* raw = go->GetComponent<RawImage>(); raw && raw->isActiveAndEnabled() && raw->texture()) {
        const Rect& uv = raw->uvRect;
        if (raw->color.a > 0)
            list_->AddImage(static_cast<ImTextureID>(raw->texture()), b.min, b.max, {uv.x, uv.y},
                            {uv.x + uv.width, uv.y + uv.height}, ToImColor(raw->color, fade));
        // Set even when the colour is fully transparent, so such widgets still count as drawn.
        drew = true;
    } else if (dynamic_cast<Button*>(selectable)) {
        // The stock button look, used only when neither an active Image nor a RawImage with a
        // texture gives it a background.
        const float g = 0.16f * tint;
        list_->AddRectFilled(b.min, b.max, ToImColor(Color(g, g, g * 1.1f, 0.8f), fade), 8.0f * scale);
        list_->AddRect(b.min, b.max, ToImColor(Color(0.8f, 0.78f, 0.72f, 0.6f), fade), 8.0f * scale, 0, 2.0f * scale);
        drew = true;
    }

    if (auto* toggle = dynamic_cast<Toggle*>(selectable); toggle && toggle->drawCheckBox) {
        // In a box 200 x 50 the square is 40 wide and sits 5 pixels in from the left, top and
        // bottom, which leaves the rest of the width for a label.
        const float side = std::min(b.h(), b.w()) * 0.8f;
        const ImVec2 p0{b.min.x + (b.h() - side) * 0.5f, b.center().y - side * 0.5f};
        const ImVec2 p1{p0.x + side, p0.y + side};
        list_->AddRectFilled(p0, p1, ToImColor(Color(0.1f, 0.1f, 0.1f, 0.85f), fade), 3.0f * scale);
        list_->AddRect(p0, p1, ToImColor(Color(0.85f, 0.82f, 0.75f, 1), fade), 3.0f * scale, 0, 2.0f * scale);
        if (toggle->isOn()) {
            const float in = side * 0.22f;
            list_->AddRectFilled({p0.x + in, p0.y + in}, {p1.x - in, p1.y - in}, ToImColor(Color(0.9f, 0.85f, 0.6f, 1), fade),
                                 2.0f * scale);
        }
        drew = true;
    }

    if (auto* slider = dynamic_cast<Slider*>(selectable)) {
        const float t = Mathf::Clamp01(slider->normalizedValue());
        // The bar is about a quarter of the height, but at least 4 pixels thick, so it stays
        // visible on thin sliders.
        const float cy = b.center().y, half = std::max(2.0f, b.h() * 0.12f);
        const float x = b.min.x + b.w() * t;
        // One the player cannot move shows progress (the loading bar): no handle, not greyed out.
        const bool progress = !slider->interactable;
        const float a = progress ? 1.0f : fade;
        list_->AddRectFilled({b.min.x, cy - half}, {b.max.x, cy + half}, ToImColor(Color(0.15f, 0.15f, 0.15f, 0.9f), a), half);
        list_->AddRectFilled({b.min.x, cy - half}, {x, cy + half}, ToImColor(Color(0.75f, 0.65f, 0.45f, 1), a), half);
        // The handle is centred on the value, so at either end half of it reaches past the bar.
        if (!progress)
            list_->AddCircleFilled({x, cy}, std::max(4.0f, b.h() * 0.4f),
                                   ToImColor(Color(0.92f * tint, 0.9f * tint, 0.85f * tint, 1), fade), 24);
        drew = true;
    }

    if (joystick && joystick->isActiveAndEnabled()) {
        const float radius = 0.5f * std::min(b.w(), b.h()) * std::max(0.05f, joystick->sizeScale);
        const ImVec2 c = b.center();
        list_->AddCircleFilled(c, radius, IM_COL32(20, 20, 24, 110), 48);
        list_->AddCircle(c, radius, IM_COL32(220, 215, 200, 170), 48, std::max(1.5f, 3.0f * scale));
        const Vector2 v = joystick->value();
        const float reach = radius * Mathf::Clamp01(joystick->handleRange);
        // The joystick value has y upwards and the screen has it downwards, hence the minus. With
        // a radius of 100 and a handleRange of 0.5, full deflection moves the handle 50 pixels.
        const ImVec2 h{c.x + v.x * reach, c.y - v.y * reach};
        const int shade = joystick->isTouched() ? 255 : 225;
        list_->AddCircleFilled(h, radius * 0.42f, IM_COL32(shade, shade - 8, shade - 25, 220), 32);
        drew = true;
    }

    if (look && look->isActiveAndEnabled()) {
        // A faint ring in the middle of the area marks where dragging turns the view.
        // No frame: its edges read as stray lines across the picture. No fill: half the
        // screen blended costs software GL a millisecond a frame.
        const ImU32 edge = look->Pressed() ? IM_COL32(235, 230, 215, 90) : IM_COL32(235, 230, 215, 45);
        const float ring = std::min(b.w(), b.h()) * 0.08f;
        list_->AddCircle(b.center(), ring, edge, 32, std::max(1.0f, 2.0f * scale));
        drew = true;
    }

    // Focused returns only interactable widgets, so a disabled one never gets the frame. A mask
    // clips the frame as it does the rest of the widget.
    if (selectable && selectable == UINavigator::Focused()) {
        // The keyboard or pad focus: a bright frame just outside the widget.
        const float g = 3.0f * scale;
        list_->AddRect({b.min.x - g, b.min.y - g}, {b.max.x + g, b.max.y + g}, IM_COL32(245, 200, 90, 255), 8.0f * scale, 0,
                       std::max(2.0f, 3.0f * scale));
        drew = true;
    }

    // Text comes last so that a label on the same object lies over its background and control.
    if (auto* text = go->GetComponent<Text>(); text && text->isActiveAndEnabled()) {
        DrawText(list_, font_, *text, b, scale);
        drew = true;
    }
    // Counts the object once, however many parts it drew.
    if (drew) ++widgetsDrawn_;
}

}  // namespace engine
