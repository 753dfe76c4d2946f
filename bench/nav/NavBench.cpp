// Navigation costs on a generated two-floor house of 48 rooms: our path query
// against the library's own calls, re-carving one door, baking against loading.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshData.h"

namespace {

using engine::Vector3;

// Generates one house of box walls, slabs and a ramp, then times path queries, door carving,
// baking and loading on it. TheHouse makes the triangles, settings, query points and door box on
// first use, and TheMesh bakes them once into a mesh that the benchmarks share. Both path
// benchmarks walk the same query list from its start, so their times can be compared. The shared
// mesh can be changed, so a benchmark that alters it has to put it back before it ends.
constexpr int kCols = 8, kRows = 3, kFloors = 2;
constexpr float kRoom = 6.0f, kStorey = 3.0f, kWallH = 2.8f, kWallT = 0.2f, kDoor = 1.5f;

struct House {
    engine::NavGeometry geometry;
    engine::NavBuildSettings settings;
    std::vector<std::pair<Vector3, Vector3>> queries;
    // Centre and half-size: the box reaches doorHalf to either side of doorCenter on each axis.
    Vector3 doorCenter, doorHalf;
};

// The corners must run in order around the quad, because it is split along the line from a to c. A
// negative y in the cross product means the first triangle faces down; swapping b and d reverses
// both triangles at once, so the surface faces up whichever way round it was listed.
void UpQuad(engine::NavGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    if (Vector3::Cross(b - a, c - a).y < 0) std::swap(b, d);
    g.AddTriangle(a, b, c);
    g.AddTriangle(a, c, d);
}

const House& TheHouse() {
    static const House house = [] {
        House h;
        h.settings.agentRadius = 0.4f;
        h.settings.agentHeight = 1.8f;
        auto& g = h.geometry;
        const float w = kCols * kRoom, d = kRows * kRoom;
        // Ground slab; the upper slab leaves a stairwell in the north-east room.
        g.AddBoxMinMax({0, -0.2f, 0}, {w, 0, d});
        // These two boxes cover the upper floor except x 42 to 48, z 12 to 18. Their tops lie at
        // 3.0, the level of the upper rooms, and their undersides at 2.8.
        g.AddBoxMinMax({0, kStorey - 0.2f, 0}, {w - kRoom, kStorey, d});
        g.AddBoxMinMax({w - kRoom, kStorey - 0.2f, 0}, {w, kStorey, d - kRoom});
        // A ramp up the north side of that room, its foot short of the east wall, its top at the
        // upper doorway; the ground-floor lane south of it leads to the foot.
        UpQuad(g, {w - 1.5f, 0, d - 4}, {w - kRoom, kStorey, d - 4}, {w - kRoom, kStorey, d}, {w - 1.5f, 0, d});
        for (int f = 0; f < kFloors; ++f) {
            // Ground walls run from 0 to 2.6 and upper ones from 3.0 to 5.8. The ramp crosses
            // above the ground wall at x = 42, so raising that wall past 2.8 would bring it close
            // to the ramp's surface, which is at about 2.93 over the wall's east face.
            const float y0 = f * kStorey, y1 = y0 + kWallH - (f == 0 ? 0.2f : 0);
            // Outer walls.
            g.AddBoxMinMax({-kWallT, y0, 0}, {0, y1, d});
            g.AddBoxMinMax({w, y0, 0}, {w + kWallT, y1, d});
            g.AddBoxMinMax({0, y0, -kWallT}, {w, y1, 0});
            g.AddBoxMinMax({0, y0, d}, {w, y1, d + kWallT});
            // Inner walls, each with a doorway in the middle of every room side.
            for (int i = 1; i < kCols; ++i)
                for (int j = 0; j < kRows; ++j) {
                    // For j = 0 the wall pieces cover z 0 to 2.25 and 3.75 to 6, leaving a 1.5
                    // wide gap open to the full height of the wall.
                    const float x = i * kRoom, z0 = j * kRoom, zm = z0 + kRoom * 0.5f;
                    g.AddBoxMinMax({x - kWallT / 2, y0, z0}, {x + kWallT / 2, y1, zm - kDoor / 2});
                    g.AddBoxMinMax({x - kWallT / 2, y0, zm + kDoor / 2}, {x + kWallT / 2, y1, z0 + kRoom});
                }
            for (int j = 1; j < kRows; ++j)
                for (int i = 0; i < kCols; ++i) {
                    const float z = j * kRoom, x0 = i * kRoom, xm = x0 + kRoom * 0.5f;
                    g.AddBoxMinMax({x0, y0, z - kWallT / 2}, {xm - kDoor / 2, y1, z + kWallT / 2});
                    g.AddBoxMinMax({xm + kDoor / 2, y0, z - kWallT / 2}, {x0 + kRoom, y1, z + kWallT / 2});
                }
        }
        // The fixed seed and the plain modulo give the same queries on every run, so results stay
        // comparable.
        std::mt19937 rng(7);
        auto room = [&](int f) {
            const int i = static_cast<int>(rng() % kCols), j = static_cast<int>(rng() % kRows);
            // The 0.3 puts the point 1.8 from the room's low x and z sides, clear of the walls and
            // off the doorway line at 3.0.
            return Vector3((i + 0.3f) * kRoom, f * kStorey, (j + 0.3f) * kRoom);
        };
        // Starts are on the ground floor; goals alternate, so the 32 odd queries need the ramp.
        for (int q = 0; q < 64; ++q) h.queries.push_back({room(0), room(static_cast<int>(q % 2))});
        // The box spans x 5.9 to 6.1, y 0 to 2.5 and z 2.25 to 3.75, which fills the doorway
        // between the first two rooms from side to side.
        h.doorCenter = {kRoom, 1.25f, kRoom * 0.5f};
        h.doorHalf = {0.1f, 1.25f, kDoor / 2};
        return h;
    }();
    return house;
}

// The bake happens on the first call, so callers fetch the mesh outside their timed loops.
engine::NavMeshData& TheMesh() {
    static std::unique_ptr<engine::NavMeshData> mesh = engine::NavMeshData::Build(TheHouse().geometry, TheHouse().settings);
    return *mesh;
}

void BM_NavCalculatePath(benchmark::State& state) {
    auto& mesh = TheMesh();
    const auto& qs = TheHouse().queries;
    engine::NavMeshPath path;
    size_t i = 0, complete = 0;
    for (auto _ : state) {
        const auto& q = qs[i++ % qs.size()];
        complete += mesh.CalculatePath(q.first, q.second, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    // The share of queries for which CalculatePath returned true; 1 means all of them. A drop here
    // means the times no longer describe the same work.
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavCalculatePath);

void BM_NavRawDetourPath(benchmark::State& state) {
    auto& mesh = TheMesh();
    const auto& qs = TheHouse().queries;
    dtNavMeshQuery* query = mesh.RawQuery();
    dtQueryFilter filter;
    const float r = TheHouse().settings.agentRadius;
    // With radius 0.4 and height 1.8 this gives a search box of half-size 1.0, 1.8, 1.0 around
    // each end point.
    const float ext[3] = {std::max(1.0f, 2 * r), std::max(TheHouse().settings.agentHeight, 1.0f), std::max(1.0f, 2 * r)};
    static dtPolyRef polys[1024];
    static float straight[256 * 3];
    size_t i = 0;
    for (auto _ : state) {
        const auto& q = qs[i++ % qs.size()];
        const float s[3] = {q.first.x, q.first.y, q.first.z}, t[3] = {q.second.x, q.second.y, q.second.z};
        dtPolyRef sr = 0, tr = 0;
        float sp[3], tp[3];
        query->findNearestPoly(s, ext, &filter, &sr, sp);
        query->findNearestPoly(t, ext, &filter, &tr, tp);
        // A polygon reference left at 0 makes findPath fail with no polygons, and n = 0 then skips
        // the corner search, which needs at least one.
        int n = 0, ns = 0;
        query->findPath(sr, tr, sp, tp, &filter, polys, &n, 1024);
        if (n) query->findStraightPath(sp, tp, polys, n, straight, nullptr, nullptr, &ns, 256);
        benchmark::DoNotOptimize(ns);
    }
}
BENCHMARK(BM_NavRawDetourPath);

void BM_NavRecarveDoor(benchmark::State& state) {
    auto& mesh = TheMesh();
    const auto& h = TheHouse();
    for (auto _ : state) {
        // The obstacle is removed in the same iteration, so each pass starts with an open door and
        // the shared mesh is left as the other benchmarks expect it. One iteration therefore times
        // two changes and two updates.
        const uint32_t ob = mesh.AddBoxObstacle(h.doorCenter, h.doorHalf, 0);
        mesh.Update();
        mesh.RemoveObstacle(ob);
        mesh.Update();
    }
    state.SetLabel("carve + lift");
}
BENCHMARK(BM_NavRecarveDoor)->Unit(benchmark::kMicrosecond);

void BM_NavBake(benchmark::State& state) {
    const auto& h = TheHouse();
    for (auto _ : state) {
        // The result is dropped at the end of each pass, so freeing the mesh is part of the
        // measured time.
        auto m = engine::NavMeshData::Build(h.geometry, h.settings);
        benchmark::DoNotOptimize(m.get());
    }
    state.counters["triangles"] = h.geometry.triangleCount();
    // Read after the loop, so that a first bake inside TheMesh cannot count towards the timing.
    state.counters["tiles"] = TheMesh().tileCount();
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);

void BM_NavLoadCached(benchmark::State& state) {
    const auto& h = TheHouse();
    const std::string bytes = TheMesh().Serialize();
    // The key comes from the same geometry and settings as the serialized mesh. Both it and the
    // bytes are made before the loop, so only Load and freeing its result are timed.
    const uint64_t key = h.geometry.Key(h.settings);
    for (auto _ : state) {
        auto m = engine::NavMeshData::Load(bytes, key);
        benchmark::DoNotOptimize(m.get());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_NavLoadCached)->Unit(benchmark::kMillisecond);

}  // namespace
