/*
 * Keeps a process-wide cache from picture objects to decoded textures, so repeated requests skip
 * the PNG decoding.
 */
#include "game/ui/ProfilePictures.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/services/GameServices.h"

namespace Assets::Scripts {

namespace {
struct Entry {
    // Weak, so the cache does not keep a picture alive by itself.
    std::weak_ptr<engine::ProfilePicture> picture;
    size_t bytes = 0;  // a picture that arrives later changes its size from 0
    std::shared_ptr<engine::Texture2D> texture;
};
std::unordered_map<const engine::ProfilePicture*, Entry>& Cache() {
    static std::unordered_map<const engine::ProfilePicture*, Entry> c;
    return c;
}
}  // namespace

std::shared_ptr<engine::Texture2D> ProfilePictures::TextureOf(
    const std::shared_ptr<engine::ProfilePicture>& picture) {
    if (!picture || picture->empty()) return nullptr;
    auto& cache = Cache();
    auto it = cache.find(picture.get());
    // The key is a raw address, which a new picture may reuse once the old one is freed; locking
    // the weak pointer tells the two apart. A changed byte count forces a new decode.
    if (it != cache.end() && it->second.picture.lock() == picture && it->second.bytes == picture->png.size())
        return it->second.texture;
    auto tex = std::make_shared<engine::Texture2D>();
    tex->name = "profile picture";
    tex->mipmaps = false;
    tex->repeat = false;
    std::string error;
    if (!engine::TextureLibrary::Decode(picture->png.data(), picture->png.size(), *tex, error)) {
        engine::Debug::LogError("A profile picture does not decode: " + error);
        // The null result is cached as well, so a broken picture is decoded and logged once, not
        // on each request.
        tex.reset();
    }
    // Pictures of players gone from every board are dropped as the cache grows.
    if (cache.size() > 4096) std::erase_if(cache, [](const auto& kv) { return kv.second.picture.expired(); });
    cache[picture.get()] = {picture, picture->png.size(), tex};
    return tex;
}

void ProfilePictures::Clear() { Cache().clear(); }

}  // namespace Assets::Scripts
