// Mesh files (content/meshes/*.obj): any text parses or says why, never crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Mesh mesh;
    std::string error;
    if (!engine::MeshLibrary::ParseObj(std::string(reinterpret_cast<const char*>(data), size), mesh, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
    }
    return 0;
}
