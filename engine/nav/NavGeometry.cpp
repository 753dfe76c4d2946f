/*
 * Gathers world-space triangles as flat vertex and index arrays and computes a key over them
 * together with the build settings. The adding methods append and leave earlier data alone, so
 * geometry from many sources can share one object. Vertices are not merged, so the order of the
 * calls shapes both arrays and therefore the key.
 */
#include "engine/nav/NavGeometry.h"

#include <cmath>
#include <cstring>

#include "engine/core/Fields.h"

namespace engine {

void NavBuildSettings::Describe(Fields& f) {
    f.Field("agentRadius", agentRadius);
    f.Field("agentHeight", agentHeight);
    f.Field("agentClimb", agentClimb);
    f.Field("agentSlope", agentSlope);
    f.Field("cellSize", cellSize);
    f.Field("cellHeight", cellHeight);
    f.Field("tileSize", tileSize);
    f.Field("minRegionArea", minRegionArea);
}

// Returns the new vertex's index: with two vertices stored, the third makes the count 3 and
// returns 2.
int NavGeometry::AddVertex(Vector3 v) {
    verts_.push_back(v.x);
    verts_.push_back(v.y);
    verts_.push_back(v.z);
    return vertexCount() - 1;
}

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int i = AddVertex(a);
    AddVertex(b);
    AddVertex(c);
    tris_.push_back(i);
    tris_.push_back(i + 1);
    tris_.push_back(i + 2);
}

void NavGeometry::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    // Taken before appending, because the incoming indices count from this batch's first vertex:
    // with 10 vertices stored, index 2 becomes 12.
    const int base = vertexCount();
    for (const Vector3& v : vertices) AddVertex(v);
    const int n = static_cast<int>(vertices.size());
    // Leftover indices that don't fill a triangle are ignored. Adding to t instead of subtracting
    // from size() avoids unsigned wraparound on an empty list.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a broken index drops the triangle
        tris_.push_back(base + a);
        tris_.push_back(base + b);
        tris_.push_back(base + c);
    }
}

void NavGeometry::AddBox(Vector3 center, Vector3 h, Quaternion rotation) {
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 (binary 101) is (+x, -y,
        // +z). The face table depends on this numbering.
        const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[i] = center + rotation * local;
    }
    // Each face as a quad with its outward direction; the winding is chosen so
    // that cross(b - a, c - a) points outward, whatever the rotation or mirroring.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : faces) {
        Vector3 a = corner[q[0]], b = corner[q[1]], c = corner[q[2]], d = corner[q[3]];
        const Vector3 faceCenter = (a + b + c + d) * 0.25f;
        const Vector3 n = Vector3::Cross(b - a, c - a);
        if (Vector3::Dot(n, faceCenter - center) < 0) {
            // Swapping b and d reverses the winding but keeps a-c as the diagonal, so the two
            // triangles below still cover the quad.
            std::swap(b, d);
        }
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
}

uint64_t NavGeometry::Key(const NavBuildSettings& s) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    auto mixInt = [&](int64_t v) { mix(&v, sizeof v); };
    // Rounds to thousandths, so 1.2341 and 1.2344 both hash as 1234 and smaller float noise leaves
    // the key alone.
    auto mixMm = [&](float v) { mixInt(static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0))); };
    mixInt(2);  // bump when the build itself changes
    mixMm(s.agentRadius);
    mixMm(s.agentHeight);
    mixMm(s.agentClimb);
    mixMm(s.agentSlope);
    mixMm(s.cellSize);
    mixMm(s.cellHeight);
    mixInt(s.tileSize);
    mixMm(s.minRegionArea);
    // Hashing each count before its data makes the border between vertices and indices part of the
    // key.
    mixInt(static_cast<int64_t>(verts_.size()));
    for (float v : verts_) mixMm(v);
    mixInt(static_cast<int64_t>(tris_.size()));
    mix(tris_.data(), tris_.size() * sizeof(int));
    // Zero is mapped to 1, so no geometry ever has the key 0.
    return h == 0 ? 1 : h;
}

}  // namespace engine
