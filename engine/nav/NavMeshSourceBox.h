#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

// A solid box of static level geometry (floors, walls, steps) for the
// navigation mesh, in the object's frame: moved, turned and scaled with it.
class NavMeshSourceBox : public Component, public INavGeometrySource {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    void Describe(Fields& f) override;
    void CollectNavGeometry(NavGeometry& out) const override;
};

}  // namespace engine
