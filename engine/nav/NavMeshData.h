#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A tiled navigation mesh with carvable obstacles, independent of any scene.
// The Recast/Detour objects stay behind this class.
class NavMeshData {
public:
    using PolyRef = uint64_t;
    ~NavMeshData();

    // Voxelises the geometry and builds every tile. Null with *error on failure.
    static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                              std::string* error = nullptr);
    // Reads a file made by Serialize. Null with *error when the bytes are damaged,
    // of another format, or (expectedKey != 0) made from other geometry or settings
    // (then *stale is set: the file is sound, only out of date).
    static std::unique_ptr<NavMeshData> Load(const std::string& bytes, uint64_t expectedKey,
                                             std::string* error = nullptr, bool* stale = nullptr);
    // The mesh without obstacles, with a checksum so damage is caught on load.
    std::string Serialize() const;
    // The key of the geometry and settings stored in a file, 0 when unreadable.
    static uint64_t PeekKey(const std::string& bytes);

    uint64_t key() const;
    const NavBuildSettings& settings() const;

    // True only for a complete path; path gets the status and corners in every case.
    bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
    // The nearest point of the mesh within maxDistance (vertically: the agent height).
    bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit, PolyRef* ref = nullptr);
    // Moves from `from` (on poly ref) toward `to`, sliding along the mesh edges; ref follows.
    bool MoveAlongSurface(PolyRef& ref, Vector3 from, Vector3 to, Vector3& out);
    bool IsValidPoly(PolyRef ref) const;
    // The path from a position already on poly startRef (agents keep their poly).
    NavMeshPathStatus PathFrom(PolyRef startRef, Vector3 start, Vector3 target, NavMeshPath& path);

    // Carving: a box turned by yaw (degrees) about the vertical axis. 0 when the
    // request cannot be queued now (try again later).
    uint32_t AddBoxObstacle(Vector3 center, Vector3 halfExtents, float yawDegrees);
    void RemoveObstacle(uint32_t handle);
    // Applies queued obstacle changes and rebuilds the touched tiles at once;
    // returns 0 when nothing was queued. Any rebuild bumps version().
    int Update();
    // Changes whenever tiles were rebuilt: poly references taken before are stale.
    uint64_t version() const;
    int tileCount() const;
    int polyCount() const;

    NavMeshTriangulation Triangulate() const;

    // For benchmarks against the library itself.
    dtNavMesh* RawMesh() const;
    dtNavMeshQuery* RawQuery() const;

private:
    struct Impl;
    NavMeshData();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
