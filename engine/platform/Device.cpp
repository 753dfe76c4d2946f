/*
 * Works out the player's language from the environment and passes screen size and safe area
 * through to Screen. A language pinned by OverrideSystemLanguage wins over the locale variables,
 * which are read again on each query. Locale text goes through LanguageFromLocale, which maps its
 * leading letters to a language with one small table.
 */
#include "engine/platform/Device.h"

#include "engine/render/Screen.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
// Unknown doubles as "no override", so the pin cannot be used to force an Unknown result.
SystemLanguage gOverride = SystemLanguage::Unknown;

struct Code {
    const char* code;
    SystemLanguage lang;
};
// Codes must be lower case and are compared whole: "en" matches, "eng" does not.
constexpr Code kCodes[] = {
    {"en", SystemLanguage::English},   {"zh", SystemLanguage::Chinese},    {"de", SystemLanguage::German},
    {"it", SystemLanguage::Italian},   {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},
    {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},   {"vi", SystemLanguage::Vietnamese},
    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},     {"ar", SystemLanguage::Arabic},
    {"nl", SystemLanguage::Dutch},     {"pl", SystemLanguage::Polish},     {"tr", SystemLanguage::Turkish},
};

// An empty variable counts as unset, so callers test only for null.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

SystemLanguage Device::LanguageFromLocale(const std::string& locale) {
    // The language is the leading letters, before a region ("_IT", "-BR"), codeset or modifier.
    std::string code;
    // "pt-BR" stops at the dash and gives "pt"; "C" gives "c", which is not in the table and ends
    // as Unknown.
    for (char ch : locale) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (const auto& c : kCodes)
        if (code == c.code) return c.lang;
    return SystemLanguage::Unknown;
}

SystemLanguage Device::systemLanguage() {
    if (gOverride != SystemLanguage::Unknown) return gOverride;
    // LANGUAGE is a priority list ("it:en"); it only counts when a locale is set at all.
    const char* lcAll = Env("LC_ALL");
    const char* lcMessages = Env("LC_MESSAGES");
    const char* lang = Env("LANG");
    if (const char* list = Env("LANGUAGE"); list && (lcAll || lcMessages || lang)) {
        // Only the first entry is tried: "it:en" gives "it". If that is not in the table, the
        // locale variables below decide.
        std::string first(list);
        first = first.substr(0, first.find(':'));
        if (auto l = LanguageFromLocale(first); l != SystemLanguage::Unknown) return l;
    }
    // The first variable that is set decides, even when it names no known language: LC_ALL=C with
    // LANG=it_IT gives Unknown, not Italian.
    for (const char* v : {lcAll, lcMessages, lang})
        if (v) return LanguageFromLocale(v);
    return SystemLanguage::Unknown;
}

const char* Device::LanguageName(SystemLanguage l) {
    switch (l) {
        case SystemLanguage::English: return "English";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::French: return "French";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Vietnamese: return "Vietnamese";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Arabic: return "Arabic";
        case SystemLanguage::Dutch: return "Dutch";
        case SystemLanguage::Polish: return "Polish";
        case SystemLanguage::Turkish: return "Turkish";
        default: return "Unknown";
    }
}

void Device::OverrideSystemLanguage(SystemLanguage l) { gOverride = l; }

// The screen's size and safe area have one store, Screen, which the window keeps current.
int Device::ScreenWidth() { return Screen::width; }
int Device::ScreenHeight() { return Screen::height; }
void Device::SetScreenSize(int w, int h) {
    // At least one pixel each way, so code that divides by the screen size never meets a zero set
    // here.
    Screen::width = std::max(1, w);
    Screen::height = std::max(1, h);
}
Rect Device::SafeArea() { return Screen::safeArea(); }
// A rect without a positive width and height is stored as the default Rect.
void Device::SetSafeArea(const Rect& r) { Screen::SetSafeArea(r.width > 0 && r.height > 0 ? r : Rect{}); }

}  // namespace engine
