// Static physics colliders are the navigation mesh's geometry; moving and trigger ones are not.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "support/Harness.h"

namespace {

TEST(NavFromColliders, StaticBoxesMakeTheMeshAndWallsBlockIt) {
    wmtest::Harness h;
    h.LoadSceneText("ColliderNav", R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSurface"}]},
      {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"name": "Wall", "transform": {"position": [0, 1.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 3, 20]}}]},
      {"name": "Ghost", "transform": {"position": [-5, 1.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 3, 20], "isTrigger": true}}]},
      {"name": "Crate", "transform": {"position": [5, 1.5, 0]},
       "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 3, 20]}}, {"type": "Rigidbody"}]}
    ]})");
    h.Step(2);
    engine::NavMeshPath path;
    // Within one side of the wall, through the trigger and the moving crate's place: complete.
    EXPECT_TRUE(engine::NavMesh::CalculatePath({-8, 0, 0}, {-2, 0, 0}, path));
    EXPECT_TRUE(engine::NavMesh::CalculatePath({2, 0, 0}, {8, 0, 0}, path));
    // Across the full-length wall: no way round.
    EXPECT_FALSE(engine::NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathPartial);
}

}  // namespace
