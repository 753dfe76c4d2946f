/*
 * Loads and swaps the pictures behind the two picture widgets and exposes their settings as
 * fields. Image looks its texture up by name when asked and keeps it until the name changes;
 * RawImage holds the texture it was given, or one of its own filled from CPU pixels. The own_ flag
 * tells that private texture from shared ones, and both SetTexture overloads clear it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

WM_REGISTER_COMPONENT(engine::Image, "Image");
WM_REGISTER_COMPONENT(engine::RawImage, "RawImage");

namespace engine {

void Image::SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }

Texture2D* Image::spriteTexture() const {
    if (sprite.empty()) return nullptr;
    // sprite is a public field that can change without a call, so the loaded name is compared each
    // time.
    if (!texture_ || loaded_ != sprite) {
        texture_ = TextureLibrary::Load(sprite);
        loaded_ = sprite;
    }
    return texture_.get();
}

void Image::SetNativeSize() {
    Texture2D* t = spriteTexture();
    auto* rt = GetComponent<RectTransform>();
    if (!t || !rt) return;
    // sizeDelta is added to the anchors' span, so the rect equals the picture's size just when the
    // anchors coincide.
    rt->sizeDelta = {static_cast<float>(t->width()), static_cast<float>(t->height())};
}

void Image::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Field("sprite", sprite);
    f.Field("type", type);
    f.Property("fillAmount", [this] { return fillAmount; }, [this](float v) { SetFillAmount(v); });
    f.Field("preserveAspect", preserveAspect);
    f.Property(
        "border", [this] { return std::vector<float>(border, border + 4); },
        [this](const std::vector<float>& v) {
            if (v.size() != 4) throw std::runtime_error("a border is [left, bottom, right, top]");
            for (int i = 0; i < 4; ++i) border[i] = std::max(0.0f, v[i]);
        });
    f.Operation("SetNativeSize", [this] { SetNativeSize(); });
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> t) {
    texture_ = std::move(t);
    // Read through texture_, since t has been moved from.
    name_ = texture_ ? texture_->name : std::string();
    own_ = false;
}

void RawImage::SetTexture(const std::string& name) {
    if (name.empty()) {
        texture_.reset();
        name_.clear();
    } else {
        texture_ = TextureLibrary::Load(name);
        name_ = name;
    }
    // Makes the next SetPixels create a new texture instead of writing into the library's picture.
    own_ = false;
}

bool RawImage::SetPixels(int width, int height, const uint8_t* rgba) {
    if (!own_) {
        // Never write into a picture others share (the library's copy of a file).
        auto t = std::make_shared<Texture2D>();
        t->name = gameObject()->name;
        t->mipmaps = false;
        t->repeat = false;
        // On failure the earlier picture stays and own_ remains false.
        if (!t->SetPixels(width, height, rgba)) return false;
        texture_ = std::move(t);
        own_ = true;
        return true;
    }
    return texture_->SetPixels(width, height, rgba);
}

void RawImage::Describe(Fields& f) {
    Graphic::Describe(f);
    f.Property("texture", [this] { return name_; }, [this](const std::string& n) { SetTexture(n); });
    f.Property(
        "uvRect", [this] { return std::vector<float>{uvRect.x, uvRect.y, uvRect.width, uvRect.height}; },
        [this](const std::vector<float>& v) {
            if (v.size() == 4) uvRect = Rect(v[0], v[1], v[2], v[3]);
        });
}

}  // namespace engine
