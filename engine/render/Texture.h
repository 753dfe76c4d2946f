#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture on the CPU: RGBA8 pixels, top row first. The GL device uploads it (with
// mipmaps unless switched off) the first time it is drawn and again whenever its
// version changes, so a texture fed from the CPU (a video frame) is just SetPixels.
// Headless runs never upload; the size is known all the same.
class Texture2D {
public:
    Texture2D();
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    std::string name;       // file under content/textures, or a label
    bool mipmaps = true;    // smaller copies for far or shrunk views
    bool repeat = true;     // wraps (tiling) instead of clamping at the edges
    bool placeholder = false;  // the checker standing in for a file that would not load

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint64_t id() const { return id_; }
    // Bumped by every SetPixels; the device re-uploads when it changes.
    uint64_t version() const { return version_; }
    // Replaces the picture; rgba holds width*height*4 bytes, top row first. False (and
    // nothing changed) for a bad size.
    bool SetPixels(int width, int height, const uint8_t* rgba);
    bool SetPixels(int width, int height, std::vector<uint8_t>&& rgba);
    // Takes rgba as the new picture and hands back the old one's buffer, so a stream of
    // pictures (a video) reuses two buffers instead of allocating each time.
    bool SwapPixels(int width, int height, std::vector<uint8_t>& rgba);

    // Ids of textures destroyed since the last call: the device frees their GPU copies.
    static std::vector<uint64_t> TakeReleased();

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_ = 0;
    uint64_t version_ = 0;
};

// Textures from content/textures (PNG or JPEG, through stb_image). A name may leave out
// the extension (".png", ".jpg", ".jpeg" are tried) and may sit in sub-folders
// ("icons/key"). A missing or unreadable file is logged once, naming the file, and
// gives the magenta checker placeholder, so a mistake shows on screen.
class TextureLibrary {
public:
    static std::shared_ptr<Texture2D> Load(const std::string& name);
    // Decodes a PNG or JPEG held in memory; false with a reason.
    static bool Decode(const uint8_t* data, size_t size, Texture2D& out, std::string& error);
    // A fresh magenta and black checker.
    static std::shared_ptr<Texture2D> Placeholder();
    // Largest side accepted from a file: bigger ones are refused rather than allocated.
    static constexpr int kMaxSide = 8192;
    static void ClearLoaded();
};

}  // namespace engine
