#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class Rigidbody;
namespace detail {
struct PhysicsBody;
}

// What a collider is, stored once so the world never has to ask by casting.
enum class ColliderShape : uint8_t { None, Box, Sphere, Capsule, Mesh, Character };

// Base of every shape the physics world knows. Solid or trigger; follows its
// transform and its activation. Shape fields may be changed at any time: the
// world picks the change up before the next query or step.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;

    // The rigid body this collider moves with (on this object or a parent), if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty when not in the world.
    Bounds bounds() const;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ColliderShape shapeKind() const { return shapeKind_; }

    // Internal: the world's record of this collider (null when not in the world).
    detail::PhysicsBody* body() const { return body_; }
    void SetBody(detail::PhysicsBody* b) { body_ = b; }

protected:
    explicit Collider(ColliderShape kind = ColliderShape::None) : shapeKind_(kind) {}
    detail::PhysicsBody* body_ = nullptr;

private:
    ColliderShape shapeKind_;
};

// Solid static boxes and meshes (no rigid body) are also the navigation mesh's geometry.
class BoxCollider : public Collider, public INavGeometrySource {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size{1, 1, 1};
    void Describe(Fields& f) override;
    void CollectNavGeometry(NavGeometry& out) const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;
    void Describe(Fields& f) override;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z (local axis)
    void Describe(Fields& f) override;
};

// Static triangle mesh (walls and floors of authored geometry). Triangles are
// index triples into vertices, in local space, wound so that cross(b - a, c - a)
// points out of the solid (up, for a floor).
class MeshCollider : public Collider, public INavGeometrySource {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    void CollectNavGeometry(NavGeometry& out) const override;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    void Describe(Fields& f) override;
    // Bumps when the mesh data was replaced from code so the world rebuilds it.
    void MarkMeshChanged() { ++meshVersion; }
    uint32_t meshVersion = 0;
};

}  // namespace engine
