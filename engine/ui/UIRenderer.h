#pragma once
#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;
struct ImGuiContext;

namespace engine {

class GameObject;
class Text;

// Turns the widget model into Dear ImGui draw lists: canvases back to front, each
// widget drawn from its state where its rect transform puts it on the current
// screen. It only reads the widgets; the device draws the lists over the picture.
class UIRenderer {
public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // This frame's lists for a screen of the given size (an ImDrawData*), or nullptr
    // when there is nothing to draw.
    const void* Build(int width, int height, float dt);
    // The font atlas the lists refer to (an ImFontAtlas*; its texture is the font's).
    static void* Atlas();
    int widgetsDrawn() const { return widgetsDrawn_; }

    // The font files merged into the UI font, in order: a Latin/Vietnamese/Cyrillic
    // face, then a Chinese one. Set before the first UI frame of the process.
    static std::vector<std::string>& FontFiles();
    // Loads the files into `atlas` at the given pixel size, each merged into the first.
    // A missing or unreadable file is a logged error naming it; with none loaded the
    // atlas gets ImGui's built-in font. Returns how many files were loaded.
    static int LoadFonts(ImFontAtlas& atlas, const std::vector<std::string>& files, float pixelSize);

    // How a label lays out in a box of width x height pixels at a canvas scale: its
    // lines as drawn, the font size used and the widest line's width (tests check
    // that nothing is cut).
    struct TextLines {
        float size = 0;
        float widest = 0;
        std::vector<std::string> lines;
    };
    static TextLines LayoutText(const Text& t, float width, float height, float scale);

private:
    void DrawObject(GameObject* go);
    ImGuiContext* context_ = nullptr;
    ImDrawList* list_ = nullptr;
    ImFont* font_ = nullptr;
    float screenH_ = 0;
    int widgetsDrawn_ = 0;
};

}  // namespace engine
