#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

// Declares that the scene has a navigation mesh and the agent settings it is
// built with. The mesh comes from the bake beside the scene file (NAME.nav),
// else from the data folder's cache, else it is built from the scene's
// INavGeometrySource components and cached.
class NavMeshSurface : public Component {
public:
    NavBuildSettings settings;
    std::string bakeName;  // file name stem; empty: the scene's name

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The stem of the bake and cache files ("" when none can be used).
    std::string FileStem() const;
    // Builds again from the geometry, ignoring bakes and caches.
    void BuildNavMesh();
};

}  // namespace engine
