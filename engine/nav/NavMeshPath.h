#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete = 0,  // the path reaches the target
    PathPartial = 1,   // the target cannot be reached; the path ends at the nearest reachable point
    PathInvalid = 2,   // no path: the source or the target is not on or near the mesh
};

const char* NavMeshPathStatusName(NavMeshPathStatus s);  // "complete", "partial", "invalid"

// A computed path: its status and its corners from the source to the end point.
class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the straight segments between the corners.
    float Length() const;
};

// The mesh as triangles, for debug drawing.
struct NavMeshTriangulation {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

}  // namespace engine
