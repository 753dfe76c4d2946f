/*
 * Ties a scene's build settings to NavSystem, which holds the mesh and does the loading and
 * building; this component registers itself, names the files to look for and passes on requests to
 * rebuild.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/assets/Content.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::NavMeshSurface, "NavMeshSurface");

void NavMeshSurface::Describe(Fields& f) {
    settings.Describe(f);
    f.Field("bakeName", bakeName);
    f.Operation("BuildNavMesh", [this] { BuildNavMesh(); });
}

void NavMeshSurface::OnEnable() {
    if (auto* nav = NavSystem::Current()) nav->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    if (auto* nav = NavSystem::Current()) nav->RemoveSurface(this);
}

std::string NavMeshSurface::FileStem() const {
    std::string stem = bakeName;
    if (stem.empty() && gameObject()->scene()) stem = gameObject()->scene()->name();
    // An empty stem makes NavSystem::Load skip both the bake and the cache, and so build from
    // geometry without writing a file.
    return Content::IsSafeName(stem) ? stem : std::string();
}

void NavMeshSurface::BuildNavMesh() {
    if (auto* nav = NavSystem::Current()) nav->BuildFromGeometry();
}

}  // namespace engine
