/*
 * Declares a 32-bit layer mask with its name lookups, and the list of known tags, both backed by
 * static functions over shared tables.
 */
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// Layer names come from content/project.json.
struct LayerMask {
    int value = -1;  // all layers
    LayerMask() = default;
    explicit LayerMask(int v) : value(v) {}
    // The range check comes first because shifting by a negative count or by 32 is undefined. With
    // value 48, layer 5 is contained and layer 3 is not.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);       // empty when unnamed
    static int GetMask(std::initializer_list<std::string> names);
    static int GetMask(const std::vector<std::string>& names);
    static void SetNames(const std::vector<std::string>& names32);
};

struct Tags {
    static bool IsDefined(const std::string& tag);
    static void SetTags(const std::vector<std::string>& tags);
    static const std::vector<std::string>& All();
};

}  // namespace engine
