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
    // A content file's bytes: from the mounted asset packs first, then the loose folder.
    static bool Read(const std::string& relative, std::string& bytes);
    static bool Exists(const std::string& relative);
    // A plain file or asset name: no separators, no "..", not empty, not absolute.
    static bool IsSafeName(const std::string& name);
};

}  // namespace engine
