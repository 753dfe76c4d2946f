#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Mesh;

// Draws a primitive ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad") or a
// mesh file from content/meshes with the object's transform. A mesh that cannot be
// loaded is drawn as a magenta placeholder box.
class MeshRenderer : public Renderer {
public:
    const std::string& meshName() const { return meshName_; }
    void SetMesh(const std::string& name);
    const Mesh* mesh() {
        if (!mesh_) SetMesh(meshName_);
        return mesh_.get();
    }
    bool placeholder() {
        mesh();
        return placeholder_;
    }

    // Whether it blocks light in the shadow maps (glass, bulbs and flames do not).
    bool castShadows = true;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    std::string meshName_ = "Cube";
    std::shared_ptr<const Mesh> mesh_;
    bool placeholder_ = false;
};

}  // namespace engine
