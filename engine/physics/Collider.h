#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;
namespace detail {
struct PhysicsBody;
}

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

    // Internal: the world's record of this collider (null when not in the world).
    detail::PhysicsBody* body() const { return body_; }
    void SetBody(detail::PhysicsBody* b) { body_ = b; }

protected:
    detail::PhysicsBody* body_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    void Describe(Fields& f) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    void Describe(Fields& f) override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z (local axis)
    void Describe(Fields& f) override;
};

// Static triangle mesh (walls and floors of authored geometry). Triangles are
// index triples into vertices, in local space.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    void Describe(Fields& f) override;
    // Bumps when the mesh data was replaced from code so the world rebuilds it.
    void MarkMeshChanged() { ++meshVersion; }
    uint32_t meshVersion = 0;
};

}  // namespace engine
