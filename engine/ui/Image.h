#pragma once
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// A picture tinted by the colour, or a plain coloured rectangle; `Filled` images show
// fillAmount of themselves, from the left; `Sliced` ones keep the picture's borders
// (`border`, in the picture's pixels) at their size and stretch only the middle (panels, frames).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    std::string sprite;  // picture under content/textures ("icons/key"); empty draws the colour
    Type type = Type::Simple;
    float fillAmount = 1.0f;
    bool preserveAspect = false;  // fit the picture inside the rect without stretching it
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top, in pixels of the picture

    void SetFillAmount(float v);
    // The sprite's picture (the placeholder when it would not load); null without a sprite.
    Texture2D* spriteTexture() const;
    // Sizes the rect transform to the picture's pixels.
    void SetNativeSize();
    void Describe(Fields& f) override;

private:
    mutable std::shared_ptr<Texture2D> texture_;
    mutable std::string loaded_;
};

// A texture as it stands, e.g. a video frame: from a file under content/textures or
// fed from the CPU with SetPixels. uvRect picks the part shown (0..1, origin top-left).
class RawImage : public Graphic {
public:
    Rect uvRect{0, 0, 1, 1};

    Texture2D* texture() const { return texture_.get(); }
    const std::string& textureName() const { return name_; }
    void SetTexture(std::shared_ptr<Texture2D> t);
    void SetTexture(const std::string& name);
    // Copies new pixels into this image's own texture (made on first use, no mipmaps):
    // the next frame draws them. False for a bad size.
    bool SetPixels(int width, int height, const uint8_t* rgba);
    void Describe(Fields& f) override;

private:
    std::shared_ptr<Texture2D> texture_;
    std::string name_;
    bool own_ = false;
};

}  // namespace engine
