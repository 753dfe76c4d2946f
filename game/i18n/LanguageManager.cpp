/*
 * Hands the key to Localization without TextFor's fallback to the term.
 */
#include "game/i18n/LanguageManager.h"

#include "engine/i18n/Localization.h"

namespace Assets::Scripts {

std::string LanguageManager::GetResourceByKey(const std::string& key) const {
    return engine::Localization::Translate(key);
}

}  // namespace Assets::Scripts
