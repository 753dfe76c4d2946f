#pragma once
#include <memory>

#include "engine/runtime/Subsystem.h"

namespace engine {

class Collider;
class Rigidbody;

// The physics system of a runtime: keeps one body per enabled collider, steps
// the simulation each fixed step and delivers trigger and collision callbacks.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    static PhysicsWorld* Current();

    void OnStart(Runtime&) override;
    void OnFixedStep(float dt) override;
    void OnEndOfFrame() override;
    void OnStop() override;

    // Pose and shape changes of every collider into the world.
    void SyncTransforms();
    int bodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
