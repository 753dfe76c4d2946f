// Builds the play scenes from the level design.
//   scenebuild [SCENE...]           plans from the document's maps, then the scenes and their nav bakes
//   scenebuild --check [SCENE...]   exit 1 when a committed plan, scene or bake differs from what this builds
// Reads docs/level-design.md, content/design/walkthrough.json, content/design/plans/looks.json and
// content/templates/*.json; writes content/design/plans/SCENE.json, content/scenes/SCENE.json and SCENE.nav.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Build.h"
#include "Plans.h"
#include "engine/assets/Content.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace fs = std::filesystem;
using scenebuild::Json;

namespace {

// Turns the design document and its JSON inputs into a plan, a scene and a navigation bake for
// each map, in that order because each step feeds the next. main reads and parses all the inputs
// first and stops on a bad one before anything is written. Each result then goes through Emit,
// which compares bytes before it touches the disk, and Bake loads the stored scene by name in a
// runtime of its own instead of taking the JSON from memory. Both report a difference or a failure
// as false, which main gathers into the exit code while it goes on to the next scene.
bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Emit compares whole texts, so the indent and the final newline are part of the result: changing
// either makes every committed plan and scene count as different.
std::string Dump(const Json& j) { return j.dump(1) + "\n"; }

// Writes the file or, when checking, compares it. Returns false when it differs.
bool Emit(const fs::path& p, const std::string& text, bool check) {
    std::string old;
    // A file that cannot be read counts as different, so a missing one fails a check and is
    // created by a normal run.
    bool same = ReadFile(p, old) && old == text;
    if (check) {
        std::printf("%s: %s\n", p.string().c_str(), same ? "up to date" : "differs from what the design builds");
        return same;
    }
    // An unchanged file is left alone, which keeps its modification time.
    if (same) return true;
    std::string err;
    if (!engine::WriteFileAtomic(p.string(), text, &err)) {
        std::fprintf(stderr, "scenebuild: cannot write %s: %s\n", p.string().c_str(), err.c_str());
        return false;
    }
    std::printf("%s: written\n", p.string().c_str());
    return true;
}

// Bakes (or checks) the scene's navigation mesh the way navbake does.
bool Bake(const std::string& scene, bool check) {
    // The process id keeps two runs at the same time out of each other's home directory. Scenes
    // baked by one process share the path, one after the other, and each call removes it at the
    // end.
    const auto home = fs::temp_directory_path() / ("scenebuild-" + std::to_string(::getpid()));
    engine::Runtime::Options opt;
    opt.home = home.string();
    bool ok = true;
    {
        // The runtime lives in this inner block so that it is destroyed before its home directory
        // is deleted below.
        engine::Runtime rt(opt);
        std::string err;
        if (!rt.scenes().LoadNow(scene, &err)) {
            std::fprintf(stderr, "scenebuild: %s does not load: %s\n", scene.c_str(), err.c_str());
            ok = false;
        } else if (auto* nav = rt.Get<engine::NavSystem>(); !nav || !nav->surface()) {
            std::fprintf(stderr, "scenebuild: %s has no NavMeshSurface\n", scene.c_str());
            ok = false;
        } else {
            const std::string out = engine::NavSystem::BakePath(nav->surface()->FileStem());
            const engine::NavGeometry geometry = engine::NavSystem::GatherGeometry();
            // The key is taken from the gathered geometry and the surface's settings, so a change
            // to either one makes the stored bake stale.
            const uint64_t key = geometry.Key(nav->surface()->settings);
            std::string old;
            // A bake is fresh only when the file can be read and Load accepts its bytes for the
            // current key. Check mode goes no further than this test and never builds a mesh.
            const bool fresh = ReadFile(out, old) && engine::NavMeshData::Load(old, key) != nullptr;
            if (check) {
                std::printf("%s: %s\n", out.c_str(), fresh ? "up to date" : "missing or out of date");
                ok = fresh;
            } else if (!fresh) {
                const auto t0 = std::chrono::steady_clock::now();
                auto data = engine::NavMeshData::Build(geometry, nav->surface()->settings, &err);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                // The order of the test matters: without data nothing is serialized or written,
                // and err then holds what Build reported instead of a write error.
                if (!data || !engine::WriteFileAtomic(out, data->Serialize(), &err)) {
                    std::fprintf(stderr, "scenebuild: %s: nav bake failed: %s\n", scene.c_str(), err.c_str());
                    ok = false;
                } else {
                    std::printf("%s: %d triangles, %d tiles, %d polys, baked in %.0f ms\n", out.c_str(),
                                geometry.triangleCount(), data->tileCount(), data->polyCount(), ms);
                }
            }
        }
    }
    // The error code overload keeps a failed cleanup from throwing, and the result of the bake
    // stands either way.
    std::error_code ec;
    fs::remove_all(home, ec);
    return ok;
}

int Usage(int rc) {
    std::puts("usage: scenebuild [--check] [--root DIR] [SCENE...]   (scenes: OUTDOOR GamePlay DARKFLOORS)");
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    // Without --root the project directory is the parent of the content directory the engine finds
    // by itself.
    fs::path root = fs::path(engine::Content::Root()).parent_path();
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A --root given as the last argument has no value, so it falls through to the dash test
        // and ends with the usage text and exit code 2. Asking for help exits with 0.
        if (a == "--check") check = true;
        else if (a == "--root" && i + 1 < argc) root = argv[++i];
        else if (a == "--help" || a == "-h") return Usage(0);
        else if (!a.empty() && a[0] == '-') return Usage(2);
        else only.push_back(a);
    }
    // This has to come before any Bake, because the runtime there finds its content through this
    // root and must see the same tree that Emit writes to.
    engine::Content::SetRoot((root / "content").string());
    const fs::path content = root / "content";

    std::string doc, text;
    if (!ReadFile(root / "docs/level-design.md", doc)) {
        std::fprintf(stderr, "scenebuild: cannot read %s\n", (root / "docs/level-design.md").string().c_str());
        return 1;
    }
    scenebuild::Inputs in;
    // Missing files are thrown as errors too, so they end in the same handler as malformed JSON
    // and as a templates directory that cannot be listed.
    try {
        if (!ReadFile(content / "design/walkthrough.json", text)) throw std::runtime_error("no walkthrough.json");
        in.walkthrough = Json::parse(text);
        if (!ReadFile(content / "design/plans/looks.json", text)) throw std::runtime_error("no plans/looks.json");
        in.looks = Json::parse(text);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(content / "templates"))
            if (e.path().extension() == ".json") files.push_back(e.path());
        // A directory iterator promises no order. Sorting makes the templates load in the same
        // sequence on each run, so the same malformed file is reported first.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            ReadFile(f, text);
            in.templates[f.stem().string()] = Json::parse(text);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scenebuild: %s\n", e.what());
        return 1;
    }
    in.audioDir = (content / "audio").string();

    std::string errors;
    auto plans = scenebuild::ParsePlans(doc, in.walkthrough, errors);
    if (!errors.empty()) {
        std::fprintf(stderr, "scenebuild: the maps do not match the walkthrough:\n%s", errors.c_str());
        return 1;
    }
    bool ok = true;
    for (const char* name : {"OUTDOOR", "GamePlay", "DARKFLOORS"}) {
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        // The lookup comes before plans[name] is used, since indexing a map with an absent key
        // would add an empty plan.
        if (!plans.count(name)) {
            std::fprintf(stderr, "scenebuild: the document has no map of %s\n", name);
            ok = false;
            continue;
        }
        // Using &= instead of a short-circuiting && means the later steps still run after a
        // difference, so one check lists the state of every chosen scene.
        ok &= Emit(content / "design/plans" / (std::string(name) + ".json"), Dump(plans[name]), check);
        std::string warnings;
        Json scene = scenebuild::BuildScene(name, plans[name], in, warnings);
        if (!warnings.empty()) std::fprintf(stderr, "%s", warnings.c_str());
        bool same = Emit(content / "scenes" / (std::string(name) + ".json"), Dump(scene), check);
        ok &= same;
        // When a check finds that the scene differs, its bake is skipped: Bake would load the old
        // scene from disk and judge the mesh against geometry that is already out of date. A
        // normal run has just stored the scene, so it goes on to bake.
        if (same || !check) ok &= Bake(name, check);
    }
    return ok ? 0 : 1;
}
