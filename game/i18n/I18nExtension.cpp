/*
 * Sends each call to the I18nManager instance when there is one and to its static functions
 * otherwise, so callers need not care which.
 */
#include "game/i18n/I18nExtension.h"

#include "game/i18n/I18nManager.h"

namespace Assets::Scripts {

void I18nExtension::SetTextI18n(engine::Text* label, const std::string& key,
                                const std::map<std::string, std::string>& paramValues, bool disableBestFit) {
    if (I18nManager* m = I18nManager::Instance())
        m->SetLabelTerm(label, key, paramValues, disableBestFit);
    else
        I18nManager::BindLabel(label, key, paramValues, disableBestFit);
}

std::string I18nExtension::GetTextI18n(const std::string& term, const std::map<std::string, std::string>& paramValues) {
    // Both routes end in TextFor, so the text is the same with or without an instance.
    if (I18nManager* m = I18nManager::Instance()) return m->GetTextI18n(term, paramValues);
    return I18nManager::TextFor(term, paramValues);
}

}  // namespace Assets::Scripts
