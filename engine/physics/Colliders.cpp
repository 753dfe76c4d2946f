/*
 * Ties colliders and rigid bodies to the physics world: enabling a collider adds it, and disabling
 * or destroying it takes it out. Rigidbody's velocity and force calls keep no state here; each
 * looks up the Bullet object of the body's primary record and acts on that. A Rigidbody being
 * enabled or disabled makes the world refresh attachments from its game object. With no world or
 * no record, Rigidbody's setters do nothing and its velocities read as a default Vector3.
 */
#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Covers a collider destroyed while the world still holds its record. The derived part is already
// gone here, so Remove can rely on nothing beyond Collider itself.
Collider::~Collider() {
    if (body_)
        if (auto* impl = detail::CurrentImpl()) impl->Remove(this);
    body_ = nullptr;
}

void Collider::Describe(Fields& f) {
    f.Field("isTrigger", isTrigger);
    f.Field("center", center);
}

void Collider::OnEnable() {
    if (auto* impl = detail::CurrentImpl()) impl->Add(this);
}
void Collider::OnDisable() {
    if (auto* impl = detail::CurrentImpl()) impl->Remove(this);
}
void Collider::OnDestroy() {
    if (auto* impl = detail::CurrentImpl()) impl->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world, the attachment stored in the record answers; otherwise the parents are
    // searched on each call.
    if (body_) return body_->rigidbody.Get();
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    if (!body_ || !body_->object) return Bounds();
    btVector3 mn, mx;
    // Uses the pose stored in the Bullet object, not the Transform.
    body_->object->getCollisionShape()->getAabb(body_->object->getWorldTransform(), mn, mx);
    Bounds b;
    b.SetMinMax(detail::FromBt(mn), detail::FromBt(mx));
    return b;
}

void BoxCollider::Describe(Fields& f) {
    // The base goes first, so isTrigger and center come before the shape's own fields.
    Collider::Describe(f);
    f.Field("size", size);
}
void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius);
}
void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("radius", radius);
    f.Field("height", height);
    f.Field("direction", direction);
}
void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f.Field("vertices", vertices);
    f.Field("triangles", triangles);
}

// ---- Rigidbody ----

namespace {
btRigidBody* PrimaryObject(const Rigidbody* rb) {
    auto* impl = detail::CurrentImpl();
    if (!impl) return nullptr;
    detail::PhysicsBody* b = impl->PrimaryOf(rb);
    return b ? b->object.get() : nullptr;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    auto* o = PrimaryObject(this);
    return o ? detail::FromBt(o->getLinearVelocity()) : Vector3();
}
void Rigidbody::SetVelocity(const Vector3& v) {
    if (auto* o = PrimaryObject(this)) {
        o->setLinearVelocity(detail::ToBt(v));
        o->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    auto* o = PrimaryObject(this);
    return o ? detail::FromBt(o->getAngularVelocity()) : Vector3();
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
    if (auto* o = PrimaryObject(this)) {
        o->setAngularVelocity(detail::ToBt(v));
        o->activate(true);
    }
}
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    auto* o = PrimaryObject(this);
    if (!o) return;
    // Bullet does not integrate forces on a sleeping body, so it is woken first.
    o->activate(true);
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
        case ForceMode::Force: o->applyCentralForce(f); break;
        // Scaling by mass cancels Bullet's division by it: mass 2 and acceleration 3 give force 6.
        // The floor keeps a zero mass from cancelling the force.
        case ForceMode::Acceleration: o->applyCentralForce(f * std::max(mass, 1e-4f)); break;
        case ForceMode::Impulse: o->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: o->setLinearVelocity(o->getLinearVelocity() + f); break;
    }
}
bool Rigidbody::IsSleeping() const {
    auto* o = PrimaryObject(this);
    // A body without a Bullet object counts as sleeping.
    return !o || !o->isActive();
}
void Rigidbody::WakeUp() {
    if (auto* o = PrimaryObject(this)) o->activate(true);
}

void Rigidbody::Describe(Fields& f) {
    f.Field("mass", mass);
    f.Field("isKinematic", isKinematic);
    f.Field("useGravity", useGravity);
    f.Field("drag", drag);
    f.Field("angularDrag", angularDrag);
    // Velocity lives in Bullet, so it is exposed through a getter and setter instead of a field.
    f.Property("velocity", [this] { return velocity(); }, [this](Vector3 v) { SetVelocity(v); });
    f.Operation("WakeUp", [this] { WakeUp(); });
}

// Colliders enabled before this body existed (or after it went) change kind.
void Rigidbody::OnEnable() {
    if (auto* impl = detail::CurrentImpl()) impl->RefreshAttachments(gameObject());
}
void Rigidbody::OnDisable() {
    if (auto* impl = detail::CurrentImpl()) impl->RefreshAttachments(gameObject());
}

}  // namespace engine

WM_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider");
WM_REGISTER_COMPONENT(engine::SphereCollider, "SphereCollider");
WM_REGISTER_COMPONENT(engine::CapsuleCollider, "CapsuleCollider");
WM_REGISTER_COMPONENT(engine::MeshCollider, "MeshCollider");
WM_REGISTER_COMPONENT(engine::Rigidbody, "Rigidbody");
