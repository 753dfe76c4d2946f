/*
 * Registers the mesh renderer, keeps it in EnabledList while it is enabled, and resolves its mesh
 * by name. Setting the described "mesh" property goes through SetMesh, so a new name takes effect
 * at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }

WM_REGISTER_COMPONENT(engine::MeshRenderer, "MeshRenderer");

void MeshRenderer::SetMesh(const std::string& name) {
    meshName_ = name;
    mesh_ = MeshLibrary::Resolve(name);
    // A failed lookup swaps only the mesh: meshName_ keeps the requested name, and that is what
    // the property reports.
    placeholder_ = !mesh_;
    if (!mesh_) mesh_ = MeshLibrary::Primitive("Cube");
}

void MeshRenderer::Describe(Fields& f) {
    f.Property("mesh", [this] { return meshName_; }, [this](const std::string& n) { SetMesh(n); });
    f.Field("castShadows", castShadows);
    DescribeMaterial(f);
}

}  // namespace engine
