#pragma once
#include <map>
#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine {

// Surface settings of a renderer: named colours ("_MainColor", "_EmissionColor"),
// named floats, and whether it glows. Shared materials are configuration assets
// (content/config/NAME.json, type "Material"): every renderer naming one sees its changes.
struct Material {
    static constexpr const char* kAssetType = "Material";
    static constexpr const char* kMainColor = "_MainColor";
    static constexpr const char* kEmissionColor = "_EmissionColor";

    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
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
    // What the emission adds, black when off.
    Color emissionColor() const { return emission ? GetColor(kEmissionColor) : Color::black(); }

    void Describe(Fields& f) {
        f.Field("colors", colors);
        f.Field("floats", floats);
        f.Field("emission", emission);
        f.Field("unlit", unlit);
        f.Field("transparent", transparent);
    }
};

}  // namespace engine
