// Asset packs: the zip directory reader that decides what may be mounted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetPacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    std::string error;
    const std::string_view zip(reinterpret_cast<const char*>(data), size);
    if (!engine::AssetPacks::ReadZipNamesFromMemory(zip, names, &error)) return 0;
    // Whatever is accepted stays inside its mount and fits a file system.
    for (const auto& n : names) {
        if (!engine::AssetPacks::IsSafeEntry(n) || n.size() > 1024 || n.front() == '/') __builtin_trap();
        // Checked again here, segment by segment, so a slip in IsSafeEntry shows.
        size_t start = 0;
        while (start <= n.size()) {
            size_t end = n.find('/', start);
            if (end == std::string::npos) end = n.size();
            const std::string_view seg(n.data() + start, end - start);
            if (seg == ".." || seg == "." || seg.size() > 255) __builtin_trap();
            start = end + 1;
        }
    }
    return 0;
}
