/*
 * Decodes a whole encoded image into a new texture and wraps it in a sprite that covers the full
 * picture, leaving pivot and scale at the struct's defaults.
 */
#include "engine/assets/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromImageBytes(const std::string& bytes, std::string* error) {
    auto tex = std::make_shared<Texture2D>();
    std::string why;
    if (!TextureLibrary::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *tex, why)) {
        if (error) *error = why;
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->width = float(tex->width());
    s->height = float(tex->height());
    return s;
}

}  // namespace engine
