#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Fields;

// Agent and voxel settings a navigation mesh is built with.
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step the agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.15f;    // voxel width
    float cellHeight = 0.1f;   // voxel height
    int tileSize = 48;         // voxels along a tile's side
    float minRegionArea = 1.0f;  // square metres; smaller separate patches are dropped

    void Describe(Fields& f);
};

// Walkable and blocking geometry in world space: triangles whose normal, by
// cross(b - a, c - a), points out of the solid.
class NavGeometry {
public:
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    // A solid box; halfExtents in its own frame, then rotated and moved to center.
    void AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::identity());
    // An axis-aligned box from its corners.
    void AddBoxMinMax(Vector3 min, Vector3 max) { AddBox((min + max) * 0.5f, (max - min) * 0.5f); }

    const std::vector<float>& vertices() const { return verts_; }  // x, y, z per vertex
    const std::vector<int>& triangles() const { return tris_; }    // three indices per triangle
    int vertexCount() const { return static_cast<int>(verts_.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris_.size() / 3); }
    bool empty() const { return tris_.empty(); }
    void Clear() {
        verts_.clear();
        tris_.clear();
    }

    // Identifies the geometry together with the settings: a bake made from other
    // geometry or settings has another key. Coordinates count to the millimetre.
    uint64_t Key(const NavBuildSettings& settings) const;

private:
    int AddVertex(Vector3 v);
    std::vector<float> verts_;
    std::vector<int> tris_;
};

// Anything that contributes static geometry to the navigation mesh. Scene
// components implement it (NavMeshSourceBox); colliders can too.
class INavGeometrySource {
public:
    virtual ~INavGeometrySource() = default;
    // Appends this source's geometry, in world space.
    virtual void CollectNavGeometry(NavGeometry& out) const = 0;
};

}  // namespace engine
