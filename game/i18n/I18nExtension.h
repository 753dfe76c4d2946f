/*
 * Lets callers bind a label or fetch a text without looking for a manager.
 */
#pragma once
#include <map>
#include <string>

namespace engine {
class Text;
}

namespace Assets::Scripts {

// Shorthands that forward to the I18nManager.
class I18nExtension {
public:
    static void SetTextI18n(engine::Text* label, const std::string& key,
                            const std::map<std::string, std::string>& paramValues = {}, bool disableBestFit = false);
    // A term without a translation comes back as it is.
    static std::string GetTextI18n(const std::string& term, const std::map<std::string, std::string>& paramValues = {});
};

}  // namespace Assets::Scripts
