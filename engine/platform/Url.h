#pragma once
#include <functional>
#include <string>

namespace engine {

// Opening a web page or a mail draft in the system's own programs. Only https: and
// mailto: links go out, and never through a shell (SDL hands them to the desktop's
// opener as one argument).
class Url {
  public:
    using Opener = std::function<bool(const std::string&)>;

    // False (and logged) when the link is refused or the system could not open it.
    static bool Open(const std::string& url);
    // https://host... or mailto:address..., with no spaces or control characters.
    static bool IsAllowed(const std::string& url);
    // Percent-escapes everything but letters, digits and -_.~; a space becomes %20, never '+'.
    static std::string Escape(const std::string& text);

    // Tests put a stand-in here that records the links; empty: the system's opener.
    static void SetOpener(Opener opener);
};

}  // namespace engine
