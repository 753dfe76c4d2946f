/*
 * Binds the label on the same object to the configured key and parameters at start.
 */
#include "game/i18n/I18nText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/i18n/I18nExtension.h"

WM_REGISTER_COMPONENT(Assets::Scripts::I18nText, "I18nText");

namespace Assets::Scripts {

std::map<std::string, std::string> I18nText::ListToDict(const std::vector<KeyValueObj>& xi18n_params) {
    std::map<std::string, std::string> out;
    // Assigning through the index overwrites, where insert would keep the first: n=1 then n=2
    // gives n=2.
    for (const auto& kv : xi18n_params) out[kv.key] = kv.value;
    return out;
}

void I18nText::Start() {
    // An object without a Text is quietly skipped.
    if (auto* label = GetComponent<engine::Text>()) I18nExtension::SetTextI18n(label, key, ListToDict(i18n_params));
}

void I18nText::Describe(engine::Fields& f) {
    f.Field("key", key);
    f.Field("i18n_params", i18n_params);
}

}  // namespace Assets::Scripts
