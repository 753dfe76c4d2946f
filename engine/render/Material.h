#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;

// A named texture of a material: the file under content/textures, how often it
// repeats across the surface (tiling) and where it starts (offset).
struct TextureSlot {
    std::string file;
    Vector2 tiling{1, 1};
    Vector2 offset{0, 0};

    // The loaded picture (the placeholder when the file would not load), kept while
    // the file name stays the same.
    const std::shared_ptr<Texture2D>& texture() const;

    void Describe(Fields& f) {
        f.Field("file", file);
        f.Field("tiling", tiling);
        f.Field("offset", offset);
    }

private:
    mutable std::shared_ptr<Texture2D> loaded_;
    mutable std::string loadedFile_;
};

// Surface settings of a renderer: named colours ("_MainColor", "_EmissionColor"),
// named floats, named textures ("_MainTex", tinted by the main colour), and whether it glows. Shared materials are configuration assets
// (content/config/NAME.json, type "Material"): every renderer naming one sees its changes.
struct Material {
    static constexpr const char* kAssetType = "Material";
    static constexpr const char* kMainColor = "_MainColor";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kMainTex = "_MainTex";

    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, TextureSlot> textures;
    bool emission = false;        // when on, "_EmissionColor" is added unlit
    bool unlit = false;           // flat colour, no lighting (screens, beams)
    bool transparent = false;     // blended by the main colour's alpha (line renderers, particles)

    Color GetColor(const std::string& name) const {
        auto it = colors.find(name);
        if (it != colors.end()) return it->second;
        return name == kMainColor ? Color::white() : Color::black();
    }
    void SetColor(const std::string& name, const Color& c) { colors[name] = c; }
    bool HasProperty(const std::string& name) const { return colors.count(name) || floats.count(name); }
    float GetFloat(const std::string& name, float def = 0) const {
        auto it = floats.find(name);
        return it == floats.end() ? def : it->second;
    }
    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    Color mainColor() const { return GetColor(kMainColor); }
    // "_MainTex", or nullptr when the material has none.
    const TextureSlot* mainTexture() const {
        auto it = textures.find(kMainTex);
        return it == textures.end() || it->second.file.empty() ? nullptr : &it->second;
    }
    void SetTexture(const std::string& name, const std::string& file, Vector2 tiling = {1, 1}, Vector2 offset = {0, 0}) {
        TextureSlot& s = textures[name];
        s.file = file;
        s.tiling = tiling;
        s.offset = offset;
    }
    // What the emission adds, black when off.
    Color emissionColor() const { return emission ? GetColor(kEmissionColor) : Color::black(); }

    void Describe(Fields& f) {
        f.Field("colors", colors);
        f.Field("floats", floats);
        f.Field("textures", textures);
        f.Field("emission", emission);
        f.Field("unlit", unlit);
        f.Field("transparent", transparent);
    }
};

}  // namespace engine
