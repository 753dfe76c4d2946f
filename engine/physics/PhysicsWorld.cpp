/*
 * Keeps a Bullet dynamics world in step with the engine's colliders and transforms and turns
 * Bullet's contact manifolds into trigger and collision hooks. A collider gets one body through
 * Add, and Sync then compares stored copies of its shape, layer and pose version with the live
 * values to decide between a full Rebuild, a re-add or a pose update. A step runs in a fixed
 * order: sync engine to Bullet, simulate, write dynamic poses back to transforms, then gather
 * contacts and deliver events. Contact history lives in the pairs map, keyed by body ids and
 * stamped per step, so a pair missing from the current step is seen as ended.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/assets/Project.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// Set by the constructor and again by OnStart; the destructor clears it if it still points at the
// dying world.
PhysicsWorld* g_current = nullptr;
// Held outside the world so a value set before one exists is picked up by the next Impl
// constructor.
Vector3 g_gravity{0, -9.81f, 0};

// Gives the same key for both orders of a pair: ids 7 and 3 both become 3 in the high half and 7
// in the low half. Remove relies on this layout to unpack the ids.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 Mul(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Which pairs the broadphase keeps: only those that can produce a callback or a
// simulated contact, and only between layers that collide.
struct LayerFilter : btOverlapFilterCallback {
    // Bullet asks this when a pair is about to be formed, not on later steps, so a change that
    // alters the answer needs the body taken out and added again. Once installed it replaces
    // Bullet's own group and mask test.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = detail::BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = detail::BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->owner->gameObject() == b->owner->gameObject()) return false;
        Rigidbody* ra = a->rigidbody.Get();
        // Colliders that share a rigid body form one compound object, so they must not push or
        // trigger each other.
        if (ra && ra == b->rigidbody.Get()) return false;
        const bool aDyn = a->kind == detail::BodyKind::Dynamic, bDyn = b->kind == detail::BodyKind::Dynamic;
        if (a->trigger || b->trigger) {
            // A trigger pair needs at least one side that is not static, which KindOf grants to
            // colliders with a rigid body or controller. Two plain triggers in the scenery
            // therefore never report each other.
            if (a->kind == detail::BodyKind::Static && b->kind == detail::BodyKind::Static) return false;
        } else if (!aDyn && !bDyn) {
            return false;
        }
        return ProjectSettings::Current().LayersCollide(a->owner->gameObject()->layer, b->owner->gameObject()->layer);
    }
};

// One queued callback. The colliders are held as Refs because a hook run earlier in the batch may
// destroy them, and contactStart with contactCount selects a slice of the step's shared contact
// array.
struct ContactEvent {
    enum Kind { Enter, Stay, Exit, CollisionEnter } kind;
    Ref<Collider> a, b;
    uint32_t contactStart = 0, contactCount = 0;
    Vector3 velA, velB;
    ContactEvent(Kind k, Ref<Collider> x, Ref<Collider> y) : kind(k), a(x), b(y) {}
};

// Runs the hook on the collider's own object and, if the attached rigid body sits on another
// object, on that one too, so a parent hears about its child colliders. The collision pointer is
// read for CollisionEnter alone and may be null for the other kinds.
void CallHooks(Collider* self, Collider* other, ContactEvent::Kind kind, const Collision* collision) {
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != targets[0]) targets[1] = rb->gameObject();
    for (GameObject* go : targets) {
        if (!go || !go->activeInHierarchy()) continue;
        // Hooks may add or remove components, so the loop walks a copy of weak handles instead of
        // the live list. Activity is tested again before each call because an earlier hook may
        // have switched the object off.
        std::vector<Ref<Component>> comps;
        comps.reserve(go->Components().size());
        for (auto& c : go->Components())
            if (!ComponentPending(c.get())) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || !go->activeInHierarchy()) continue;
            if (!other || !Ref<Collider>(other)) break;
            const char* hook = "";
            try {
                switch (kind) {
                    case ContactEvent::Enter: hook = "OnTriggerEnter"; c->OnTriggerEnter(other); break;
                    case ContactEvent::Stay: hook = "OnTriggerStay"; c->OnTriggerStay(other); break;
                    case ContactEvent::Exit: hook = "OnTriggerExit"; c->OnTriggerExit(other); break;
                    case ContactEvent::CollisionEnter: hook = "OnCollisionEnter"; c->OnCollisionEnter(*collision); break;
                }
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Exception in ") + c->TypeName() + "." + hook + " on '" + go->name +
                                "': " + e.what());
            } catch (...) {
                // A throwing hook is logged and the loop goes on, so one faulty component does not
                // stop the others from being told.
                Debug::LogError(std::string("Exception in ") + c->TypeName() + "." + hook + " on '" + go->name + "'");
            }
        }
    }
}
}  // namespace

namespace detail {
PhysicsWorld::Impl* CurrentImpl() { return g_current ? &g_current->impl() : nullptr; }

}  // namespace detail

using detail::BodyKind;
using detail::PhysicsBody;

PhysicsWorld::Impl::Impl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(detail::ToBt(g_gravity));
    // Static bodies get their box refreshed when they move; the rest is refreshed while active.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
}

// Bullet keeps raw pointers to the bodies, so they leave the world before their owners are freed.
// Colliders that still exist are told they have no body.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies) {
        if (b->object) world->removeRigidBody(b->object.get());
        if (Collider* c = b->ref.Get()) c->SetBody(nullptr);
    }
    bodies.clear();
}

// Decides how a collider is simulated and returns its rigid body through rb, which can be set even
// when the result is Kinematic. A character looks on its own object, other shapes search the
// parents too, and no rigid body means Static.
BodyKind PhysicsWorld::Impl::KindOf(Collider* c, Rigidbody*& rb) const {
    rb = nullptr;
    if (c->shapeKind() == ColliderShape::Character) {
        rb = c->gameObject()->GetComponent<Rigidbody>();
        return BodyKind::Kinematic;
    }
    rb = c->gameObject()->GetComponentInParent<Rigidbody>();
    if (!rb) return BodyKind::Static;
    if (rb->gameObject() != c->gameObject() || c->isTrigger || rb->isKinematic || !rb->enabled())
        return BodyKind::Kinematic;
    // Only the first enabled, solid, non-character collider on the rigid body's object becomes
    // Dynamic; the rest follow the transform as Kinematic. With two boxes on one object, the first
    // is simulated and the second is carried along, so two bodies never compete to write the same
    // transform.
    for (auto& comp : c->gameObject()->Components()) {
        auto* other = dynamic_cast<Collider*>(comp.get());
        if (!other || other->isTrigger || other->shapeKind() == ColliderShape::Character || !other->enabled()) continue;
        return other == c ? BodyKind::Dynamic : BodyKind::Kinematic;
    }
    return BodyKind::Kinematic;
}

// The kind is stored on the collider, so this runs for every body every sync without a cast.
detail::ShapeKey PhysicsWorld::Impl::KeyOf(Collider* c, const Vector3* knownScale) const {
    // Shape kinds use even numbers and a trigger adds one, so a box is 2 and a trigger box 3.
    // Toggling isTrigger thus changes the key and makes Sync rebuild the body.
    detail::ShapeKey k;
    k.type = c->isTrigger ? 1 : 0;
    k.a[3] = c->center.x, k.a[4] = c->center.y, k.a[5] = c->center.z;
    switch (c->shapeKind()) {
        case ColliderShape::Character: {
            auto* cc = static_cast<CharacterController*>(c);
            // Overwrites the trigger bit, in line with Rebuild, which does not treat controllers
            // as triggers.
            k.type = 10;
            k.a[0] = cc->radius, k.a[1] = cc->height;
            break;
        }
        case ColliderShape::Box: {
            auto* box = static_cast<BoxCollider*>(c);
            k.type += 2;
            k.a[0] = box->size.x, k.a[1] = box->size.y, k.a[2] = box->size.z;
            break;
        }
        case ColliderShape::Sphere:
            k.type += 4;
            k.a[0] = static_cast<SphereCollider*>(c)->radius;
            break;
        case ColliderShape::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            k.type += 6;
            k.a[0] = cap->radius, k.a[1] = cap->height, k.a[2] = static_cast<float>(cap->direction);
            break;
        }
        case ColliderShape::Mesh: {
            auto* m = static_cast<MeshCollider*>(c);
            k.type += 8;
            k.meshVersion = m->meshVersion;
            // Folds both counts into one number: 4 vertices and 6 indices give 4 * 7919 + 6 =
            // 31682. Edits that keep the counts show up through meshVersion instead.
            k.meshSize = m->vertices.size() * 7919u + m->triangles.size();
            break;
        }
        case ColliderShape::None: break;
    }
    k.scale = knownScale ? *knownScale : c->transform()->lossyScale();
    return k;
}

// Bakes the world scale into the shape's dimensions, so a scale change means a new shape. The old
// btRigidBody must be gone first, since it points at the shape replaced here; Rebuild sees to
// that.
void PhysicsWorld::Impl::BuildShape(PhysicsBody& b) {
    Collider* c = b.owner;
    b.key = KeyOf(c);
    const Vector3 s = Abs(b.key.scale);
    // The offset uses the signed scale so a mirrored object moves its centre to the other side,
    // while sizes use the absolute scale because they must stay positive.
    b.offset = Mul(c->center, b.key.scale);
    const ColliderShape kind = c->shapeKind();
    if (kind == ColliderShape::Character) {
        auto* cc = static_cast<CharacterController*>(c);
        float r = std::max(0.001f, cc->radius * std::max(s.x, s.z));
        float h = cc->height * s.y;
        // Bullet wants the height of the cylinder without its caps. Height 2 and radius 0.5 leave
        // 1; height 0.8 with the same radius is clamped to 0 and becomes a sphere.
        b.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2 * r));
    } else if (kind == ColliderShape::Box) {
        auto* box = static_cast<BoxCollider*>(c);
        // Bullet takes half extents, and the small minimum keeps a box with a zero side from being
        // degenerate.
        Vector3 half = Mul(Abs(box->size), s) * 0.5f;
        b.shape = std::make_unique<btBoxShape>(btVector3(std::max(half.x, 1e-4f), std::max(half.y, 1e-4f),
                                                         std::max(half.z, 1e-4f)));
    } else if (kind == ColliderShape::Sphere) {
        auto* sph = static_cast<SphereCollider*>(c);
        b.shape = std::make_unique<btSphereShape>(std::max(0.001f, sph->radius * std::max({s.x, s.y, s.z})));
    } else if (kind == ColliderShape::Capsule) {
        auto* cap = static_cast<CapsuleCollider*>(c);
        int d = std::clamp(cap->direction, 0, 2);
        float axisScale = s[d];
        // The radius follows the larger scale of the two axes across the capsule. With direction 2
        // and scale (1, 3, 2) the height is scaled by 2 and the radius by 3.
        float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        float r = std::max(0.001f, cap->radius * radial);
        float cyl = std::max(0.0f, cap->height * axisScale - 2 * r);
        if (d == 0) b.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 1) b.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else b.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    } else if (kind == ColliderShape::Mesh) {
        auto* m = static_cast<MeshCollider*>(c);
        b.meshVerts.clear();
        b.meshTris.clear();
        for (auto& v : m->vertices) {
            Vector3 w = Mul(v, b.key.scale);
            b.meshVerts.insert(b.meshVerts.end(), {w.x, w.y, w.z});
        }
        const int nv = static_cast<int>(m->vertices.size());
        bool bad = false;
        // The bound drops one or two leftover indices at the end, and a triangle with an index
        // outside the vertex list is skipped while the rest are kept. Bullet would otherwise read
        // past the vertex array.
        for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
            int t0 = m->triangles[i], t1 = m->triangles[i + 1], t2 = m->triangles[i + 2];
            if (t0 < 0 || t1 < 0 || t2 < 0 || t0 >= nv || t1 >= nv || t2 >= nv) {
                bad = true;
                continue;
            }
            b.meshTris.insert(b.meshTris.end(), {t0, t1, t2});
        }
        if (bad || m->triangles.size() % 3 != 0)
            Debug::LogError("MeshCollider on '" + c->gameObject()->Path() + "': triangle indices out of range were skipped");
        // The shape refers to the mesh data, so it is released first.
        b.shape.reset();
        b.meshData.reset();
        if (b.meshTris.empty()) {
            b.shape = std::make_unique<btEmptyShape>();
        } else {
            // Bullet does not copy these arrays; it reads meshVerts and meshTris in place. They
            // must stay unchanged for as long as the shape is in use.
            b.meshData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(b.meshTris.size() / 3), b.meshTris.data(), 3 * static_cast<int>(sizeof(int)), nv,
                b.meshVerts.data(), 3 * static_cast<int>(sizeof(btScalar)));
            b.shape = std::make_unique<btBvhTriangleMeshShape>(b.meshData.get(), true);
        }
    } else {
        b.shape = std::make_unique<btEmptyShape>();
    }
}

// Copies the transform into Bullet. The body sits at the shape's centre, not the object's origin,
// so the position is p + q * offset. A controller's capsule stays upright: the rotation turns its
// offset but not its shape.
void PhysicsWorld::Impl::ApplyPose(PhysicsBody& b) {
    Transform* t = b.owner->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    Vector3 s = t->lossyScale();
    if (!(s == b.key.scale)) b.offset = Mul(b.owner->center, s);
    Vector3 wp = p + q * b.offset;
    btTransform tr(b.controller ? btQuaternion::getIdentity() : detail::ToBt(q), detail::ToBt(wp));
    b.object->setWorldTransform(tr);
    // Set along with the world transform so Bullet does not derive a velocity from the jump of a
    // kinematic body.
    b.object->setInterpolationWorldTransform(tr);
    if (b.kind == BodyKind::Dynamic) b.object->activate(true);
    // During Rebuild the body has no broadphase handle yet, and adding it to the world computes
    // its box.
    if (b.object->getBroadphaseHandle()) world->updateSingleAabb(b.object.get());
    b.poseVersion = t->poseVersion();
}

// Replaces the Bullet body while keeping the PhysicsBody and its id, so entries in pairs survive
// and a touching pair gets no second Enter. Velocities are saved before the old body goes and
// restored if the new one is dynamic.
void PhysicsWorld::Impl::Rebuild(PhysicsBody& b) {
    Vector3 linVel, angVel;
    if (b.object) {
        linVel = detail::FromBt(b.object->getLinearVelocity());
        angVel = detail::FromBt(b.object->getAngularVelocity());
        world->removeRigidBody(b.object.get());
    }
    Collider* c = b.owner;
    Rigidbody* rb = nullptr;
    b.kind = KindOf(c, rb);
    b.rigidbody.Reset(rb);
    b.trigger = c->isTrigger && !b.controller;
    b.kinematicFlag = rb ? rb->isKinematic : false;
    b.layer = c->gameObject()->layer;
    b.object.reset();
    BuildShape(b);

    float mass = 0;
    btVector3 inertia(0, 0, 0);
    if (b.kind == BodyKind::Dynamic) {
        // Bullet treats zero mass as static, so a dynamic body needs a positive one.
        mass = std::max(rb->mass, 1e-4f);
        b.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    b.object = std::make_unique<btRigidBody>(info);
    // Lets Bullet's callbacks and manifolds lead back to this record. Its address must not change,
    // which holding it by unique_ptr ensures even when the bodies vector moves its elements.
    b.object->setUserPointer(&b);
    int flags = b.object->getCollisionFlags();
    // A trigger without a rigid body is flagged kinematic for Bullet although its kind stays
    // Static, so code that walks Bullet's non-static list must test kind.
    if (b.kind == BodyKind::Kinematic || b.trigger) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.object->setCollisionFlags(flags);
    if (b.kind == BodyKind::Dynamic) {
        b.object->setDamping(std::max(0.0f, rb->drag), std::clamp(rb->angularDrag, 0.0f, 1.0f));
        b.object->setLinearVelocity(detail::ToBt(linVel));
        b.object->setAngularVelocity(detail::ToBt(angVel));
        // Must be set before addRigidBody, which would otherwise give the body the world's
        // gravity.
        if (!rb->useGravity) b.object->setFlags(b.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    ApplyPose(b);
    // The group and mask are placeholders here, as LayerFilter makes the decision.
    world->addRigidBody(b.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (b.kind == BodyKind::Dynamic) {
        b.object->setGravity(rb->useGravity ? world->getGravity() : btVector3(0, 0, 0));
        b.object->activate(true);
    } else if (b.kind == BodyKind::Kinematic || b.trigger) {
        // Kept awake so overlaps with resting bodies are still computed.
        b.object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::Impl::Add(Collider* c) {
    if (c->body()) return;
    auto b = std::make_unique<PhysicsBody>();
    b->owner = c;
    b->ref.Reset(c);
    b->controller = c->shapeKind() == ColliderShape::Character ? static_cast<CharacterController*>(c) : nullptr;
    // Ids count up and are not handed out again on removal, so a new body does not inherit the
    // contact history of a removed one.
    b->id = nextId++;
    Rebuild(*b);
    c->SetBody(b.get());
    bodies.push_back(std::move(b));
    ++changesSinceOptimise;
}

// Drops the collider's pairs without queuing Exit events, so the other side is not told that a
// touching trigger was removed.
void PhysicsWorld::Impl::Remove(Collider* c) {
    PhysicsBody* b = c->body();
    if (!b) return;
    c->SetBody(nullptr);
    for (auto it = pairs.begin(); it != pairs.end();) {
        uint32_t lo = static_cast<uint32_t>(it->first), hi = static_cast<uint32_t>(it->first >> 32);
        if (lo == b->id || hi == b->id) it = pairs.erase(it);
        else ++it;
    }
    if (b->object) world->removeRigidBody(b->object.get());
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].get() != b) continue;
        // Swapping with the last element avoids shifting the vector, at the price of a changed
        // order of bodies.
        if (i + 1 != bodies.size()) std::swap(bodies[i], bodies.back());
        bodies.pop_back();
        break;
    }
    ++changesSinceOptimise;
}

// Brings one body up to date at the lowest sufficient cost. Rebuild already applies layer and
// pose, hence the early returns.
void PhysicsWorld::Impl::Sync(PhysicsBody& b) {
    Collider* c = b.owner;
    Transform* t = c->transform();
    const bool moved = t->poseVersion() != b.poseVersion;
    // Shape fields are compared every time (they are plain fields anyone may set); the
    // scale only matters when the pose changed. Nothing else is touched when neither did.
    detail::ShapeKey k = KeyOf(c, moved ? nullptr : &b.key.scale);
    if (!(k == b.key)) {
        Rebuild(b);
        return;
    }
    // A removed rigid body is handled by its OnDisable; here only a kinematic switch.
    if (Rigidbody* rb = b.rigidbody.Get(); rb && rb->isKinematic != b.kinematicFlag) {
        Rebuild(b);
        return;
    }
    if (c->gameObject()->layer != b.layer) {
        b.layer = c->gameObject()->layer;
        // Taking the body out and back in makes the broadphase ask LayerFilter again with the new
        // layer. Adding may change the activation state, so the following line restores the one a
        // non-dynamic body should have.
        world->removeRigidBody(b.object.get());
        world->addRigidBody(b.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (b.kind != BodyKind::Dynamic) b.object->forceActivationState(b.kind == BodyKind::Static && !b.trigger ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }
    if (moved) ApplyPose(b);
}

void PhysicsWorld::Impl::SyncAll() {
    for (size_t i = 0; i < bodies.size(); ++i) Sync(*bodies[i]);
    OptimiseIfDue();
}

// The threshold has a floor of 64: with 100 bodies 64 changes are needed, with 1000 bodies 250. A
// loaded scene sets optimisePending and skips the count.
void PhysicsWorld::Impl::OptimiseIfDue() {
    // Many changes at once (a pool filling, a level streamed in): a quarter of the bodies.
    const size_t many = std::max<size_t>(64, bodies.size() / 4);
    if (!optimisePending && changesSinceOptimise < many) return;
    broadphase->optimize();
    optimisePending = false;
    changesSinceOptimise = 0;
    // Step runs a second pass after two steps, by which time Bullet has moved resting proxies from
    // its dynamic tree to its fixed one.
    optimiseAfterSteps = 2;
}

// Rebuilds without comparing, because Sync does not look for a rigid body that was added or
// replaced above a collider. Kind and rigid body are worked out afresh in Rebuild.
void PhysicsWorld::Impl::RefreshAttachments(GameObject* root) {
    for (auto* c : root->GetComponentsInChildren<Collider>(false))
        if (PhysicsBody* b = c->body()) Rebuild(*b);
}

// Finds the collider body that carries the simulation for a rigid body. Null is a normal result,
// for instance when the rigid body is kinematic or has no solid collider on its own object.
detail::PhysicsBody* PhysicsWorld::Impl::PrimaryOf(const Rigidbody* rb) const {
    if (!rb) return nullptr;
    for (auto& comp : rb->gameObject()->Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()))
            if (PhysicsBody* b = c->body(); b && b->kind == BodyKind::Dynamic) return b;
    return nullptr;
}

void PhysicsWorld::Impl::Step(float dt) {
    SyncAll();
    // Zero substeps makes Bullet advance once by exactly dt, without its own accumulator or
    // interpolation.
    world->stepSimulation(dt, 0);
    if (optimiseAfterSteps > 0 && --optimiseAfterSteps == 0) broadphase->optimize();
    // Simulated bodies write their pose back.
    auto& moving = world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody* o = moving[i];
        PhysicsBody* b = detail::BodyOf(o);
        // The list also holds kinematic bodies and triggers, whose transforms drive them and must
        // not be overwritten. Sleeping bodies have not moved.
        if (!b || b->kind != BodyKind::Dynamic || !o->isActive()) continue;
        Transform* t = b->owner->transform();
        const btTransform& tr = o->getWorldTransform();
        Quaternion q = detail::FromBt(tr.getRotation());
        // Undoes the offset added in ApplyPose to get from the shape's centre back to the object's
        // origin.
        Vector3 p = detail::FromBt(tr.getOrigin()) - q * b->offset;
        t->SetPositionAndRotation(p, q);
        // Recording the version marks this pose as already known. Without it the next Sync would
        // see a move and call ApplyPose, which wakes the body, so it could never fall asleep.
        b->poseVersion = t->poseVersion();
    }
    CollectAndDeliver();
}

// Works in three passes: match manifolds against pairs to find new and continuing contacts, sweep
// out pairs not stamped this step, then call the hooks. No hook runs while manifolds or pairs are
// being walked.
void PhysicsWorld::Impl::CollectAndDeliver() {
    ++stepStamp;
    static thread_local std::vector<ContactEvent> events;
    static thread_local std::vector<ContactPoint> contacts;
    events.clear();
    contacts.clear();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int nc = m->getNumContacts();
        if (nc == 0) continue;
        PhysicsBody* a = detail::BodyOf(m->getBody0());
        PhysicsBody* b = detail::BodyOf(m->getBody1());
        if (!a || !b) continue;
        const bool trig = a->trigger || b->trigger;
        if (!trig && a->kind != BodyKind::Dynamic && b->kind != BodyKind::Dynamic) continue;
        float minDist = 1e30f;
        for (int j = 0; j < nc; ++j) minDist = std::min(minDist, m->getContactPoint(j).getDistance());
        const uint64_t key = PairKey(a->id, b->id);
        auto it = pairs.find(key);
        // Two bodies can share more than one manifold; the stamp makes the pair count once per
        // step.
        if (it != pairs.end() && it->second.stamp == stepStamp) continue;
        // Solids keep touching while the manifold holds points; they start touching at contact.
        const bool touching = trig ? minDist <= 0.0f : (it != pairs.end() || minDist <= 0.005f);
        if (!touching) continue;
        if (it == pairs.end()) {
            detail::PairState st;
            st.a.Reset(a->owner);
            st.b.Reset(b->owner);
            st.trigger = trig;
            st.stamp = stepStamp;
            pairs.emplace(key, st);
            ContactEvent e(trig ? ContactEvent::Enter : ContactEvent::CollisionEnter, Ref<Collider>(a->owner), Ref<Collider>(b->owner));
            if (!trig) {
                e.contactStart = static_cast<uint32_t>(contacts.size());
                for (int j = 0; j < nc; ++j) {
                    const btManifoldPoint& pt = m->getContactPoint(j);
                    contacts.push_back({detail::FromBt(pt.getPositionWorldOnB()), detail::FromBt(pt.m_normalWorldOnB),
                                        pt.getDistance()});
                }
                e.contactCount = static_cast<uint32_t>(nc);
                // Taken now because hooks delivered earlier in the batch may change velocities or
                // destroy a body.
                e.velA = detail::FromBt(static_cast<const btRigidBody*>(m->getBody0())->getLinearVelocity());
                e.velB = detail::FromBt(static_cast<const btRigidBody*>(m->getBody1())->getLinearVelocity());
            }
            events.push_back(e);
        } else {
            it->second.stamp = stepStamp;
            if (trig) events.emplace_back(ContactEvent::Stay, Ref<Collider>(a->owner), Ref<Collider>(b->owner));
        }
    }
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.stamp != stepStamp) {
            // Solid pairs have no exit hook, so they are forgotten silently.
            if (it->second.trigger) events.emplace_back(ContactEvent::Exit, it->second.a, it->second.b);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    if (events.empty()) return;
    // Delivery may enable, disable or move things; work on a copy.
    std::vector<ContactEvent> batch;
    batch.swap(events);
    std::vector<ContactPoint> points;
    points.swap(contacts);
    for (auto& e : batch) {
        for (int side = 0; side < 2; ++side) {
            // Looked up again for each side, since the first side's hooks may have destroyed
            // either collider.
            Collider* self = (side == 0 ? e.a : e.b).Get();
            Collider* other = (side == 0 ? e.b : e.a).Get();
            if (!self || !other) break;
            if (e.kind == ContactEvent::CollisionEnter) {
                Collision col;
                col.collider = other;
                col.rigidbody = other->attachedRigidbody();
                // The other body's velocity as seen from self. If A moves at 5 along x and B
                // rests, A is given -5 and B is given 5.
                col.relativeVelocity = side == 0 ? e.velB - e.velA : e.velA - e.velB;
                for (uint32_t j = 0; j < e.contactCount; ++j) {
                    ContactPoint p = points[e.contactStart + j];
                    // Bullet's normal points from B towards A, so it is flipped to point towards
                    // self when B is the receiver.
                    if (side == 1) p.normal = -p.normal;
                    col.contacts.push_back(p);
                }
                CallHooks(self, other, e.kind, &col);
            } else {
                CallHooks(self, other, e.kind, nullptr);
            }
        }
    }
    batch.clear();
    // Hands the allocated memory back for the next step, unless the shared buffer has been filled
    // in the meantime.
    if (events.empty()) events.swap(batch);
    points.clear();
    if (contacts.empty()) contacts.swap(points);
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { g_current = this; }
PhysicsWorld::~PhysicsWorld() {
    impl_.reset();
    // A world created later may already be current and must stay so.
    if (g_current == this) g_current = nullptr;
}
PhysicsWorld* PhysicsWorld::Current() { return g_current; }
void PhysicsWorld::OnStart(Runtime&) {
    g_current = this;
    // The flag is acted on by the next SyncAll, so the broadphase is optimised once for the scene
    // instead of per collider.
    impl_->sceneLoaded = SceneManager::sceneLoaded().Subscribe([this](Scene*) { impl_->optimisePending = true; });
}
void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt); }
// Pushes transform changes into Bullet without simulating or delivering contacts.
void PhysicsWorld::OnEndOfFrame() { impl_->SyncAll(); }
void PhysicsWorld::OnStop() {}
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

WM_REGISTER_SUBSYSTEM(PhysicsWorld, "physics", 10);

// ---- Physics (settings) ----

Vector3 Physics::gravity() { return g_gravity; }
void Physics::SetGravity(const Vector3& g) {
    g_gravity = g;
    if (auto* impl = detail::CurrentImpl()) {
        impl->world->setGravity(detail::ToBt(g));
        // Bullet's setGravity passes the value to active bodies alone, so sleeping ones are given
        // it here, ready for when they wake. Bodies with useGravity off keep zero.
        for (auto& b : impl->bodies)
            if (b->kind == BodyKind::Dynamic && b->rigidbody && b->rigidbody->useGravity) b->object->setGravity(detail::ToBt(g));
    }
}
void Physics::SyncTransforms() {
    if (auto* impl = detail::CurrentImpl()) impl->SyncAll();
}

}  // namespace engine
