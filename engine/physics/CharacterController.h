#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

// An upright capsule moved by Move with collide-and-slide: it slides along
// walls, climbs steps up to stepOffset and slopes up to slopeLimit, and never
// passes through solid geometry however far one call moves it. A disabled
// controller neither moves nor collides.
class CharacterController : public Collider {
public:
    CharacterController() : Collider(ColliderShape::Character) {}
    float height = 2.0f;
    float radius = 0.5f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.01f;
    float minMoveDistance = 0.0f;

    // Moves by motion (world units), returns what was touched on the way.
    CollisionFlags Move(const Vector3& motion);
    bool isGrounded() const { return isGrounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; }

    void Describe(Fields& f) override;

private:
    bool isGrounded_ = false;
    CollisionFlags flags_ = CollisionNone;
    Vector3 velocity_;
};

}  // namespace engine
