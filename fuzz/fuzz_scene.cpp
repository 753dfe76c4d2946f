// Scene and prefab files: any description builds or reports errors, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

// Builds from an object's "objects" entry, or from the whole value when the top level is not an
// object, then resolves references and takes the roots.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    engine::Value v;
    try {
        v = engine::Value::Parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    engine::SceneBuilder b("fuzz", v.IsObject() ? v["objects"] : v);
    b.BuildSome(100000);
    b.ResolveReferences(false);
    auto roots = b.TakeRoots();
    // Destroyed before the log is cleared, so messages from teardown go too.
    roots.clear();
    quiet.Clear();
    return 0;
}
