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

// The first tile's cells as stored: heights, areas, then connections (4 bits, -x +z +x -z).
struct FirstTile {
    size_t cells = 0;
    int w = 0, d = 0;
    explicit FirstTile(const std::string& bytes) {
        const size_t data = 144;  // after the tile count and the first tile's size
        w = static_cast<unsigned char>(bytes[data + 48]);
        d = static_cast<unsigned char>(bytes[data + 49]);
        cells = data + 56;
    }
    size_t Area(int x, int z) const { return cells + static_cast<size_t>(w * d + x + z * w); }
    size_t Con(int x, int z) const { return cells + static_cast<size_t>(2 * w * d + x + z * w); }
};

TEST(NavigationFile, CraftedCellsAreRefused) {
    const std::string good = SmallMesh();
    const FirstTile t(good);
    ASSERT_GT(t.w, 2);
    auto at = [&](size_t off) { return static_cast<unsigned char>(good[off]); };
    // A walkable cell on the layer's right edge, and a walkable pair joined along a row.
    int edgeZ = -1, pairX = -1, pairZ = -1;
    for (int z = 0; z < t.d && edgeZ < 0; ++z)
        if (at(t.Area(t.w - 1, z)) == 63) edgeZ = z;
    for (int z = 0; z < t.d && pairX < 0; ++z)
        for (int x = 0; x + 1 < t.w && pairX < 0; ++x)
            if (at(t.Area(x, z)) == 63 && (at(t.Con(x, z)) & 4)) pairX = x, pairZ = z;
    ASSERT_GE(edgeZ, 0);
    ASSERT_GE(pairX, 0);

    std::string isolated = good;  // every cell walkable and alone: a region each
    for (int i = 0; i < t.w * t.d; ++i) {
        isolated[t.cells + static_cast<size_t>(i)] = 0;
        isolated[t.Area(0, 0) + static_cast<size_t>(i)] = 63;
        isolated[t.Con(0, 0) + static_cast<size_t>(i)] = 0;
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"an unknown area", Patched<unsigned char>(good, t.Area(pairX, pairZ), 7)},
        {"a connection out of the layer",
         Patched<unsigned char>(good, t.Con(t.w - 1, edgeZ),
                                static_cast<unsigned char>(at(t.Con(t.w - 1, edgeZ)) | 4))},
        {"a one-way connection",
         Patched<unsigned char>(good, t.Con(pairX + 1, pairZ),
                                static_cast<unsigned char>(at(t.Con(pairX + 1, pairZ)) & ~1))},
        {"a height above the layer's range",
         Patched<unsigned char>(good, t.cells + static_cast<size_t>(pairX + pairZ * t.w), 250)},
        {"more regions than ids", Patched<unsigned char>(isolated, 0, 'W')},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(engine::NavMeshData::Load(c.bytes, 0, &err)) << c.what;
        EXPECT_NE(err.find("bad tile"), std::string::npos) << c.what << ": " << err;
    }
}

}  // namespace
