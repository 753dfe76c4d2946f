// Baked and cached navigation files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/nav/NavMeshData.h"

// Refusal is a fine outcome: the error, the stale flag and the mesh are all ignored, so a crash is
// what fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    bool stale = false;
    (void)engine::NavMeshData::PeekKey(bytes);
    auto mesh = engine::NavMeshData::Load(bytes, 0, &error, &stale);
    return 0;
}
