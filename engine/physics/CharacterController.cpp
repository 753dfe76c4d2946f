/*
 * Moves an upright convex shape through the Bullet world by sweeps instead of simulation. Move
 * first pushes the shape out of overlaps, then sweeps it up, sideways and down, pushes it out once
 * more, and writes the result to both the Transform and the collision object. Mover holds what
 * these steps share; its sweeps and overlap tests both filter through Blocks, so they agree on
 * what is solid. The grounded state found by one Move decides whether the next may climb steps, so
 * the calls depend on each other.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Project.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ClosedForm.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Bounds how many surfaces one slide can turn along; motion still left after that is dropped.
constexpr int kSlideIterations = 4;

// Anything on the controller's own object is let through, since a sweep that starts inside its own
// shape would otherwise be stopped by it.
bool Blocks(const btCollisionObject* o, const GameObject* self) {
    auto* b = detail::BodyOf(o);
    if (!b || b->trigger) return false;
    const GameObject* go = b->owner->gameObject();
    if (go == self) return false;
    return ProjectSettings::Current().LayersCollide(self->layer, go->layer);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const GameObject* self;
    btVector3 dir;
    SweepCallback(const btVector3& from, const btVector3& to, const GameObject* s)
        : ClosestConvexResultCallback(from, to), self(s), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we are moving away from (or along) do not stop us.
        if (n.dot(dir) > -1e-3f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PushOut : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const GameObject* self;
    btVector3 push{0, 0, 0};
    int count = 0;
    PushOut(const btCollisionObject* p, const GameObject* s) : probe(p), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d >= -1e-4f) return 0;
        // The normal on B points from B toward A.
        btVector3 n = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        // The distance is negative in an overlap, so -d is the depth. Two floor contacts 0.05 and
        // 0.03 deep push up by 0.05, not 0.08.
        btVector3 want = n * -d;
        // Keep the largest push along each axis so stacked contacts do not add up.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(want[i]) > std::fabs(push[i])) push[i] = want[i];
        ++count;
        return 0;
    }
};

// Bullet's convex sweep with the controller's upright capsule against boxes that stand
// upright too (floors, walls, steps: most of a level) done in closed form: the general
// convex cast iterates towards the surface and is most of what a move costs. Anything
// else, and a capsule that starts within reach of a box, goes to Bullet as before.
struct SweepWalk : btBroadphaseRayCallback {
    const btCapsuleShape* capsule;
    btTransform fromT, toT;
    btCollisionWorld::ConvexResultCallback& result;
    SweepWalk(const btCapsuleShape* c, const btTransform& f, const btTransform& t, btCollisionWorld::ConvexResultCallback& r)
        : capsule(c), fromT(f), toT(t), result(r) {
        detail::AimBroadphaseRay(*this, f.getOrigin(), t.getOrigin());
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than fraction 0, so no further shape is tested.
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && Box(o, static_cast<const btBoxShape*>(shape))) return true;
        btCollisionWorld::objectQuerySingle(capsule, fromT, toT, o, shape, o->getWorldTransform(), result, 0);
        return true;
    }
    // True means the box is settled here, hit or miss; false hands it to objectQuerySingle.
    bool Box(const btCollisionObject* o, const btBoxShape* box) {
        const btTransform& w = o->getWorldTransform();
        const btMatrix3x3& basis = w.getBasis();
        // Upright: the box's own up is the world's, so the capsule's segment stays along it.
        if (std::fabs(basis[1][1] - 1) > 1e-6f || std::fabs(basis[0][1]) > 1e-6f || std::fabs(basis[2][1]) > 1e-6f)
            return false;
        const btVector3 a = w.invXform(fromT.getOrigin()), b = w.invXform(toT.getOrigin());
        // The capsule's segment stretches the box's core along Y; both margins round it.
        btVector3 core = box->getHalfExtentsWithoutMargin();
        // Reduces the capsule to a sphere swept against a taller box. With a capsule of radius 0.5
        // and half height 0.5 over a box 1 high from its centre with margin 0.04, the core reaches
        // 0.96 + 0.5 = 1.46 and the sphere's radius is 0.54, so the centres touch at 2.0, just as
        // 1 + 0.5 + 0.5 gives.
        core.setY(core.y() + capsule->getHalfHeight());
        detail::BoxContact c;
        switch (detail::SphereBoxSweep(a, b - a, core, capsule->getRadius() + box->getMargin(), c)) {
            case detail::BoxSweep::Undecided: return false;
            case detail::BoxSweep::Miss: return true;
            case detail::BoxSweep::Hit: break;
        }
        // A farther hit must not reach addSingleResult, which would overwrite the nearer one.
        if (c.t >= result.m_closestHitFraction) return true;
        btCollisionWorld::LocalConvexResult hit(o, nullptr, basis * c.normal, w * c.onCore, c.t);
        result.addSingleResult(hit, true);
        return true;
    }
};

struct Mover {
    btDiscreteDynamicsWorld* world;
    btConvexShape* shape;
    btCollisionObject* object;
    const GameObject* self;
    float skin;

    // Distance that can be travelled along delta before touching something; hit normal in n.
    float Sweep(const btVector3& pos, const btVector3& delta, btVector3& n, bool& hit) const {
        hit = false;
        const float len = delta.length();
        // Also keeps SweepCallback from normalising a zero vector.
        if (len < 1e-6f) return 0;
        btTransform a(btQuaternion::getIdentity(), pos), b(btQuaternion::getIdentity(), pos + delta);
        SweepCallback cb(a.getOrigin(), b.getOrigin(), self);
        if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE && static_cast<btCapsuleShape*>(shape)->getUpAxis() == 1) {
            btVector3 lo, hi;
            // These bounds widen the broadphase ray to the capsule's size; without them, objects
            // that only its side would touch are not offered to SweepWalk.
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            SweepWalk walk(static_cast<btCapsuleShape*>(shape), a, b, cb);
            world->getBroadphase()->rayTest(a.getOrigin(), b.getOrigin(), walk, lo, hi);
        } else {
            world->convexSweepTest(shape, a, b, cb, 0);
        }
        if (!cb.hasHit()) return len;
        hit = true;
        n = cb.m_hitNormalWorld.normalized();
        // Stops short of the surface by the skin, measured along the sweep. For a length of 1 and
        // a skin of 0.08, a hit at 0.5 allows 0.42, and a hit at 0.05 allows 0, not a step back.
        return std::max(0.0f, cb.m_closestHitFraction * len - skin);
    }

    // Repeats because a push out of one object can press the shape into another; overlaps left
    // after four rounds stay. contactTest reads the object's own transform, so the object is
    // placed at pos in each round, and Move sets its final pose later.
    void Recover(btVector3& pos) const {
        for (int i = 0; i < 4; ++i) {
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            PushOut cb(object, self);
            world->contactTest(object, cb);
            if (cb.count == 0 || cb.push.length2() < 1e-10f) return;
            pos += cb.push;
        }
    }
};
}  // namespace

CollisionFlags CharacterController::Move(const Vector3& motion) {
    flags_ = CollisionNone;
    if (!isActiveAndEnabled()) return flags_;
    Transform* t = transform();
    auto* impl = detail::CurrentImpl();
    // Without a physics world or body the motion is applied in full, with no collision flags.
    if (!impl || !body_) {
        t->SetPosition(t->position() + motion);
        return flags_;
    }
    if (motion.magnitude() < minMoveDistance) return flags_;
    impl->Sync(*body_);
    detail::PhysicsBody& b = *body_;
    // The transform and the body's centre can lie apart, so the move is worked out on the body and
    // only the difference is added to rootStart.
    const Vector3 rootStart = t->position();
    const btVector3 start = b.object->getWorldTransform().getOrigin();
    btVector3 pos = start;
    Mover m{impl->world.get(), static_cast<btConvexShape*>(b.shape.get()), b.object.get(), gameObject(),
            std::max(1e-4f, skinWidth)};
    // Compared with the y of a hit normal. A limit of 45 degrees gives about 0.707: a normal with
    // y 0.8 (about 37 degrees) can be walked up, one with y 0.6 (about 53 degrees) is a wall.
    const float cosSlope = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * 0.017453292f);
    const btVector3 up(0, 1, 0);

    m.Recover(pos);

    btVector3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;
    // Needs the ground found by the previous Move, so a character in the air is not lifted onto
    // ledges.
    const bool wantsStep = stepOffset > 0 && isGrounded_ && horizontal.length2() > 1e-12f;

    // Up: any upward motion plus the step height.
    float lift = 0;
    {
        const float want = std::max(vertical, 0.0f) + (wantsStep ? stepOffset : 0.0f);
        if (want > 0) {
            btVector3 n;
            bool hit;
            lift = m.Sweep(pos, up * want, n, hit);
            pos += up * lift;
            if (hit && vertical > 0 && lift < vertical) flags_ = CollisionFlags(flags_ | CollisionAbove);
        }
    }
    // The part of the lift that the downward sweep has to take back. With a vertical motion of
    // 0.1, a step of 0.3 and a ceiling that allows 0.25, this is 0.15, and CollisionAbove stays
    // unset because the requested 0.1 was reached.
    const float stepLift = std::max(0.0f, lift - std::max(vertical, 0.0f));

    // Sides: slide along what is hit. When the step lift made things worse (a low
    // ceiling ahead), the slide is done again without it.
    auto slide = [&](btVector3 from, bool& touched) {
        touched = false;
        btVector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
            btVector3 n;
            bool hit;
            const float len = remaining.length();
            const float d = m.Sweep(from, remaining, n, hit);
            const btVector3 dir = remaining / len;
            from += dir * d;
            if (!hit) break;
            touched = true;
            btVector3 rest = dir * (len - d);
            // Steep surfaces act as walls: slide horizontally only.
            if (n.y() < cosSlope) {
                n.setY(0);
                // A normal that points almost straight down, as from a flat ceiling, leaves no
                // horizontal direction to slide along.
                if (n.length2() < 1e-8f) break;
                n.normalize();
            }
            // Removes the part that runs into the surface. With (0.6, 0, 0) left and the normal
            // (-0.6, 0, 0.8), the dot product is -0.36 and (0.384, 0, 0.288) remains. On a
            // walkable slope the normal keeps its y, so the motion tilts to follow the slope.
            rest -= n * rest.dot(n);
            remaining = rest;
        }
        return from;
    };
    float stepLiftUsed = stepLift;
    {
        bool touched = false;
        btVector3 lifted = slide(pos, touched);
        if (touched && stepLift > 0) {
            bool touchedLow = false;
            btVector3 low = slide(pos - up * stepLift, touchedLow);
            btVector3 gainHigh = lifted - pos, gainLow = low - (pos - up * stepLift);
            gainHigh.setY(0);
            gainLow.setY(0);
            // Only horizontal progress counts, and the small margin lets the lifted slide win a
            // tie.
            if (gainLow.length2() > gainHigh.length2() + 1e-8f) {
                lifted = low;
                touched = touchedLow;
                // The low slide started with the step lift already taken off, so the downward
                // sweep must not take it off again.
                stepLiftUsed = 0;
            }
        }
        pos = lifted;
        if (touched) flags_ = CollisionFlags(flags_ | CollisionSides);
    }

    // Down: back down by the step height plus any downward motion.
    {
        // For a used step lift of 0.3 and a vertical motion of -0.05 the sweep covers 0.35. At 0
        // there is no sweep and CollisionBelow stays unset, so a character in the air needs some
        // downward motion to become grounded.
        const float want = stepLiftUsed + std::max(-vertical, 0.0f);
        if (want > 0) {
            btVector3 n;
            bool hit;
            const float d = m.Sweep(pos, -up * want, n, hit);
            pos -= up * d;
            // Anything under the capsule counts as ground, edges and steep slopes too.
            if (hit && n.y() > 1e-3f) flags_ = CollisionFlags(flags_ | CollisionBelow);
            else if (hit) flags_ = CollisionFlags(flags_ | CollisionSides);
        }
    }

    m.Recover(pos);

    isGrounded_ = (flags_ & CollisionBelow) != 0;
    // The distance really covered, pushes out of overlaps included, so velocity_ can differ from
    // the requested motion.
    const Vector3 moved = detail::FromBt(pos - start);
    t->SetPosition(rootStart + moved);
    const btTransform tr(btQuaternion::getIdentity(), pos);
    b.object->setWorldTransform(tr);
    b.object->setInterpolationWorldTransform(tr);
    // Refreshes the broadphase bounds at once, so queries made before the next physics step find
    // the body at its new place.
    impl->world->updateSingleAabb(b.object.get());
    // Read after SetPosition, so that the body's record matches the pose just written.
    b.poseVersion = t->poseVersion();
    const float dt = Time::deltaTime;
    // A frame time of 0 gives zero velocity instead of a division by zero.
    velocity_ = dt > 0 ? moved / dt : Vector3();
    return flags_;
}

void CharacterController::Describe(Fields& f) {
    f.Field("center", center);
    f.Field("height", height);
    f.Field("radius", radius);
    f.Field("slopeLimit", slopeLimit);
    f.Field("stepOffset", stepOffset);
    f.Field("skinWidth", skinWidth);
    f.Field("minMoveDistance", minMoveDistance);
    // The empty setter ignores writes, so the field can be read but not changed from outside.
    f.Property("isGrounded", [this] { return isGrounded_; }, [](bool) {});
    f.Operation("Move", [this](Vector3 motion) { return static_cast<int>(Move(motion)); });
}

}  // namespace engine

WM_REGISTER_COMPONENT(engine::CharacterController, "CharacterController");
