// Crafted navigation files: every one must be refused quickly, without a crash
// and without allocating for counts the file cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/nav/NavMeshData.h"

namespace {

uint64_t Fnv1a(const std::string& s, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(s[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Patches a value and recomputes the trailing checksum, as an attacker would.
template <class T>
std::string Patched(std::string bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    const uint64_t sum = Fnv1a(bytes, bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    return bytes;
}

std::string SmallMesh() {
    engine::NavGeometry g;
    g.AddBoxMinMax({0, -0.2f, 0}, {12, 0, 6});
    std::string err;
    auto built = engine::NavMeshData::Build(g, engine::NavBuildSettings{}, &err);
    EXPECT_TRUE(built) << err;
    return built ? built->Serialize() : std::string();
}

// Offsets in the file: settings from 16, tile grid at 48, tile-cache parameters
// at 56 (maxTiles at 0x64), mesh parameters at 108 (maxTiles at 0x80), tile count at 136.
TEST(NavigationFile, CraftedHeadersAreRefused) {
    const std::string good = SmallMesh();
    ASSERT_GT(good.size(), 200u);
    std::string err;
    ASSERT_TRUE(engine::NavMeshData::Load(good, 0, &err)) << err;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"tile-cache maxTiles 2e9", Patched<int>(good, 0x64, 2000000000)},
        {"tile-cache maxTiles 2e7", Patched<int>(good, 0x64, 20000000)},
        {"mesh maxTiles 2e9", Patched<int>(good, 0x80, 2000000000)},
        {"mesh maxTiles 2e7", Patched<int>(good, 0x80, 20000000)},
        {"mesh maxPolys 1", Patched<int>(good, 0x84, 1)},
        {"tile-cache maxObstacles 2e9", Patched<int>(good, 0x68, 2000000000)},
        {"tilesX overflows", Patched<int>(Patched<int>(good, 48, 2000000000), 52, 2000000000)},
        {"tilesX negative", Patched<int>(good, 48, -3)},
        {"tile size huge", Patched<int>(good, 40, 1 << 30)},
        {"cell size NaN", Patched<float>(good, 32, nan)},
        {"cell size 0", Patched<float>(good, 32, 0.0f)},
        {"tile count 2e9", Patched<int>(good, 136, 2000000000)},
        {"tile count -1", Patched<int>(good, 136, -1)},
        {"first tile size 2e9", Patched<int>(good, 140, 2000000000)},
        {"first tile size 1", Patched<int>(good, 140, 1)},
        {"first tile x far out", Patched<int>(good, 152, 1000000)},
        {"truncated after header", Patched<int>(good.substr(0, 140) + std::string(8, '\0'), 136, 1)},
    };
    for (const auto& c : cases) {
        err.clear();
        EXPECT_FALSE(engine::NavMeshData::Load(c.bytes, 0, &err)) << c.what;
        EXPECT_FALSE(err.empty()) << c.what;
    }
}

}  // namespace
