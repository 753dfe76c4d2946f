// Navigation files with a checksum that matches, as a crafted cache file would
// have: the reader behind the checksum must hold on its own.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/nav/NavMeshData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 12) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a, as the file format uses
        for (size_t i = 0; i + 8 < bytes.size(); ++i) {
            h ^= static_cast<unsigned char>(bytes[i]);
            h *= 1099511628211ull;
        }
        std::memcpy(bytes.data() + bytes.size() - 8, &h, 8);
    }
    std::string error;
    auto mesh = engine::NavMeshData::Load(bytes, 0, &error);
    if (mesh) {
        engine::NavMeshPath path;
        mesh->CalculatePath({0, 0, 0}, {5, 0, 5}, path);
        (void)mesh->Serialize();
    }
    return 0;
}
