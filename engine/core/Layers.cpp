/*
 * Keeps the layer names and the tag list in function-local statics shared by all callers. A layer
 * is an index from 0 to 31, and a mask holds one bit per layer.
 */
#include "engine/core/Layers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> n = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    if (n.size() < 32) n.resize(32);
    return n;
}
std::vector<std::string>& TagList() {
    static std::vector<std::string> t = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                         "GameController"};
    return t;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }
int LayerMask::GetMask(const std::vector<std::string>& names) {
    int m = 0;
    // Unknown names are skipped. With the built-in names, "Water" and "UI" are layers 4 and 5,
    // giving 16 | 32 = 48.
    for (auto& s : names)
        if (int l = NameToLayer(s); l >= 0) m |= 1 << l;
    return m;
}
int LayerMask::GetMask(std::initializer_list<std::string> names) { return GetMask(std::vector<std::string>(names)); }
void LayerMask::SetNames(const std::vector<std::string>& names32) {
    auto& n = Names();
    // Replaces all 32 names: a shorter list blanks the remaining slots, and extra entries are
    // ignored.
    for (int i = 0; i < 32; ++i) n[i] = i < static_cast<int>(names32.size()) ? names32[i] : std::string();
}

bool Tags::IsDefined(const std::string& tag) {
    auto& t = TagList();
    return std::find(t.begin(), t.end(), tag) != t.end();
}
void Tags::SetTags(const std::vector<std::string>& tags) {
    auto& t = TagList();
    // Adds to the existing tags and removes none. Checking before each push also drops duplicates
    // within the given list.
    for (auto& s : tags)
        if (!IsDefined(s)) t.push_back(s);
}
const std::vector<std::string>& Tags::All() { return TagList(); }

}  // namespace engine
