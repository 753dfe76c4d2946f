#pragma once
// Bullet-facing internals of the physics world. Included only by engine/physics sources.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class CharacterController;

namespace detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Aims a broadphase walk along the segment from `from` to `to` (Bullet leaves this to its
// callers: the inverse direction, its signs and the length).
inline void AimBroadphaseRay(btBroadphaseRayCallback& walk, const btVector3& from, const btVector3& to) {
    const btVector3 dir = (to - from).normalized();
    walk.m_rayDirectionInverse.setValue(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0],
                                        dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                                        dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
    walk.m_signs[0] = walk.m_rayDirectionInverse[0] < 0;
    walk.m_signs[1] = walk.m_rayDirectionInverse[1] < 0;
    walk.m_signs[2] = walk.m_rayDirectionInverse[2] < 0;
    walk.m_lambda_max = dir.dot(to - from);
}

enum class BodyKind { Static, Kinematic, Dynamic };

// What a collider's shape was built from; a change rebuilds the shape in place.
struct ShapeKey {
    int type = 0;
    float a[6] = {0, 0, 0, 0, 0, 0};
    Vector3 scale;
    uint32_t meshVersion = 0;
    size_t meshSize = 0;
    bool operator==(const ShapeKey& o) const {
        if (type != o.type || meshVersion != o.meshVersion || meshSize != o.meshSize) return false;
        for (int i = 0; i < 6; ++i)
            if (a[i] != o.a[i]) return false;
        return scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z;
    }
};

struct PhysicsBody {
    Collider* owner = nullptr;
    Ref<Collider> ref;
    Ref<Rigidbody> rigidbody;  // attached body (this object or a parent)
    CharacterController* controller = nullptr;
    uint32_t id = 0;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    int layer = 0;
    uint64_t poseVersion = 0;
    bool kinematicFlag = false;  // the rigidbody's isKinematic when the body was built
    ShapeKey key;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshTris;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> oldShape;  // kept alive until Bullet dropped its algorithms
    std::unique_ptr<btRigidBody> object;
    Vector3 offset;  // shape centre in the collider's local space, scaled
};

struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    uint32_t stamp = 0;  // step in which it was last seen
};

}  // namespace detail

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::vector<std::unique_ptr<detail::PhysicsBody>> bodies;  // swap-removed
    std::unordered_map<uint64_t, detail::PairState> pairs;
    uint32_t nextId = 1;
    uint32_t stepStamp = 0;
    // Bodies added or removed since the broadphase tree was last rebalanced. Bullet
    // inserts leaves one by one, which leaves a scene's tree deep and rays slow.
    size_t changesSinceOptimise = 0;
    bool optimisePending = false;
    // Unmoved leaves settle into Bullet's fixed tree over two steps; balance it again then.
    int optimiseAfterSteps = 0;
    Subscription sceneLoaded;

    Impl();
    ~Impl();

    void Add(Collider* c);
    void Remove(Collider* c);
    // Rebuilds the body (kind, shape) without losing its identity.
    void Rebuild(detail::PhysicsBody& b);
    void BuildShape(detail::PhysicsBody& b);
    void ApplyPose(detail::PhysicsBody& b);
    void Sync(detail::PhysicsBody& b);
    void SyncAll();
    // Rebalances the broadphase after a scene build or many additions and removals.
    void OptimiseIfDue();
    void RefreshAttachments(GameObject* root);
    void Step(float dt);
    void CollectAndDeliver();
    detail::BodyKind KindOf(Collider* c, Rigidbody*& rb) const;
    detail::ShapeKey KeyOf(Collider* c, const Vector3* knownScale = nullptr) const;
    detail::PhysicsBody* PrimaryOf(const Rigidbody* rb) const;
};

namespace detail {
PhysicsWorld::Impl* CurrentImpl();
inline PhysicsBody* BodyOf(const btCollisionObject* o) { return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr; }
}  // namespace detail

}  // namespace engine
