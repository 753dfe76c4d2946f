#pragma once
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// Queries on the current scene's navigation mesh.
class NavMesh {
public:
    // True only when the path is complete; path gets the status and corners either way.
    static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
    // The nearest point of the mesh within maxDistance.
    static bool SamplePosition(Vector3 position, Vector3& hit, float maxDistance);
    static bool IsAvailable();
    // The mesh as triangles (debug drawing).
    static NavMeshTriangulation CalculateTriangulation();
};

}  // namespace engine
