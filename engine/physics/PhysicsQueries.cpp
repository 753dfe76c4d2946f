/*
 * Answers ray and sphere queries against the Bullet world. A ray query turns its origin and
 * direction into a finite segment, walks the broadphase along it, and tests each accepted object,
 * boxes in closed form and other shapes through Bullet. Hits land in a callback that keeps either
 * the closest one or the nearest one per collider. Sphere queries instead run a temporary probe
 * object through Bullet's contact test. Both kinds share one filter for layers and triggers, and
 * all return an empty result when there is no world.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ClosedForm.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Null when nothing was hit. The collider is a raw pointer, so a stored hit must not be used after
// its collider is destroyed.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

namespace {
// Gives an infinite maxDistance a finite end point; infinity times a zero direction component
// would be NaN. Nothing farther than this is ever reported.
constexpr float kMaxRayLength = 1e5f;

bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

bool Accept(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    auto* b = detail::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b) return false;
    // The layer is read from the game object, not from the copy in the body. The range check comes
    // first because shifting by a negative or too large count is undefined. Layer 2 gives bit 4,
    // which DefaultRaycastLayers leaves out, so such an object is rejected.
    const int layer = b->owner->gameObject()->layer;
    if (layer < 0 || layer > 31 || (mask & (1 << layer)) == 0) return false;
    return triggers || !b->trigger;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    int mask;
    bool triggers;
    ClosestRay(const btVector3& from, const btVector3& to, int m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    // Replaces Bullet's own group and mask test with the layer and trigger rules above.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
};

// Nearest hit per collider into a bounded buffer (or a growing vector when grow is set).
struct MultiRay : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    int mask;
    bool triggers;
    RaycastHit* out;
    int capacity;
    std::vector<RaycastHit>* grow;
    float length;
    int count = 0;
    MultiRay(const btVector3& f, const btVector3& t, int m, bool tr, RaycastHit* o, int cap, std::vector<RaycastHit>* g)
        : from(f), to(t), mask(m), triggers(tr), out(o), capacity(cap), grow(g), length((t - f).length()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
    // Lets the duplicate check below read either storage the same way.
    RaycastHit* Slot(int i) { return grow ? &(*grow)[i] : &out[i]; }
    // Returns the fraction unchanged, so one hit never shortens the ray and objects behind it are
    // still tested. One collider may report several times, for example once per mesh triangle
    // crossed.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* b = detail::BodyOf(r.m_collisionObject);
        if (!b) return m_closestHitFraction;
        RaycastHit h;
        h.collider = b->owner;
        h.point = detail::FromBt(from.lerp(to, r.m_hitFraction));
        // Bullet may give the normal in the object's frame; the box path below passes one already
        // rotated to world space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = detail::FromBt(n.normalized());
        h.distance = r.m_hitFraction * length;
        for (int i = 0; i < count; ++i) {
            RaycastHit* s = Slot(i);
            if (s->collider == h.collider) {
                // A mesh crossed at distances 9 and 4 ends up with the single entry 4, whichever
                // came first.
                if (h.distance < s->distance) *s = h;
                return m_closestHitFraction;
            }
        }
        if (grow) {
            grow->push_back(h);
            ++count;
        } else if (count < capacity) {
            out[count++] = h;
        } else if (capacity > 0) {
            // The buffer is full, so the farthest entry gives way to a nearer hit. With capacity 2
            // holding 3 and 8, a hit at 5 replaces the 8, while one at 9 is dropped. This keeps
            // the nearest hits although objects arrive in no distance order.
            int far = 0;
            for (int i = 1; i < count; ++i)
                if (out[i].distance > out[far].distance) far = i;
            if (h.distance < out[far].distance) out[far] = h;
        }
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    Collider** out;
    int capacity;
    std::vector<Collider*>* grow;
    int count = 0;
    SphereOverlap(const btCollisionObject* p, int m, bool t, Collider** o, int cap, std::vector<Collider*>* g)
        : probe(p), mask(m), triggers(t), out(o), capacity(cap), grow(g) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
    // Called per contact point, so the same collider can come up repeatedly and has to be checked
    // against those already stored.
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe can be on either side of the pair.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* b = detail::BodyOf(other);
        if (!b) return 0;
        Collider* c = b->owner;
        // count stays 0 in this mode; the vector's size is the result.
        if (grow) {
            if (std::find(grow->begin(), grow->end(), c) == grow->end()) grow->push_back(c);
            return 0;
        }
        for (int i = 0; i < count; ++i)
            if (out[i] == c) return 0;
        // Once the buffer is full, further colliders are dropped. Those kept are the first found,
        // not the nearest.
        if (count < capacity) out[count++] = c;
        return 0;
    }
};

// Bullet's ray test with boxes, most of every scene, in closed form: its general convex
// cast iterates towards the surface and is several times slower. A ray that starts inside a
// box or close to one goes to Bullet as before.
struct RayWalk : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& result;
    RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
        : from(f), to(t), result(r) {
        fromT.setIdentity();
        fromT.setOrigin(f);
        toT.setIdentity();
        toT.setOrigin(t);
        // Must run before the walk is handed to the broadphase, which reads the inverse direction,
        // signs and length. It normalises t - f, so the two points must differ.
        detail::AimBroadphaseRay(*this, f, t);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be closer than a hit at the very start of the ray.
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Filtering comes before any geometry, so rejected objects cost no shape test.
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE && Box(o, static_cast<const btBoxShape*>(shape))) return true;
        btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
        return true;
    }
    // True when the box was dealt with here (hit or missed). Bullet's box is its core rounded
    // by the margin: a ray meets it as a sphere of that radius meets the core.
    bool Box(const btCollisionObject* o, const btBoxShape* box) {
        const btTransform& w = o->getWorldTransform();
        // The ray is moved into the box's frame. A rigid transform keeps proportions, so the t
        // found there is also the fraction along the world ray.
        const btVector3 a = w.invXform(from), b = w.invXform(to);
        detail::BoxContact c;
        // For a core half extent of 0.46 and margin 0.04, a ray along z from -10 to 10 through the
        // centre meets the outer face at -0.5, so t = 9.5 / 20 = 0.475.
        switch (detail::SphereBoxSweep(a, b - a, box->getHalfExtentsWithoutMargin(), box->getMargin(), c)) {
            case detail::BoxSweep::Undecided: return false;
            case detail::BoxSweep::Miss: return true;
            case detail::BoxSweep::Hit: break;
        }
        // Bullet's closest-hit callback takes over whatever it is given, so a farther box must be
        // dropped here or it would replace a nearer hit.
        if (c.t >= result.m_closestHitFraction) return true;
        btCollisionWorld::LocalRayResult hit(o, nullptr, w.getBasis() * c.normal, c.t);
        result.addSingleResult(hit, true);
        return true;
    }
};

void RayTest(PhysicsWorld::Impl* impl, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb) {
    RayWalk walk(from, to, cb);
    // Zero extents, because a ray has no thickness.
    impl->broadphase->rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
}

bool RaySetup(const Vector3& origin, const Vector3& direction, float maxDistance, btVector3& from, btVector3& to) {
    const float len = direction.magnitude();
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
    const float dist = std::min(maxDistance, kMaxRayLength);
    from = detail::ToBt(origin);
    // Dividing by len makes distances world units whatever the direction's length: direction (0,
    // 0, 2) with maxDistance 10 is scaled by 5 and ends 10 units away.
    to = detail::ToBt(origin + direction * (dist / len));
    return true;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    auto* impl = detail::CurrentImpl();
    btVector3 from, to;
    if (!impl || !RaySetup(origin, direction, maxDistance, from, to)) return false;
    ClosestRay cb(from, to, layerMask, HitTriggers(q));
    RayTest(impl, from, to, cb);
    // hit is written only on success; on a miss the caller's value stays as it was.
    if (!cb.hasHit()) return false;
    auto* b = detail::BodyOf(cb.m_collisionObject);
    if (!b) return false;
    hit.collider = b->owner;
    hit.point = detail::FromBt(cb.m_hitPointWorld);
    hit.normal = detail::FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * (to - from).length();
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    auto* impl = detail::CurrentImpl();
    btVector3 from, to;
    if (!impl || !RaySetup(origin, direction, maxDistance, from, to)) return hits;
    MultiRay cb(from, to, layerMask, HitTriggers(q), nullptr, 0, &hits);
    RayTest(impl, from, to, cb);
    // Hits arrive in the order the broadphase visits objects, so nearest first needs this sort.
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, RaycastHit* results, int capacity,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    auto* impl = detail::CurrentImpl();
    btVector3 from, to;
    if (!impl || !results || capacity <= 0 || !RaySetup(origin, direction, maxDistance, from, to)) return 0;
    MultiRay cb(from, to, layerMask, HitTriggers(q), results, capacity, nullptr);
    RayTest(impl, from, to, cb);
    // Only the filled part is sorted; entries from cb.count on are left untouched.
    std::sort(results, results + cb.count, [](auto& a, auto& b) { return a.distance < b.distance; });
    return cb.count;
}

namespace {
// Builds a sphere probe on the stack and lends it to fn. The probe is never added to the world and
// dies on return, so fn must not keep a reference to it.
template <class Fn>
void WithSphere(const Vector3& center, float radius, Fn&& fn) {
    btSphereShape shape(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    fn(probe);
}
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    auto* impl = detail::CurrentImpl();
    if (!impl || !(radius > 0)) return out;
    WithSphere(center, radius, [&](btCollisionObject& probe) {
        SphereOverlap cb(&probe, layerMask, HitTriggers(q), nullptr, 0, &out);
        // Colliders come out in the order Bullet reports them, not by distance.
        impl->world->contactTest(&probe, cb);
    });
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   int layerMask, QueryTriggerInteraction q) {
    auto* impl = detail::CurrentImpl();
    if (!impl || !results || capacity <= 0 || !(radius > 0)) return 0;
    int n = 0;
    WithSphere(center, radius, [&](btCollisionObject& probe) {
        SphereOverlap cb(&probe, layerMask, HitTriggers(q), results, capacity, nullptr);
        impl->world->contactTest(&probe, cb);
        // The callback object ends with the lambda, so its count is copied out here.
        n = cb.count;
    });
    return n;
}

}  // namespace engine
