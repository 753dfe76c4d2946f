#pragma once
#include <string>

#include "game/core/Singleton.h"

namespace Assets::Scripts {

// Plain lookups of interface terms in the current language.
class LanguageManager : public Singleton<LanguageManager> {
public:
    // The translation of key; empty when the term is unknown.
    std::string GetResourceByKey(const std::string& key) const;

private:
    friend class Singleton<LanguageManager>;
    LanguageManager() = default;
};

}  // namespace Assets::Scripts
