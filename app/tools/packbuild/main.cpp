// Packs content/ folders into zip asset packs with their checksums.
//   packbuild --out DIR [--content DIR] [--pack NAME=MODE:path[,path...]]...
// A path is a folder or a file of the content root.
// MODE is install-time, fast-follow or on-demand. Install-time packs and their
// packs.json go to DIR; the others go to DIR/source, the folder the game fetches
// them from. Without --pack the default layout is used (see kDefaultPacks).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetPacks.h"
#include "engine/assets/Content.h"
#include "engine/assets/ZipWriter.h"
#include "engine/core/Sha256.h"
#include "engine/core/Value.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace {

struct PackSpec {
    std::string name, mode;
    std::vector<std::string> folders;
};

// Everything the game reads at run time, so it runs from the packs alone. design/ and
// templates/ feed the scene builder at build time and are not shipped.
const char* kDefaultPacks[] = {
    "base=install-time:project.json,config,i18n,prefabs,scenes,anim,animators,timelines",
    "sounds=install-time:audio",
    "meshes=install-time:meshes,textures",
};

bool ParseSpec(const std::string& s, PackSpec& out) {
    auto eq = s.find('='), colon = s.find(':');
    if (eq == std::string::npos || colon == std::string::npos || colon < eq) return false;
    out.name = s.substr(0, eq);
    out.mode = s.substr(eq + 1, colon - eq - 1);
    if (out.mode != "install-time" && out.mode != "fast-follow" && out.mode != "on-demand") return false;
    if (!engine::Content::IsSafeName(out.name)) return false;
    std::stringstream ss(s.substr(colon + 1));
    for (std::string f; std::getline(ss, f, ',');)
        if (!f.empty()) out.folders.push_back(f);
    return !out.folders.empty();
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "packbuild: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = engine::Content::Root(), out;
    std::vector<std::string> specs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") out = next();
        else if (a == "--content") content = next();
        else if (a == "--pack") specs.push_back(next());
        else if (a == "--help" || a == "-h") {
            std::puts("packbuild --out DIR [--content DIR] [--pack NAME=MODE:folder[,folder...]]...");
            return 0;
        } else return Fail("unknown option " + a);
    }
    if (out.empty()) return Fail("--out DIR is required");
    if (specs.empty()) specs.assign(std::begin(kDefaultPacks), std::end(kDefaultPacks));

    // The install manifest also lists the fetched packs ("remote") with their checksums,
    // so what a server sends is checked against what shipped with the game.
    engine::Value installed = engine::Value::Parse(R"({"packs": [], "remote": []})");
    engine::Value source = engine::Value::Parse(R"({"packs": []})");
    for (const auto& text : specs) {
        PackSpec spec;
        if (!ParseSpec(text, spec)) return Fail("bad --pack \"" + text + "\" (NAME=MODE:folder[,folder...])");
        std::vector<std::string> files;
        for (const auto& folder : spec.folders) {
            if (!engine::AssetPacks::IsSafeEntry(folder)) return Fail("not a content path: " + folder);
            const fs::path root = fs::path(content) / folder;
            std::error_code ec;
            if (fs::is_regular_file(root, ec)) {
                files.push_back(folder);
                continue;
            }
            if (!fs::is_directory(root, ec)) return Fail("no folder or file " + root.string());
            for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file()) files.push_back(fs::relative(it->path(), content).generic_string());
        }
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        if (files.size() > 0xFFFF) return Fail("pack " + spec.name + " has too many files");
        engine::ZipWriter zip;
        for (const auto& f : files) {
            if (!engine::AssetPacks::IsSafeEntry(f)) return Fail("unsafe file name " + f);
            std::ifstream in(fs::path(content) / f, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            if (!in) return Fail("cannot read " + f);
            zip.Add(f, ss.str());
        }
        const bool local = spec.mode == "install-time";
        const std::string dir = local ? out : out + "/source";
        engine::MakeDirectories(dir);
        const std::string bytes = zip.Finish();
        std::string why;
        if (!engine::WriteFileAtomic(dir + "/" + spec.name + ".zip", bytes, &why)) return Fail(why);
        engine::Value e = engine::Value::Parse("{}");
        e.Set("name", engine::Value(spec.name));
        e.Set("mode", engine::Value(spec.mode));
        e.Set("file", engine::Value(spec.name + ".zip"));
        e.Set("size", engine::Value(int64_t(bytes.size())));
        e.Set("sha256", engine::Value(engine::Sha256::Hex(bytes)));
        if (local) installed.Find("packs")->Append(e);
        else {
            installed.Find("remote")->Append(e);
            source.Find("packs")->Append(e);
        }
        std::printf("%s: %zu files, %zu bytes (%s)\n", spec.name.c_str(), files.size(), bytes.size(),
                    spec.mode.c_str());
    }
    std::string why;
    if (!engine::WriteFileAtomic(out + "/packs.json", installed.Dump(2) + "\n", &why)) return Fail(why);
    if (source["packs"].size()) {
        if (!engine::WriteFileAtomic(out + "/source/packs.json", source.Dump(2) + "\n", &why)) return Fail(why);
    }
    return 0;
}
