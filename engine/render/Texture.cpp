/*
 * Keeps pictures as RGBA8 pixels on the CPU and loads them from content once per requested name.
 * Load checks the name, picks a file, has Decode fill a Texture2D through stb_image and caches the
 * result; if a step fails, the checker from Placeholder is cached instead. Changing pixels raises
 * the version and destroying a texture queues its id, so a device can follow both by polling. Two
 * mutexes guard the shared state, one for the cache and one for the queue of released ids.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Counting starts at 1, so no texture gets the id 0. The counter is atomic because textures may be
// made on several threads.
std::atomic<uint64_t> g_nextTextureId{1};
// Never freed: textures held by other static caches may die after this file's statics.
struct Released {
    std::mutex mutex;
    std::vector<uint64_t> ids;
};
Released& ReleasedIds() {
    static Released* r = new Released;
    return *r;
}

std::mutex g_loadMutex;
std::map<std::string, std::shared_ptr<Texture2D>> g_loaded;

// Each part of a relative path must be a plain name: nothing may climb out of content/textures.
bool SafeRelative(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    std::string part;
    std::istringstream in(name);
    while (std::getline(in, part, '/'))
        if (!Content::IsSafeName(part)) return false;
    // getline gives no empty last part for "icons/", so a trailing slash has to be caught here.
    return name.back() != '/';
}

bool HasPictureExtension(const std::string& name) {
    auto ends = [&](const char* e) {
        const std::string s(e);
        // The strict comparison means a bare ".png" does not count as a name with an extension.
        return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg") || ends(".PNG") || ends(".JPG") || ends(".JPEG");
}
}  // namespace

Texture2D::Texture2D() : id_(g_nextTextureId++) {}

Texture2D::~Texture2D() {
    Released& r = ReleasedIds();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.ids.push_back(id_);
}

std::vector<uint64_t> Texture2D::TakeReleased() {
    Released& r = ReleasedIds();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<uint64_t> out;
    // Swapping under the lock empties the queue, so each id is handed out once.
    out.swap(r.ids);
    return out;
}

bool Texture2D::SetPixels(int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0 || !rgba) return false;
    // The cast widens the product before it can overflow an int: 32768 x 32768 x 4 is already
    // 2^32.
    std::vector<uint8_t> copy(rgba, rgba + static_cast<size_t>(w) * h * 4);
    return SetPixels(w, h, std::move(copy));
}

bool Texture2D::SetPixels(int w, int h, std::vector<uint8_t>&& rgba) {
    // The size must match exactly (2x2 needs 16 bytes). On a mismatch rgba has not been moved
    // from, so the caller still has its data.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture2D::SwapPixels(int w, int h, std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return false;
    width_ = w;
    height_ = h;
    // The caller gets back the previous buffer at its previous size, which is empty after the
    // first call, so it must be resized before it is filled again.
    pixels_.swap(rgba);
    ++version_;
    return true;
}

bool TextureLibrary::Decode(const uint8_t* data, size_t size, Texture2D& out, std::string& error) {
    if (!data || size == 0) {
        error = "empty file";
        return false;
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    // Only PNG and JPEG reach stb_image: its other readers (PNM, PSD, TGA...) are not
    // formats we ship, and the packaged one crashes on some damaged PNM headers.
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = size >= 8 && std::memcmp(data, kPng, 8) == 0;
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!png && !jpeg) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    const int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    // Only the header is read here, so an oversized picture is refused before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        error = std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large (at most " +
                std::to_string(kMaxSide) + " a side)";
        return false;
    }
    // The last argument forces four channels whatever the file holds; comp still reports the
    // file's own count, so sizes below use 4.
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!px) {
        error = std::string("damaged picture (") + stbi_failure_reason() + ")";
        return false;
    }
    std::vector<uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    out.SetPixels(w, h, std::move(rgba));
    return true;
}

std::shared_ptr<Texture2D> TextureLibrary::Placeholder() {
    auto t = std::make_shared<Texture2D>();
    t->name = "placeholder";
    t->placeholder = true;
    t->mipmaps = false;  // keep the squares crisp at any distance
    const int n = 8, cell = 8;
    std::vector<uint8_t> px(static_cast<size_t>(n * cell) * n * cell * 4);
    for (int y = 0; y < n * cell; ++y)
        for (int x = 0; x < n * cell; ++x) {
            // Squares alternate by the parity of their column plus row: pixel (9, 0) gives 1 and
            // is black, (9, 9) gives 2 and is magenta.
            const bool on = ((x / cell) + (y / cell)) % 2 == 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * n * cell + x) * 4];
            p[0] = on ? 255 : 0, p[1] = 0, p[2] = on ? 255 : 0, p[3] = 255;
        }
    t->SetPixels(n * cell, n * cell, std::move(px));
    return t;
}

// The lock is held through the whole load, so two threads asking for one name do not decode it
// twice. The key is the name as asked: "key" and "key.png" are separate entries.
std::shared_ptr<Texture2D> TextureLibrary::Load(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_loadMutex);
    if (auto it = g_loaded.find(name); it != g_loaded.end()) return it->second;
    auto fail = [&](const std::string& file, const std::string& why) {
        Debug::LogError("texture " + file + ": " + why);
        auto p = Placeholder();
        p->name = name;
        // Caching the placeholder keeps later calls from trying the file and logging again, until
        // ClearLoaded.
        g_loaded[name] = p;
        return p;
    };
    if (!SafeRelative(name)) return fail("textures/" + name, "not a valid texture name");
    std::vector<std::string> candidates;
    if (HasPictureExtension(name))
        candidates = {name};
    else
        candidates = {name + ".png", name + ".jpg", name + ".jpeg"};
    std::string file, path;
    for (const auto& c : candidates) {
        const std::string p = Content::Path("textures/" + c);
        if (Content::Exists("textures/" + c)) {
            file = "textures/" + c;
            path = p;
            break;
        }
    }
    if (path.empty()) return fail("textures/" + candidates.front(), "cannot read the file");
    std::string raw;
    if (!Content::Read(file, raw)) return fail(file, "cannot read the file");
    std::vector<uint8_t> bytes(raw.begin(), raw.end());
    auto t = std::make_shared<Texture2D>();
    t->name = name;
    std::string why;
    if (!Decode(bytes.data(), bytes.size(), *t, why)) return fail(file, why);
    g_loaded[name] = t;
    return t;
}

void TextureLibrary::ClearLoaded() {
    std::lock_guard<std::mutex> lock(g_loadMutex);
    // Only the cache's references go; textures still held elsewhere live on, and the next Load of
    // their name makes a new object.
    g_loaded.clear();
}

}  // namespace engine

#include "engine/render/Material.h"

namespace engine {

// Loads on first use and again when file differs from the name last loaded. The returned reference
// is to the slot's own pointer, so a later call after a file change alters what it refers to.
const std::shared_ptr<Texture2D>& TextureSlot::texture() const {
    if (!loaded_ || loadedFile_ != file) {
        loaded_ = TextureLibrary::Load(file);
        loadedFile_ = file;
    }
    return loaded_;
}

}  // namespace engine
