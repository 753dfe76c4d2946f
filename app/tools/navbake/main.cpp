// Bakes a scene's navigation mesh into content/scenes/NAME.nav, the file the
// game loads instead of building the mesh at run time.
//   navbake SCENE [SCENE...]      bake each scene
//   navbake --check SCENE [...]   exit 1 when a bake is missing or out of date
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/Content.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

// Returns 0 when the scene was baked or, with check set, when its file is current; every failure
// returns 1 after printing a line. The if/else chain sets rc rather than returning early, so each
// of those outcomes still reaches the clean-up at the end.
int BakeOne(const std::string& scene, bool check) {
    // A throw-away home so loading the scene leaves no cache behind.
    const auto home = std::filesystem::temp_directory_path() / ("navbake-" + std::to_string(::getpid()));
    engine::Runtime::Options opt;
    opt.home = home.string();
    int rc = 0;
    {
        // The inner block destroys the runtime before its home folder is removed below. The folder
        // name depends on the process id alone, so all scenes of one run share it in turn, each
        // starting after the last one's removal.
        engine::Runtime rt(opt);
        std::string err;
        if (!rt.scenes().LoadNow(scene, &err)) {
            std::fprintf(stderr, "navbake: %s: %s\n", scene.c_str(), err.c_str());
            rc = 1;
        } else if (auto* nav = rt.Get<engine::NavSystem>(); !nav || !nav->surface()) {
            std::fprintf(stderr, "navbake: %s has no enabled NavMeshSurface\n", scene.c_str());
            rc = 1;
        } else {
            const std::string stem = nav->surface()->FileStem();
            const std::string out = engine::NavSystem::BakePath(stem);
            const engine::NavGeometry geometry = engine::NavSystem::GatherGeometry();
            // The key comes from the gathered geometry and the surface settings together. Check
            // mode hands it to Load, and a null result counts as out of date.
            const uint64_t key = geometry.Key(nav->surface()->settings);
            if (check) {
                std::ifstream in(out, std::ios::binary);
                std::stringstream ss;
                ss << in.rdbuf();
                // A file that could not be opened leaves the stream failed, so Load is skipped and
                // the result is the same as for a stale bake.
                const bool fresh = in && engine::NavMeshData::Load(ss.str(), key) != nullptr;
                std::printf("%s: %s\n", out.c_str(), fresh ? "up to date" : "missing or out of date");
                rc = fresh ? 0 : 1;
            } else {
                const auto t0 = std::chrono::steady_clock::now();
                auto data = engine::NavMeshData::Build(geometry, nav->surface()->settings, &err);
                // Times Build alone, without gathering, serializing or writing.
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (!data) {
                    std::fprintf(stderr, "navbake: %s: %s\n", scene.c_str(), err.c_str());
                    rc = 1;
                } else if (!engine::WriteFileAtomic(out, data->Serialize(), &err)) {
                    std::fprintf(stderr, "navbake: cannot write %s: %s\n", out.c_str(), err.c_str());
                    rc = 1;
                } else {
                    std::printf("%s: %d triangles, %d tiles, %d polys, built in %.1f ms\n", out.c_str(),
                                geometry.triangleCount(), data->tileCount(), data->polyCount(), ms);
                }
            }
        }
    }
    std::error_code ec;
    // The error_code overload reports a failed removal through ec, which is ignored, so leftovers
    // do not change the result.
    std::filesystem::remove_all(home, ec);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--content" && i + 1 < argc) engine::Content::SetRoot(argv[++i]);
        else if (a == "--help" || a == "-h" || a[0] == '-') {
            std::puts("usage: navbake [--check] [--content DIR] SCENE [SCENE...]");
            // A trailing --content with no folder after it also lands here and exits with 2; only
            // the help options exit with 0.
            return a[0] == '-' && a != "--help" && a != "-h" ? 2 : 0;
        } else scenes.push_back(a);
    }
    if (scenes.empty()) {
        std::puts("usage: navbake [--check] [--content DIR] SCENE [SCENE...]");
        return 2;
    }
    int rc = 0;
    // OR-ing keeps going after a failure and remembers it: results 0, 1, 0 give exit code 1.
    for (const auto& s : scenes) rc |= BakeOne(s, check);
    return rc;
}
