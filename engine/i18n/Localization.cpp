/*
 * Holds one process-wide table of translated texts and answers look-ups from it. ParseCsv splits
 * the text into rows, then LoadTermsFromText turns the header into languages and the other rows
 * into terms whose texts sit in column order, so a language's index picks its text. Queries on the
 * table load it on first use through EnsureLoaded, and Reset empties it so that the next query
 * reads the file again. Changing the language stores the new name, then raises languageChanged,
 * then refreshes the bound labels.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

namespace {

struct Language {
    std::string name;
    bool enabled = true;
};

// Each vector in terms has exactly one entry per element of languages, disabled ones included;
// Translate indexes it relying on that. An empty current means no language was chosen, and
// CurrentLanguage then picks one.
struct Table {
    bool loaded = false;
    std::vector<Language> languages;
    std::unordered_map<std::string, std::vector<std::string>> terms;  // term -> one text per language
    std::vector<std::string> order;                                   // terms in file order
    std::string current;
};

Table& T() {
    static Table t;
    return t;
}

// Each path through LoadTerms leaves loaded set, so a missing or malformed file is tried once, not
// again on every query.
void EnsureLoaded() {
    if (!T().loaded) Localization::LoadTerms();
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "English (Canada)", "English [CA]", "English-CA" -> "english"
std::string WithoutRegion(const std::string& name) {
    // Without a bracket the search gives npos, and substr then keeps the whole name.
    size_t cut = name.find_first_of("([");
    std::string base = name.substr(0, cut);
    if (size_t dash = base.find('-'); dash != std::string::npos) base = base.substr(0, dash);
    while (!base.empty() && std::isspace(static_cast<unsigned char>(base.back()))) base.pop_back();
    return Lower(base);
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Exact, case-sensitive match. The result is also the position of the language's text in each
// vector of Table::terms; -1 when there is none.
int LanguageIndex(const std::string& name) {
    auto& langs = T().languages;
    for (size_t i = 0; i < langs.size(); ++i)
        if (langs[i].name == name) return static_cast<int>(i);
    return -1;
}

// Display order for right-to-left text: code points of each line reversed.
std::string ReverseLines(const std::string& s) {
    std::string out, line;
    auto flush = [&] {
        // The lead byte gives the length of each code point, so a multi-byte character moves as
        // one piece and its bytes keep their order. "ab\ncd" becomes "ba\ndc": the lines
        // themselves stay in place.
        std::vector<std::string> cps;
        for (size_t i = 0; i < line.size();) {
            size_t n = 1;
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c >= 0xF0) n = 4;
            else if (c >= 0xE0) n = 3;
            else if (c >= 0xC0) n = 2;
            cps.push_back(line.substr(i, n));
            i += n;
        }
        for (auto it = cps.rbegin(); it != cps.rend(); ++it) out += *it;
        line.clear();
    };
    for (char ch : s) {
        if (ch == '\n') {
            flush();
            out += '\n';
        } else {
            line += ch;
        }
    }
    // The last line has no line break after it to trigger the flush.
    flush();
    return out;
}

// Each runtime starts with the table read afresh from its content root.
class LocalizationSubsystem : public Subsystem {
public:
    // Only empties the table; the file is read when the first query reaches EnsureLoaded.
    LocalizationSubsystem() { Localization::Reset(); }
};

}  // namespace

WM_REGISTER_SUBSYSTEM(LocalizationSubsystem, "i18n", 5);

namespace {
// Text a translator could have meant: well-formed UTF-8 without control bytes.
bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII, so
        // two-byte sequences need no range check further down.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string fails here, before its bytes are read: a
        // lone 0xC3 has i = 0, extra = 1 and size 1.
        if (i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Rejects code points written with more bytes than they need, those above the Unicode
        // maximum, and the surrogate range, which UTF-8 may not encode.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}
}  // namespace

// A single pass with two states, inside and outside quotes. On failure it returns false with rows
// holding those completed so far. The line counter also advances on line breaks inside quotes, so
// reported lines match the text file even after a multi-line field.
bool Localization::ParseCsv(const std::string& text, std::vector<std::vector<std::string>>& rows,
                            std::string* error, std::vector<int>* rowLines) {
    rows.clear();
    if (rowLines) rowLines->clear();
    size_t i = 0, n = text.size();
    if (n >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;  // byte-order mark
    std::vector<std::string> row;
    std::string field;
    // fieldStarted tells a field that was opened by a quote, even an empty one, from one with no
    // characters yet.
    bool quoted = false, fieldStarted = false;
    int line = 1, rowStart = 1;
    auto endRow = [&] {
        row.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before being reused.
        field.clear();
        // A blank line is no row.
        if (!(row.size() == 1 && row[0].empty())) {
            rows.push_back(std::move(row));
            if (rowLines) rowLines->push_back(rowStart);
        }
        row.clear();
        fieldStarted = false;
    };
    while (i < n) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote stands for one quote character and keeps the field open: "a""b"
                // in the file yields a"b.
                if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                quoted = false;
                ++i;
                // Only a separator or the end of the row may follow a closing quote.
                if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (error) *error = "line " + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
                continue;
            }
            if (c == '\n') ++line;
            field += c;
            ++i;
            continue;
        }
        // A quote opens a quoted field only as its first character; in a"b it is ordinary text.
        if (c == '"' && !fieldStarted && field.empty()) {
            quoted = true;
            fieldStarted = true;
            ++i;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\r' || c == '\n') {
            // Takes CR LF as one line break, so the line count does not advance twice.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            endRow();
            ++line;
            rowStart = line;
        } else {
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    if (quoted) {
        if (error) *error = "line " + std::to_string(line) + ": unterminated quoted field";
        return false;
    }
    // Closes a last row that has no line break. Text ending in "a," still gets its empty second
    // field because row is not empty, while text ending in a line break adds nothing.
    if (fieldStarted || !field.empty() || !row.empty()) endRow();
    return true;
}

bool Localization::LoadTermsFromText(const std::string& csv, std::string* error) {
    Table& t = T();
    std::string keepCurrent = t.current;
    t = Table{};
    // Must be set before FindLanguage runs below: it calls EnsureLoaded, which would otherwise
    // start LoadTerms from inside this load.
    t.loaded = true;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines;
    std::string err;
    if (!ParseCsv(csv, rows, &err, &lines)) {
        if (error) *error = err;
        return false;
    }
    if (rows.empty() || rows[0].size() < 2) {
        if (error) *error = "no header with at least one language";
        return false;
    }
    for (size_t c = 1; c < rows[0].size(); ++c) {
        std::string name = Trim(rows[0][c]);
        Language l;
        // A disabled column still takes its place in languages, so the indexes keep matching the
        // CSV columns. "#French" is stored as "French" with enabled false.
        if (!name.empty() && name[0] == '#') {
            l.enabled = false;
            name = Trim(name.substr(1));
        }
        l.name = name;
        t.languages.push_back(l);
    }
    for (size_t r = 1; r < rows.size(); ++r) {
        std::string term = Trim(rows[r][0]);
        if (term.empty()) continue;
        // A row that does not line up with the header puts texts under the wrong
        // language: it is kept as before, but reported with its line.
        std::string problem;
        if (rows[r].size() != rows[0].size())
            problem = std::to_string(rows[r].size()) + " fields where the header has " +
                      std::to_string(rows[0].size());
        // Stops at the first problem, so a row with the wrong field count is not checked for
        // encoding as well. Fields are numbered from 1 in the message.
        for (size_t c = 0; c < rows[r].size() && problem.empty(); ++c)
            if (!ValidUtf8(rows[r][c])) problem = "field " + std::to_string(c + 1) + " is not UTF-8 text";
        if (!problem.empty())
            Debug::LogError("Localization: terms line " + std::to_string(lines[r]) + " (" + term +
                            "): " + problem);
        // Sized by the header, not by the row: missing fields stay empty and surplus ones are
        // dropped. With three languages, a row of a term and one text gives one text and two empty
        // strings.
        std::vector<std::string> texts(t.languages.size());
        for (size_t c = 1; c < rows[r].size() && c - 1 < texts.size(); ++c) texts[c - 1] = rows[r][c];
        // A repeated term rejects the whole table instead of letting one row win, and the terms
        // read so far are discarded.
        if (t.terms.count(term)) {
            if (error) *error = "line " + std::to_string(lines[r]) + ": term '" + term + "' appears twice";
            t.terms.clear();
            t.order.clear();
            return false;
        }
        t.order.push_back(term);
        t.terms.emplace(term, std::move(texts));
    }
    // Keeps the chosen language over a reload if the new table still has it enabled, possibly
    // under another region. Otherwise current becomes empty and the first enabled language
    // applies.
    std::string keep = FindLanguage(keepCurrent);
    t.current = keep;
    return true;
}

bool Localization::LoadTerms() {
    std::string path = Content::Path("i18n/terms.csv");
    std::string text;
    if (!Content::Read("i18n/terms.csv", text)) {
        // Replacing the table also drops the chosen language. Marking it loaded keeps later
        // queries from reading the file again.
        T() = Table{};
        T().loaded = true;
        Debug::LogError("Localization: cannot read " + path);
        return false;
    }
    std::string err;
    if (!LoadTermsFromText(text, &err)) {
        T() = Table{};
        T().loaded = true;
        Debug::LogError("Localization: " + path + ": " + err);
        return false;
    }
    return true;
}

void Localization::Reset() { T() = Table{}; }

std::vector<std::string> Localization::Languages() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (auto& l : T().languages)
        if (l.enabled) out.push_back(l.name);
    return out;
}

// Two passes, so an exact name wins over a regional match in an earlier column. If only the region
// differs, the first usable column is taken: "English (UK)" finds "English (Canada)" when no
// closer name exists.
std::string Localization::FindLanguage(const std::string& name, bool skipDisabled) {
    EnsureLoaded();
    if (name.empty()) return {};
    auto usable = [&](const Language& l) { return l.enabled || !skipDisabled; };
    for (auto& l : T().languages)
        if (usable(l) && l.name == name) return l.name;
    std::string want = WithoutRegion(name);
    for (auto& l : T().languages)
        if (usable(l) && WithoutRegion(l.name) == want) return l.name;
    return {};
}

std::string Localization::CurrentLanguage() {
    EnsureLoaded();
    // The fallback is not stored in current. If no language is enabled the result is empty, and
    // Translate then finds no index.
    if (T().current.empty()) {
        for (auto& l : T().languages)
            if (l.enabled) return l.name;
    }
    return T().current;
}

bool Localization::SetCurrentLanguage(const std::string& name) {
    std::string found = FindLanguage(name);
    if (found.empty()) {
        Debug::LogWarning("Localization: no language '" + name + "'");
        return false;
    }
    // Compared with the effective language, so choosing the one already used as the fallback
    // stores it without raising the event.
    bool changed = found != CurrentLanguage();
    // Stored before the event and the labels, since both may ask for the current language and must
    // get the new one.
    T().current = found;
    if (changed) {
        languageChanged().Invoke();
        LocalizeAll();
    }
    return true;
}

// An empty result can also mean a known term with a blank text; TermExists tells the two apart, as
// LocalizedText::OnLocalize does.
std::string Localization::Translate(const std::string& term) {
    EnsureLoaded();
    auto it = T().terms.find(term);
    if (it == T().terms.end()) return {};
    int idx = LanguageIndex(CurrentLanguage());
    if (idx < 0) return {};
    const std::string& text = it->second[static_cast<size_t>(idx)];
    return IsRightToLeft(T().languages[static_cast<size_t>(idx)].name) ? ReverseLines(text) : text;
}

bool Localization::TermExists(const std::string& term) {
    EnsureLoaded();
    return T().terms.count(term) != 0;
}

std::vector<std::string> Localization::Terms() {
    EnsureLoaded();
    return T().order;
}

std::string Localization::ApplyParameters(std::string text, const std::map<std::string, std::string>& params) {
    // Names are handled in map order, so a value may bring in the token of a later name: with a =
    // "{[b]}" and b = "x", "{[a]}" ends as "x".
    for (const auto& [name, value] : params) {
        std::string token = "{[" + name + "]}";
        size_t pos = 0;
        while ((pos = text.find(token, pos)) != std::string::npos) {
            text.replace(pos, token.size(), value);
            pos += value.size();  // a value holding the token is not expanded again
        }
    }
    return text;
}

// Compares without region and case, so "Arabic (Egypt)" matches "arabic".
bool Localization::IsRightToLeft(const std::string& language) {
    static const char* kRtl[] = {"arabic", "hebrew", "persian", "farsi", "urdu"};
    std::string base = WithoutRegion(language);
    return std::any_of(std::begin(kRtl), std::end(kRtl), [&](const char* r) { return base == r; });
}

void Localization::LocalizeAll() {
    for (LocalizedText* l : FindObjectsOfType<LocalizedText>(true)) l->OnLocalize();
}

// Lives apart from the table, so Reset leaves its listeners in place.
Event<>& Localization::languageChanged() {
    static Event<> e;
    return e;
}

}  // namespace engine
