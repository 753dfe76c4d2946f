#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture cut from a texture: the rectangle in pixels, the pivot (0..1) and the scale to world units.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;

    // The whole of an encoded PNG/JPEG as one sprite; null with a reason when it does not decode.
    static std::shared_ptr<Sprite> FromImageBytes(const std::string& bytes, std::string* error = nullptr);
};

}  // namespace engine
