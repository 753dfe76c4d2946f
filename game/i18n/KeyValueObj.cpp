/*
 * Exposes a parameter's name, value and type as fields.
 */
#include "game/i18n/KeyValueObj.h"

namespace Assets::Scripts {

void KeyValueObj::Describe(engine::Fields& f) {
    f.Field("key", key);
    f.Field("value", value);
    f.Field("type", type);
}

}  // namespace Assets::Scripts
