#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshData;

// Walks its object over the navigation mesh toward a destination, along the
// corners of a computed path, at its speed and acceleration.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    float radius = 0.5f;  // how close it comes to obstacles that do not carve
    float height = 2.0f;

    void Describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Plans a path from where the agent stands; false when none (not on the
    // mesh, or the destination is nowhere near it). A partial path is followed.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Follows a path computed elsewhere (NavMesh::CalculatePath) from where the agent
    // stands; its end becomes the destination. False for an invalid or empty path, or
    // when the agent is not on the mesh.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Moves the agent to the nearest point of the mesh near position; drops the path.
    bool Warp(Vector3 position);

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are computed at once
    bool isOnNavMesh() const;
    // Complete also when the agent has no path (nothing is left unreachable).
    NavMeshPathStatus pathStatus() const { return status_; }
    const NavMeshPath& path() const { return path_; }
    float remainingDistance() const;
    // The corner the agent heads for now (its own position without a path).
    Vector3 steeringTarget() const;
    Vector3 velocity() const { return velocity_; }
    Vector3 nextPosition() const { return surfacePos_; }
    // True while an obstacle that does not carve (a closed door) stands in the way: the
    // agent waits in front of it and goes on by itself once the obstacle is gone.
    bool isBlocked() const { return static_cast<bool>(blockedBy_); }
    NavMeshObstacle* blockingObstacle() const { return blockedBy_.Get(); }

    // One movement step; called by the navigation system each frame.
    void Step(NavMeshData& mesh, float dt);

private:
    bool Attach(NavMeshData& mesh, Vector3 near);
    // How far along from -> to the agent may go before touching a blocking obstacle (0..1).
    float Clearance(Vector3 from, Vector3 to, NavMeshObstacle*& hit) const;
    void Replan(NavMeshData& mesh);

    Vector3 destination_;
    bool isStopped_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;
    NavMeshPath path_;
    size_t corner_ = 0;   // index of the corner being walked to
    Vector3 pathPos_;     // exact progress along the corners
    Vector3 surfacePos_;  // the same point kept on the mesh surface
    Vector3 lastWritten_; // what the agent last wrote to its transform
    Vector3 velocity_;
    float speedNow_ = 0;
    uint64_t polyRef_ = 0;
    uint64_t meshVersion_ = 0;
    const NavMeshData* mesh_ = nullptr;
    Ref<NavMeshObstacle> blockedBy_;
};

}  // namespace engine
