/*
 * Hands out an item's name key with the white space around it removed; a blank key gives an empty
 * string.
 */
#include "game/ui/ItemName.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Assets::Scripts {

std::string ItemName::ItemNameKey() const {
    const char* ws = " \t\r\n\f\v";
    const size_t b = itemNameKey.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    // With two spaces before "key" and one after, b is 2 and the last match 4, so 4 - 2 + 1 = 3
    // characters remain.
    return itemNameKey.substr(b, itemNameKey.find_last_not_of(ws) - b + 1);
}

void ItemName::Describe(engine::Fields& f) {
    f.Field("itemNameKey", itemNameKey);
    // The setter ignores its value; the key is changed through the field above.
    f.Property("ItemNameKey", [this] { return ItemNameKey(); }, [](const std::string&) {});
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ItemName, "ItemName");
