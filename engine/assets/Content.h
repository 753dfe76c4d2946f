#pragma once
#include <string>

namespace engine {

// Where authored content lives (content/ of the source tree unless moved).
class Content {
public:
    static const std::string& Root();
    static void SetRoot(const std::string& dir);
    // Root() + "/" + relative
    static std::string Path(const std::string& relative);
    // A plain file or asset name: no separators, no "..", not empty, not absolute.
    static bool IsSafeName(const std::string& name);
};

}  // namespace engine
