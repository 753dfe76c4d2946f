#include "engine/assets/Content.h"

#include <cstdlib>

namespace engine {
namespace {
std::string& RootRef() {
    static std::string root = [] {
        if (const char* env = std::getenv("WRAITHMOOR_CONTENT"); env && *env) return std::string(env);
        return std::string(WM_DEFAULT_CONTENT_DIR);
    }();
    return root;
}
}  // namespace

const std::string& Content::Root() { return RootRef(); }
void Content::SetRoot(const std::string& dir) { RootRef() = dir; }
std::string Content::Path(const std::string& relative) { return RootRef() + "/" + relative; }

bool Content::IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char ch : name)
        if (ch < 0x20) return false;
    return true;
}

}  // namespace engine
