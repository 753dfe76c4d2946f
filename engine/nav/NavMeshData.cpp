/*
 * Voxelises walkable triangles into small tiles with Recast, keeps the resulting layers in a
 * Detour tile cache, and turns them into a navigation mesh that answers queries. Build makes the
 * layers from geometry; Load reads back the ones Serialize wrote. Both set up the same Detour
 * objects first, add the layers, then generate the mesh tiles. Obstacles are only queued when
 * added or removed; Update applies them, rebuilds the touched tiles and raises the version.
 * Position, movement and path calls share one query object and its buffers, so they must not run
 * at the same time on one mesh.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace engine {

namespace {

// Upper bound for a single tile column. Layers are the stacked floors found over the same ground
// area.
constexpr int kMaxLayersPerTile = 16;
// An average over the whole mesh that sizes the tile cache, not a limit per column: a 10 by 10
// grid gets 400 slots, and one column may use 16 of them if others use fewer.
constexpr int kExpectedLayersPerTile = 4;
// A route crossing more polygons than this is cut short, so its last polygon is not the goal's and
// PathFrom reports it as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxObstacles = 256;
constexpr unsigned short kWalkFlag = 1;
constexpr uint32_t kFileVersion = 1;
constexpr char kMagic[4] = {'W', 'M', 'N', 'V'};

// Tiles are small and stored once; they are kept as they are.
struct PassThroughCompressor : dtTileCacheCompressor {
    // Nothing shrinks, so the stored size equals the raw size. TileFits relies on this when it
    // works out the exact length of a tile.
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every walkable poly gets a non-zero flag, or the default query filter skips it.
struct WalkableMeshProcess : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Area numbers pick a cost in the query filter, so plain ground is moved to area 0.
            // The flag below is set for every polygon whatever its area.
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = kWalkFlag;
        }
    }
};

// Hashes n bytes one at a time, so both the content and the order of the bytes change the result.
// Passing an earlier result as h continues that hash over more data.
uint64_t Fnv1a(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Appends values as their raw memory bytes, so T must be trivially copyable, and the output
// follows the byte order and struct layout of the machine that wrote it.
struct Writer {
    std::string out;
    template <class T>
    void Put(const T& v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof(T));
    }
    void Bytes(const unsigned char* p, int n) { out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(n)); }
};

// Reads back what Writer wrote, in the same order and with the same types. It only refers to the
// string, which must outlive it.
struct Reader {
    const std::string& in;
    size_t pos = 0;
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        // A read past the end yields a zero value and leaves pos alone. ok stays false from then
        // on, so a caller can read a whole group of fields and test once afterwards.
        if (pos + sizeof(T) > in.size()) {
            ok = false;
            return v;
        }
        std::memcpy(&v, in.data() + pos, sizeof(T));
        pos += sizeof(T);
        return v;
    }
};

// The most tile columns a mesh may have; with kExpectedLayersPerTile this keeps
// every Detour table small and every product inside an int.
constexpr int64_t kMaxTileColumns = 16384;

// At most 16384 columns times 4 layers, which is 65536 slots. Callers check the column limit
// first, so the int product cannot overflow.
int CacheTilesFor(int tilesX, int tilesZ) { return tilesX * tilesZ * kExpectedLayersPerTile; }

// The mesh parameters follow from the tile cache's: a loaded file must carry exactly these.
void MeshParamsFor(const dtTileCacheParams& tc, const NavBuildSettings& s, dtNavMeshParams& mp) {
    mp = dtNavMeshParams{};
    dtVcopy(mp.orig, tc.orig);
    mp.tileWidth = s.tileSize * tc.cs;
    mp.tileHeight = s.tileSize * tc.cs;
    // Tile and polygon bits share 22 bits of a 32-bit polygon reference, leaving Detour the 10
    // bits it demands for the salt that tells a reused tile from its predecessor. For 400 cache
    // slots: next power of two 512, so 9 tile bits, 512 mesh tiles and 1 << 13 = 8192 polygons per
    // tile.
    const int tileBits =
        std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tc.maxTiles)))), 14);
    mp.maxTiles = 1 << tileBits;
    mp.maxPolys = 1 << (22 - tileBits);
}

// Besides NaN and infinity this refuses magnitudes above 1e7, which keeps later conversions from
// world units to cells within reach.
bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v) || std::abs(v) > 1e7f) return false;
    return true;
}

// A header read from a file must describe a mesh Build could have made.
std::string CheckHeader(const NavBuildSettings& s, int tilesX, int tilesZ, const dtTileCacheParams& tc,
                        const dtNavMeshParams& mp) {
    // Finite has to run first: every ordered comparison with NaN is false, so the range tests
    // after it would let NaN through.
    if (!Finite({s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                 s.minRegionArea}) ||
        s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0)
        return "bad settings";
    // The tile cache stores layer sizes in bytes.
    if (s.tileSize < 8 || s.tileSize > 240) return "bad tile size";
    // Multiplied in 64 bits because the two counts come straight from the file. Only after this
    // test may CacheTilesFor multiply them as ints.
    if (tilesX <= 0 || tilesZ <= 0 || static_cast<int64_t>(tilesX) * tilesZ > kMaxTileColumns)
        return "bad tile grid";
    if (!Finite({tc.orig[0], tc.orig[1], tc.orig[2], tc.walkableHeight, tc.walkableRadius, tc.walkableClimb,
                 tc.maxSimplificationError}) ||
        tc.cs != s.cellSize || tc.ch != s.cellHeight || tc.width != s.tileSize || tc.height != s.tileSize)
        return "bad tile cache parameters";
    if (tc.maxTiles != CacheTilesFor(tilesX, tilesZ) || tc.maxObstacles <= 0 || tc.maxObstacles > 4096)
        return "bad tile cache limits";
    dtNavMeshParams expected;
    MeshParamsFor(tc, s, expected);
    // Comparing bytes works because both sides come from the same function and the same stored
    // floats, and the struct holds only 4-byte members, hence no padding.
    if (std::memcmp(&expected, &mp, sizeof mp) != 0) return "bad mesh parameters";
    return {};
}

// A stored tile as Build writes it: a layer header then heights, areas and connections.
bool TileFits(const unsigned char* data, int size, const dtTileCacheParams& tc, int tilesX, int tilesZ) {
    const int headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
    if (size < headerSize) return false;
    dtTileCacheLayerHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return false;
    if (h.tx < 0 || h.tx >= tilesX || h.ty < 0 || h.ty >= tilesZ || h.tlayer < 0 ||
        h.tlayer >= kMaxLayersPerTile)
        return false;
    if (h.width == 0 || h.height == 0 || h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy ||
        h.maxy >= h.height || h.hmin > h.hmax)
        return false;
    if (!Finite({h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2]})) return false;
    (void)tc;
    const int w = h.width, d = h.height;
    // Three bytes per cell: a 48 by 48 layer needs 6912 bytes after the header. This must hold
    // before the cell arrays are read below, since w and d come from the file.
    if (size != headerSize + 3 * w * d) return false;
    // The cells must be what Recast makes: Detour walks them trusting that. A
    // connection out of the layer or to an empty cell, or more regions than its
    // region ids can tell from edge markers, sends its contour code astray.
    const unsigned char* heights = data + headerSize;
    const unsigned char* areas = heights + w * d;
    const unsigned char* cons = areas + w * d;
    // Same direction order as Recast: 0 is -x, 1 is +z, 2 is +x, 3 is -z. The opposite of dir is
    // therefore (dir + 2) & 3, for example 3 gives 1.
    static const int dx[4] = {-1, 0, 1, 0}, dz[4] = {0, 1, 0, -1};
    // Counts cells with no link toward -x. A row of five linked cells adds one, and the same row
    // with a gap in it adds two, so the total bounds how many regions can be started.
    int runs = 0;
    for (int z = 0; z < d; ++z) {
        for (int x = 0; x < w; ++x) {
            const int i = x + z * w;
            if (areas[i] == DT_TILECACHE_NULL_AREA) {
                // The low four bits are links to neighbours inside the layer; the high four mark
                // portals to adjacent tiles and are not tested. An empty cell may have no inner
                // links.
                if (cons[i] & 0xf) return false;
                continue;
            }
            if (areas[i] != DT_TILECACHE_WALKABLE_AREA) return false;
            // Cell heights are stored relative to hmin, so none may exceed the layer's own height
            // range.
            if (heights[i] > h.hmax - h.hmin) return false;
            for (int dir = 0; dir < 4; ++dir) {
                if (!(cons[i] & (1 << dir))) continue;
                const int nx = x + dx[dir], nz = z + dz[dir];
                if (nx < 0 || nz < 0 || nx >= w || nz >= d) return false;
                const int n = nx + nz * w;
                // Links must be mutual: if this cell leads to a neighbour, the neighbour must be
                // walkable and carry the link back.
                if (areas[n] == DT_TILECACHE_NULL_AREA || !(cons[n] & (1 << ((dir + 2) & 3)))) return false;
            }
            // A run of cells joined along the row starts a region at most.
            if (!(cons[i] & 1)) ++runs;
        }
    }
    return runs <= 240;
}

inline void ToF(Vector3 v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}
inline Vector3 FromF(const float* f) { return {f[0], f[1], f[2]}; }

}  // namespace

// Owns the Detour objects. Fill in settings, tcParams, meshParams and the tile counts, then call
// Init, add the layers, and call BuildAllTiles last.
struct NavMeshData::Impl {
    NavBuildSettings settings;
    uint64_t key = 0;
    dtTileCacheParams tcParams{};
    dtNavMeshParams meshParams{};
    int tilesX = 0, tilesZ = 0;

    // The tile cache keeps pointers to these three helpers, so they must outlive it. They do,
    // because the destructor body frees the cache before any member is destroyed.
    dtTileCacheAlloc alloc;
    PassThroughCompressor compressor;
    WalkableMeshProcess process;
    dtTileCache* tileCache = nullptr;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    uint64_t version = 1;
    bool changesQueued = false;  // obstacle requests not yet applied

    // Scratch space for PathFrom, kept here so each request neither allocates nor puts several
    // kilobytes on the stack. Its content means nothing between calls.
    dtPolyRef polys[kMaxPathPolys];
    float straight[kMaxCorners * 3];

    // Detour's destructors walk their tile arrays even when init failed before
    // allocating them, so an object whose init failed is left unfreed rather than
    // crash. Headers are checked first, so only a real shortage of memory gets here.
    bool meshReady = false, cacheReady = false;

    ~Impl() {
        dtFreeNavMeshQuery(query);
        if (meshReady || !mesh) dtFreeNavMesh(mesh);
        if (cacheReady || !tileCache) dtFreeTileCache(tileCache);
    }

    // Fills the half-sizes of a search box around a point. Vertically it reaches at least one
    // unit, or the agent height if larger: an agent 2 high is searched for 2 units up and 2 down.
    void Extents(float* ext, float horizontal) const {
        ext[0] = horizontal;
        ext[1] = std::max(settings.agentHeight, 1.0f);
        ext[2] = horizontal;
    }

    // Each ready flag is set right after its own init succeeds, since the destructor reads them to
    // decide what may be freed. The query comes last because it is bound to the mesh.
    bool Init(std::string* error) {
        tileCache = dtAllocTileCache();
        mesh = dtAllocNavMesh();
        query = dtAllocNavMeshQuery();
        if (!tileCache || !mesh || !query) return Fail(error, "out of memory");
        if (dtStatusFailed(tileCache->init(&tcParams, &alloc, &compressor, &process)))
            return Fail(error, "tile cache init failed");
        cacheReady = true;
        if (dtStatusFailed(mesh->init(&meshParams))) return Fail(error, "navigation mesh init failed");
        meshReady = true;
        if (dtStatusFailed(query->init(mesh, 4096))) return Fail(error, "query init failed");
        return true;
    }

    // Generates the mesh tiles for every layer in each column, stopping at the first failure.
    // Columns without layers succeed and add nothing. Call it once all layers are in the cache.
    bool BuildAllTiles(std::string* error) {
        for (int z = 0; z < tilesZ; ++z)
            for (int x = 0; x < tilesX; ++x)
                if (dtStatusFailed(tileCache->buildNavMeshTilesAt(x, z, mesh)))
                    return Fail(error, "tile " + std::to_string(x) + "," + std::to_string(z) + " failed to build");
        return true;
    }

    // Always returns false, so a failing step can report and leave in one statement. A null error
    // pointer is allowed.
    static bool Fail(std::string* error, const std::string& text) {
        if (error) *error = text;
        return false;
    }
};

NavMeshData::NavMeshData() : impl_(std::make_unique<Impl>()) {}
NavMeshData::~NavMeshData() = default;

// Returns null and sets error on any failure; the half-built object is then released by its
// unique_ptr. The result has no obstacles and its key identifies the geometry together with the
// settings.
std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                                                std::string* error) {
    if (geometry.empty()) {
        if (error) *error = "no walkable geometry";
        return nullptr;
    }
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.tileSize < 8 || s.agentHeight <= 0 || s.agentRadius < 0) {
        if (error) *error = "bad navigation settings";
        return nullptr;
    }
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    Impl& m = *data->impl_;
    m.settings = s;
    m.key = geometry.Key(s);

    const float* verts = geometry.vertices().data();
    const int nverts = geometry.vertexCount();
    const int* tris = geometry.triangles().data();
    const int ntris = geometry.triangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Sizes become whole cells, rounded to the cautious side. With cells 0.2 high and 0.3 wide, a
    // height of 1.9 becomes 10 cells, a climb of 0.5 becomes 2 and a radius of 0.5 becomes 2, so
    // the agent is treated as taller, wider and less able to climb.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = cfg.minRegionArea * 4;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Each tile is voxelised with a margin, so that erosion at its edge sees the ground next door.
    // Without it every tile edge would look like a drop and be eroded, leaving gaps between tiles.
    // A radius of 2 cells gives a border of 5, and a 48-cell tile becomes 58 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch * 1;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Rounds up so a partly filled last tile is kept: 100 cells with 48-cell tiles give (100 + 47)
    // / 48 = 3. Geometry with no extent on an axis gives 0 and is refused below.
    const int64_t tx64 = (static_cast<int64_t>(gw) + s.tileSize - 1) / s.tileSize;
    const int64_t tz64 = (static_cast<int64_t>(gh) + s.tileSize - 1) / s.tileSize;
    if (tx64 <= 0 || tz64 <= 0 || tx64 * tz64 > kMaxTileColumns) {
        if (error) *error = "geometry too large for the tile size";
        return nullptr;
    }
    m.tilesX = static_cast<int>(tx64);
    m.tilesZ = static_cast<int>(tz64);

    dtTileCacheParams& tc = m.tcParams;
    dtVcopy(tc.orig, cfg.bmin);
    tc.cs = cfg.cs;
    tc.ch = cfg.ch;
    tc.width = s.tileSize;
    tc.height = s.tileSize;
    // The tile cache takes these three in world units, unlike the rcConfig values above, which are
    // in cells.
    tc.walkableHeight = s.agentHeight;
    tc.walkableRadius = s.agentRadius;
    tc.walkableClimb = s.agentClimb;
    tc.maxSimplificationError = cfg.maxSimplificationError;
    tc.maxTiles = CacheTilesFor(m.tilesX, m.tilesZ);
    tc.maxObstacles = kMaxObstacles;

    MeshParamsFor(tc, s, m.meshParams);
    if (!m.Init(error)) return nullptr;

    // Triangles bucketed by the tiles (with borders) they overlap.
    const float tileWorld = s.tileSize * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    // One list of triangle indices per tile column, stored row by row as z * tilesX + x.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(m.tilesX * m.tilesZ));
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[tris[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        // The range is widened by the border because a tile also voxelises its margin. With tiles
        // 10 wide and a border of 1, a triangle from 9.5 to 9.8 goes to floor(0.85) = 0 through
        // floor(1.08) = 1, so both tiles get it. Clamping drops the tiles this reaches outside the
        // grid.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - border - cfg.bmin[0]) / tileWorld)));
        const int x1 = std::min(m.tilesX - 1, static_cast<int>(std::floor((hi[0] + border - cfg.bmin[0]) / tileWorld)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - border - cfg.bmin[2]) / tileWorld)));
        const int z1 = std::min(m.tilesZ - 1, static_cast<int>(std::floor((hi[1] + border - cfg.bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * m.tilesX + x)].push_back(t);
    }

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    for (int tz = 0; tz < m.tilesZ; ++tz) {
        for (int tx = 0; tx < m.tilesX; ++tx) {
            const auto& bucket = buckets[static_cast<size_t>(tz * m.tilesX + tx)];
            // A column with no triangles gets no layers, and BuildAllTiles later passes over it.
            if (bucket.empty()) continue;
            // Only x and z are narrowed to the tile. The vertical bounds stay those of the whole
            // geometry, so heights in neighbouring tiles count from the same base and line up.
            rcConfig tcfg = cfg;
            tcfg.bmin[0] = cfg.bmin[0] + tx * tileWorld - border;
            tcfg.bmin[2] = cfg.bmin[2] + tz * tileWorld - border;
            tcfg.bmax[0] = cfg.bmin[0] + (tx + 1) * tileWorld + border;
            tcfg.bmax[2] = cfg.bmin[2] + (tz + 1) * tileWorld + border;

            tileTris.clear();
            for (int t : bucket)
                for (int k = 0; k < 3; ++k) tileTris.push_back(tris[t * 3 + k]);
            const int nt = static_cast<int>(bucket.size());
            // Every triangle starts as unwalkable; the slope test below marks only those that are
            // flat enough. Steep ones are still rasterised, since they block and support like any
            // other surface.
            areas.assign(static_cast<size_t>(nt), 0);

            rcHeightfield* solid = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            bool ok = solid && chf && lset &&
                      rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch);
            if (ok) {
                rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, verts, nverts, tileTris.data(), nt, areas.data());
                ok = rcRasterizeTriangles(&ctx, verts, nverts, tileTris.data(), areas.data(), nt, *solid,
                                          tcfg.walkableClimb);
            }
            if (ok) {
                // The order matters. This filter can make spans walkable again, such as kerbs low
                // enough to step on, so it runs before the two that remove ledges and places
                // without headroom; run later, it could undo their work.
                rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);
                // Erosion pulls the walkable area back by the agent radius, so the mesh describes
                // where the agent's centre may be. It has to happen before the split into layers,
                // which copies the areas.
                ok = rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf) &&
                     rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf) &&
                     rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset);
            }
            if (ok) {
                // Stores each layer under its column and its own index. Anything above
                // kMaxLayersPerTile is not stored.
                for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile) && ok; ++i) {
                    const rcHeightfieldLayer* layer = &lset->layers[i];
                    dtTileCacheLayerHeader header{};
                    header.magic = DT_TILECACHE_MAGIC;
                    header.version = DT_TILECACHE_VERSION;
                    header.tx = tx;
                    header.ty = tz;
                    header.tlayer = i;
                    dtVcopy(header.bmin, layer->bmin);
                    dtVcopy(header.bmax, layer->bmax);
                    header.width = static_cast<unsigned char>(layer->width);
                    header.height = static_cast<unsigned char>(layer->height);
                    header.minx = static_cast<unsigned char>(layer->minx);
                    header.maxx = static_cast<unsigned char>(layer->maxx);
                    header.miny = static_cast<unsigned char>(layer->miny);
                    header.maxy = static_cast<unsigned char>(layer->maxy);
                    header.hmin = static_cast<unsigned short>(layer->hmin);
                    header.hmax = static_cast<unsigned short>(layer->hmax);
                    unsigned char* tileData = nullptr;
                    int tileSize = 0;
                    if (dtStatusFailed(dtBuildTileCacheLayer(&m.compressor, &header, layer->heights, layer->areas,
                                                             layer->cons, &tileData, &tileSize))) {
                        ok = false;
                        break;
                    }
                    // With this flag the cache owns tileData once the call succeeds. On failure
                    // ownership stays here, hence the dtFree. The call fails when the cache has no
                    // free slot.
                    if (dtStatusFailed(m.tileCache->addTile(tileData, tileSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                        dtFree(tileData);
                        ok = false;
                    }
                }
            }
            // Released before ok is tested, so the error return below does not leak them.
            rcFreeHeightfieldLayerSet(lset);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightField(solid);
            if (!ok) {
                if (error) *error = "tile " + std::to_string(tx) + "," + std::to_string(tz) + " failed to voxelise";
                return nullptr;
            }
        }
    }
    if (!m.BuildAllTiles(error)) return nullptr;
    return data;
}

// Writes magic, version, key, settings, grid size, Detour parameters, the layers with their sizes,
// and a checksum. Load reads the same order, so the two must change together, along with
// kFileVersion. Mesh polygons and obstacles are not written; the polygons are generated again on
// loading.
std::string NavMeshData::Serialize() const {
    const Impl& m = *impl_;
    Writer w;
    w.out.append(kMagic, 4);
    w.Put(kFileVersion);
    w.Put(m.key);
    w.Put(m.settings.agentRadius);
    w.Put(m.settings.agentHeight);
    w.Put(m.settings.agentClimb);
    w.Put(m.settings.agentSlope);
    w.Put(m.settings.cellSize);
    w.Put(m.settings.cellHeight);
    w.Put(m.settings.tileSize);
    w.Put(m.settings.minRegionArea);
    w.Put(m.tilesX);
    w.Put(m.tilesZ);
    w.Put(m.tcParams);
    w.Put(m.meshParams);
    // The number of layers is written ahead of them, so this pass must use the same test as the
    // writing loop below. Unused cache slots have no header.
    int count = 0;
    for (int i = 0; i < m.tileCache->getTileCount(); ++i) {
        const dtCompressedTile* t = m.tileCache->getTile(i);
        if (t && t->header && t->dataSize > 0) ++count;
    }
    w.Put(count);
    for (int i = 0; i < m.tileCache->getTileCount(); ++i) {
        const dtCompressedTile* t = m.tileCache->getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        w.Put(t->dataSize);
        w.Bytes(t->data, t->dataSize);
    }
    // Covers every byte before it, and is appended last so that it is not part of its own input.
    const uint64_t sum = Fnv1a(w.out.data(), w.out.size());
    w.Put(sum);
    return w.out;
}

// Reads the key without loading or verifying the rest, for a cheap look at what a file was made
// from. The 16 bytes are magic 4, version 4 and key 8. Returns 0 for a foreign, short or
// differently versioned file.
uint64_t NavMeshData::PeekKey(const std::string& bytes) {
    if (bytes.size() < 16 || std::memcmp(bytes.data(), kMagic, 4) != 0) return 0;
    Reader r{bytes, 4};
    if (r.Get<uint32_t>() != kFileVersion) return 0;
    return r.Get<uint64_t>();
}

// Checks the file from the outside in: checksum, version, key, header, then each layer before
// Detour sees it. An expectedKey of 0 accepts any key. stale becomes true only when the key
// differs, which lets a caller tell an outdated file from a damaged one.
std::unique_ptr<NavMeshData> NavMeshData::Load(const std::string& bytes, uint64_t expectedKey, std::string* error,
                                               bool* stale) {
    if (stale) *stale = false;
    auto fail = [&](const std::string& why) -> std::unique_ptr<NavMeshData> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.size() < 4 + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return fail("not a navigation mesh file");
    // The body is everything but the trailing checksum. The size test above guarantees this does
    // not wrap below zero.
    const size_t bodySize = bytes.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bodySize, sizeof(stored));
    if (Fnv1a(bytes.data(), bodySize) != stored) return fail("checksum mismatch (damaged file)");

    std::unique_ptr<NavMeshData> data(new NavMeshData());
    Impl& m = *data->impl_;
    Reader r{bytes, 4};
    if (r.Get<uint32_t>() != kFileVersion) return fail("unsupported file version");
    m.key = r.Get<uint64_t>();
    if (expectedKey != 0 && m.key != expectedKey) {
        if (stale) *stale = true;
        return fail("made from other geometry or settings");
    }
    m.settings.agentRadius = r.Get<float>();
    m.settings.agentHeight = r.Get<float>();
    m.settings.agentClimb = r.Get<float>();
    m.settings.agentSlope = r.Get<float>();
    m.settings.cellSize = r.Get<float>();
    m.settings.cellHeight = r.Get<float>();
    m.settings.tileSize = r.Get<int>();
    m.settings.minRegionArea = r.Get<float>();
    m.tilesX = r.Get<int>();
    m.tilesZ = r.Get<int>();
    m.tcParams = r.Get<dtTileCacheParams>();
    m.meshParams = r.Get<dtNavMeshParams>();
    const int count = r.Get<int>();
    // Reader knows only the end of the whole string, so r.ok alone would accept fields read out of
    // the checksum. Comparing with bodySize catches that, and also keeps the subtraction below
    // from wrapping.
    if (!r.ok || r.pos > bodySize) return fail("bad header: truncated");
    if (std::string why = CheckHeader(m.settings, m.tilesX, m.tilesZ, m.tcParams, m.meshParams); !why.empty())
        return fail("bad header: " + why);
    // Every tile takes at least its size field and a layer header.
    const size_t minTile = sizeof(int) + dtAlign4(sizeof(dtTileCacheLayerHeader));
    if (count < 0 || count > m.tcParams.maxTiles || static_cast<size_t>(count) > (bodySize - r.pos) / minTile)
        return fail("bad header: tile count");
    std::string err;
    if (!m.Init(&err)) return fail(err);
    // For each layer: read its size, make sure that many bytes are left, check the content, then
    // copy it. The position test stands before bodySize - r.pos for the same reason as in the
    // header.
    for (int i = 0; i < count; ++i) {
        const int size = r.Get<int>();
        if (!r.ok || r.pos > bodySize || size <= 0 || static_cast<size_t>(size) > bodySize - r.pos)
            return fail("truncated tile");
        if (!TileFits(reinterpret_cast<const unsigned char*>(bytes.data() + r.pos), size, m.tcParams,
                      m.tilesX, m.tilesZ))
            return fail("bad tile");
        // The cache will free this block itself, so it needs its own copy from Detour's allocator
        // rather than a pointer into bytes.
        auto* tileData = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
        if (!tileData) return fail("out of memory");
        std::memcpy(tileData, bytes.data() + r.pos, static_cast<size_t>(size));
        r.pos += static_cast<size_t>(size);
        // Also fails when a layer with the same column and index was already added, so duplicates
        // in a file are refused.
        if (dtStatusFailed(m.tileCache->addTile(tileData, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(tileData);
            return fail("bad tile");
        }
    }
    // The layers must end exactly where the checksum starts; a count that is too small for the
    // data shows up here.
    if (r.pos != bodySize) return fail("trailing bytes");
    if (!m.BuildAllTiles(&err)) return fail(err);
    return data;
}

uint64_t NavMeshData::key() const { return impl_->key; }
const NavBuildSettings& NavMeshData::settings() const { return impl_->settings; }
// Starts at 1 and grows with each Update that had changes to apply. A holder of polygon references
// can compare it to notice that the mesh may have changed.
uint64_t NavMeshData::version() const { return impl_->version; }
dtNavMesh* NavMeshData::RawMesh() const { return impl_->mesh; }
dtNavMeshQuery* NavMeshData::RawQuery() const { return impl_->query; }

// Counts mesh tiles in use, which is one per layer that produced polygons, not one per column.
// Free slots have no header.
int NavMeshData::tileCount() const {
    int n = 0;
    const dtNavMesh* mesh = impl_->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavMeshData::polyCount() const {
    int n = 0;
    const dtNavMesh* mesh = impl_->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (t && t->header) n += t->header->polyCount;
    }
    return n;
}

// Finds the nearest point of the mesh within maxDistance. On failure hit and outRef are left
// untouched.
bool NavMeshData::SamplePosition(Vector3 position, float maxDistance, Vector3& hit, PolyRef* outRef) {
    Impl& m = *impl_;
    float p[3], ext[3], nearest[3];
    ToF(position, p);
    m.Extents(ext, maxDistance);
    ext[1] = std::max(ext[1], maxDistance);
    dtPolyRef ref = 0;
    // Finding nothing is not an error to Detour: the call succeeds with a reference of 0, so both
    // are tested.
    if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref) return false;
    Vector3 h = FromF(nearest);
    // The search area is a box, so its corners lie farther away than maxDistance. With a limit of
    // 1, a point offset by 0.8 in x and 0.8 in z is inside the box but about 1.13 away, and is
    // refused.
    if ((h - position).magnitude() > maxDistance) return false;
    hit = h;
    if (outRef) *outRef = ref;
    return true;
}

// A reference carries its tile's salt, so one taken before the tile was rebuilt no longer matches.
// Check stored references here after the version has changed.
bool NavMeshData::IsValidPoly(PolyRef ref) const {
    return ref != 0 && impl_->mesh->isValidPolyRef(static_cast<dtPolyRef>(ref));
}

// Moves from one point toward another without leaving the mesh, sliding along its edges where the
// straight line would cross them. from must lie on ref. On success ref is updated for the next
// step; on failure ref and out keep their values.
bool NavMeshData::MoveAlongSurface(PolyRef& ref, Vector3 from, Vector3 to, Vector3& out) {
    Impl& m = *impl_;
    float s[3], e[3], res[3];
    ToF(from, s);
    ToF(to, e);
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(m.query->moveAlongSurface(static_cast<dtPolyRef>(ref), s, e, &m.filter, res, visited,
                                                 &nvisited, 16)) ||
        nvisited == 0)
        return false;
    ref = visited[nvisited - 1];
    float h = res[1];
    // The move itself does not follow the height of the surface, so y is looked up on the final
    // polygon. If that lookup fails, the y from the move is kept.
    if (dtStatusSucceed(m.query->getPolyHeight(visited[nvisited - 1], res, &h))) res[1] = h;
    out = FromF(res);
    return true;
}

// Plans from a point already known to lie on startRef. The path is emptied and marked invalid
// first, so every early return leaves it in that state. The target is snapped to the mesh, within
// two agent radii or one unit sideways, whichever is larger: a radius of 0.3 searches 1 unit, a
// radius of 0.8 searches 1.6.
NavMeshPathStatus NavMeshData::PathFrom(PolyRef startRef, Vector3 start, Vector3 target, NavMeshPath& path) {
    Impl& m = *impl_;
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    float sp[3], tp[3], ext[3], ep[3];
    ToF(start, sp);
    ToF(target, tp);
    m.Extents(ext, std::max(1.0f, m.settings.agentRadius * 2));
    dtPolyRef endRef = 0;
    if (!startRef || dtStatusFailed(m.query->findNearestPoly(tp, ext, &m.filter, &endRef, ep)) || !endRef)
        return path.status;
    int npolys = 0;
    const dtStatus st =
        m.query->findPath(static_cast<dtPolyRef>(startRef), endRef, sp, ep, &m.filter, m.polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path.status;
    // When the goal cannot be reached, Detour still succeeds and returns the route to the polygon
    // it found closest to it. Only the last polygon tells the two cases apart.
    const bool complete = m.polys[npolys - 1] == endRef;
    float end[3];
    dtVcopy(end, ep);
    // The goal lies outside a partial route, so the path ends at the point of its last polygon
    // nearest to the goal.
    if (!complete) m.query->closestPointOnPoly(m.polys[npolys - 1], ep, end, nullptr);
    int ncorners = 0;
    // Pulls the polygon route tight into corner points, the start and the end included.
    if (dtStatusFailed(m.query->findStraightPath(sp, end, m.polys, npolys, m.straight, nullptr, nullptr, &ncorners,
                                                 kMaxCorners)) ||
        ncorners == 0)
        return path.status;
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(FromF(&m.straight[i * 3]));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return path.status;
}

// Snaps the source to the mesh, then plans with PathFrom. Returns true only for a complete path;
// after false, path may still hold a usable partial route, which its status shows.
bool NavMeshData::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    Impl& m = *impl_;
    float p[3], ext[3], sp[3];
    ToF(source, p);
    m.Extents(ext, std::max(1.0f, m.settings.agentRadius * 2));
    dtPolyRef startRef = 0;
    if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &startRef, sp)) || !startRef) {
        path.corners.clear();
        path.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    return PathFrom(startRef, FromF(sp), target, path) == NavMeshPathStatus::PathComplete;
}

// Returns a handle for RemoveObstacle, or 0 when the cache refuses the box, for instance with all
// kMaxObstacles slots taken. The mesh stays as it is until Update runs.
uint32_t NavMeshData::AddBoxObstacle(Vector3 center, Vector3 halfExtents, float yawDegrees) {
    Impl& m = *impl_;
    // The tile cache marks the box on the already eroded layers, so the box is
    // grown by the agent radius to keep agents that far from it.
    const float r = m.settings.agentRadius;
    float c[3], h[3];
    ToF(center, c);
    // Only the horizontal sides grow. Half extents of 1, 1, 0.1 with a radius of 0.5 become 1.5,
    // 1, 0.6. Negative extents are taken by size.
    h[0] = std::abs(halfExtents.x) + r;
    h[1] = std::abs(halfExtents.y);
    h[2] = std::abs(halfExtents.z) + r;
    dtObstacleRef ref = 0;
    // Detour's yaw turns +z toward +x, as ours does.
    if (dtStatusFailed(m.tileCache->addBoxObstacle(c, h, yawDegrees * Mathf::Deg2Rad, &ref))) return 0;
    m.changesQueued = true;
    return static_cast<uint32_t>(ref);
}

// Ignores handle 0, so the result of a refused AddBoxObstacle may be passed in. Like adding, this
// takes effect in the next Update.
void NavMeshData::RemoveObstacle(uint32_t handle) {
    if (handle && dtStatusSucceed(impl_->tileCache->removeObstacle(static_cast<dtObstacleRef>(handle))))
        impl_->changesQueued = true;
}

// Runs the queued obstacle changes in one go and returns how many cache updates that took, or 0
// when nothing was queued. Several adds and removes before one call share a single version step.
int NavMeshData::Update() {
    Impl& m = *impl_;
    if (!m.changesQueued) return 0;
    // Each call applies the queued requests and rebuilds at most one touched tile.
    int calls = 0;
    for (; calls < 1024; ++calls) {
        bool upToDate = false;
        if (dtStatusFailed(m.tileCache->update(0, m.mesh, &upToDate)) || upToDate) {
            // Counts the call that finished the work too, since break skips the loop's own
            // increment. A box touching three tiles ends on the third call and returns 3.
            ++calls;
            break;
        }
    }
    m.changesQueued = false;
    ++m.version;
    return calls;
}

// Copies the surface out as plain triangles. Each corner gets a vertex of its own, so indices
// simply run 0, 1, 2 and on, and vertices shared between triangles are repeated.
NavMeshTriangulation NavMeshData::Triangulate() const {
    NavMeshTriangulation out;
    const dtNavMesh* mesh = impl_->mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are links between two points and have no surface to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            for (int j = 0; j < pd.triCount; ++j) {
                // Each detail triangle takes four bytes: three corner indices and one byte of edge
                // flags, which is not used here.
                const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount mean the polygon's own corners; higher ones continue
                    // into the extra detail vertices. For a polygon with 4 corners, index 3 is its
                    // last corner and index 5 is detail vertex vertBase + 1.
                    const float* v = t[k] < poly.vertCount ? &tile->verts[poly.verts[t[k]] * 3]
                                                           : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                    out.indices.push_back(static_cast<int>(out.vertices.size()));
                    out.vertices.push_back(FromF(v));
                }
            }
        }
    }
    return out;
}

}  // namespace engine
