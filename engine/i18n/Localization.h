#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// The localisation-terms service: a table of terms with one translation per
// language (content/i18n/terms.csv: a header "Term,English,Chinese,..." and one
// row per term; a language column whose name starts with '#' is disabled), the
// current language, and the labels bound to terms (LocalizedText).
class Localization {
public:
    // Loads the table now (otherwise it loads on first use). False, with the
    // table left empty and an error logged, when the file is missing or malformed.
    static bool LoadTerms();
    static bool LoadTermsFromText(const std::string& csv, std::string* error = nullptr);
    // Forgets the table and the current language (a new content root, a new runtime).
    static void Reset();

    // Enabled languages in column order.
    static std::vector<std::string> Languages();
    // The table's name of a language: an exact match, else one that differs only
    // by a region ("English (Canada)" for "English" and back). Empty when none.
    static std::string FindLanguage(const std::string& name, bool skipDisabled = true);
    static bool HasLanguage(const std::string& name, bool skipDisabled = true) {
        return !FindLanguage(name, skipDisabled).empty();
    }

    // The first enabled language until one is set.
    static std::string CurrentLanguage();
    // Makes a known language current (and re-translates the bound labels when it
    // changed). An unknown language is logged and changes nothing.
    static bool SetCurrentLanguage(const std::string& name);

    // The term in the current language, right-to-left text put in display order;
    // empty when the term is unknown. Parameters are not substituted.
    static std::string Translate(const std::string& term);
    static bool TermExists(const std::string& term);
    static std::vector<std::string> Terms();

    // Replaces every "{[name]}" by its value; other placeholders stay.
    static std::string ApplyParameters(std::string text, const std::map<std::string, std::string>& params);
    static bool IsRightToLeft(const std::string& language);

    // Re-translates every bound label of the loaded scenes now.
    static void LocalizeAll();
    // Raised after the current language changed (before the labels are re-translated).
    static Event<>& languageChanged();

    // RFC 4180 rows: quoted fields may hold commas, doubled quotes and line breaks.
    // rowLines, when given, gets the line each row starts on.
    static bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows,
                         std::string* error, std::vector<int>* rowLines = nullptr);
};

}  // namespace engine
