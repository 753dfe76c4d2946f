// Asset packs: the packs.json listing of names, files, sizes and checksums.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/AssetDelivery.h"
#include "engine/assets/Content.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Debug::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"packs", "remote"})
        for (const auto& e : engine::LocalAssetDelivery::ParseManifest(text, key, "fuzz")) {
            // What is kept can only name a plain file beside the listing.
            if (!engine::Content::IsSafeName(e.name) || !engine::Content::IsSafeName(e.file))
                __builtin_trap();
            if (e.size < 0 || !(e.sha256.empty() || e.sha256.size() == 64)) __builtin_trap();
        }
    return 0;
}
