// Picture files (PNG, JPEG) for textures and sprites.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Texture2D t;
    std::string error;
    if (engine::TextureLibrary::Decode(data, size, t, error)) {
        // Whatever decodes is a whole picture within the size limit.
        if (t.width() <= 0 || t.height() <= 0 || t.width() > engine::TextureLibrary::kMaxSide ||
            t.height() > engine::TextureLibrary::kMaxSide ||
            t.pixels().size() != static_cast<size_t>(t.width()) * t.height() * 4)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
