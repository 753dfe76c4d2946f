/*
 * Turns content-relative names into paths or bytes. Reads ask the mounted packs first and then the
 * loose folder, and the existence test keeps the same order. One process-wide root string
 * underlies it all, without a lock, so move the root before other threads start reading.
 */
#include "engine/assets/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetPacks.h"

namespace engine {
namespace {
std::string& RootRef() {
    // Set up once, on first use: an unset or empty variable falls back to the built-in folder, and
    // later changes to the environment have no effect.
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

bool Content::Read(const std::string& relative, std::string& bytes) {
    if (AssetPacks::ReadContent(relative, bytes)) return true;
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, so it still reads as success with empty
    // bytes.
    if (in.bad()) return false;
    bytes = std::move(ss).str();
    return true;
}

bool Content::Exists(const std::string& relative) {
    if (AssetPacks::AnyMounted())
        for (const auto& pack : AssetPacks::Mounted())
            if (AssetPacks::Contains(pack, relative)) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(Path(relative), ec);
}

bool Content::IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // Refuses dots side by side anywhere, so "a..b" fails too.
    if (name.find("..") != std::string::npos) return false;
    for (unsigned char ch : name)
        if (ch < 0x20) return false;
    return true;
}

}  // namespace engine
