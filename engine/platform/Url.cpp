/*
 * Checks links and hands them to the desktop, and percent-escapes text for use inside them. Open
 * first applies IsAllowed, then calls the installed opener if there is one, else SDL.
 */
#include "engine/platform/Url.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {
Url::Opener& Stand() {
    static Url::Opener o;
    return o;
}

// The prefix must be given in lower case, as only the characters of s are folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Url::IsAllowed(const std::string& url) {
    // Refuses spaces, control characters and DEL anywhere in the link, before the scheme is looked
    // at.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    if (StartsWithNoCase(url, "https://")) {
        const std::string rest = url.substr(8);
        return !rest.empty() && rest[0] != '/' && rest[0] != '@';
    }
    if (StartsWithNoCase(url, "mailto:")) return url.size() > 7 && url.find('@') != std::string::npos;
    return false;
}

std::string Url::Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits, then low four: a space (0x20) becomes %20. Text beyond ASCII is
            // escaped byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Url::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        // Logs only the length, which keeps the refused text out of the log.
        Debug::LogError("Refused to open a link that is not https: or mailto: (" +
                        std::to_string(url.size()) + " characters)");
        return false;
    }
    // A replacement opener sees only links that passed the check, and its result is returned as
    // is.
    if (Stand()) return Stand()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogError(std::string("Could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Url::SetOpener(Opener opener) { Stand() = std::move(opener); }

}  // namespace engine
