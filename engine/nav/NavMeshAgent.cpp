/*
 * Moves an agent along a corner path on the navigation mesh, limited by acceleration, braking and
 * blocking obstacles. Attach ties the agent to a mesh, its version and a poly; Replan and the
 * walking in Step build on that, so it must succeed first. Two positions advance together:
 * pathPos_ on the straight line between corners and surfacePos_ on the mesh, which is what the
 * transform receives. Step compares the transform with lastWritten_ to notice moves made by
 * others, then attaches and plans again.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::NavMeshAgent, "NavMeshAgent");

void NavMeshAgent::Describe(Fields& f) {
    f.Field("speed", speed);
    f.Field("angularSpeed", angularSpeed);
    f.Field("acceleration", acceleration);
    f.Field("stoppingDistance", stoppingDistance);
    f.Field("autoBraking", autoBraking);
    f.Field("updatePosition", updatePosition);
    f.Field("updateRotation", updateRotation);
    f.Field("radius", radius);
    f.Field("height", height);
    // Goes through SetIsStopped so that stopping also clears the velocity and the current speed.
    f.Property("isStopped", [this] { return isStopped_; }, [this](bool b) { SetIsStopped(b); });
    f.Operation("SetDestination", [this](Vector3 p) { return SetDestination(p); });
    f.Operation("ResetPath", [this] { ResetPath(); });
    f.Operation("Warp", [this](Vector3 p) { return Warp(p); });
    f.Operation("HasPath", [this] { return hasPath(); });
    f.Operation("PathStatus", [this] { return std::string(NavMeshPathStatusName(status_)); });
    f.Operation("RemainingDistance", [this] { return remainingDistance(); });
    f.Operation("SteeringTarget", [this] { return steeringTarget(); });
    f.Operation("Velocity", [this] { return velocity(); });
    f.Operation("Corners", [this] { return path_.corners; });
    f.Operation("IsBlocked", [this] { return isBlocked(); });
}

void NavMeshAgent::OnEnable() {
    // Forces the next Step to attach again. A path held from before is kept and replanned from
    // there.
    mesh_ = nullptr;
    if (auto* nav = NavSystem::Current()) nav->AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (auto* nav = NavSystem::Current()) nav->RemoveAgent(this);
    velocity_ = Vector3::zero();
    speedNow_ = 0;
}

bool NavMeshAgent::isOnNavMesh() const {
    auto* nav = NavSystem::Current();
    NavMeshData* mesh = nav ? nav->mesh() : nullptr;
    // The mesh pointers are compared first so that polyRef_ is not tested against a mesh it didn't
    // come from.
    return mesh && mesh == mesh_ && mesh->IsValidPoly(polyRef_);
}

// Finds the nearest mesh point and makes it the start for both positions. On failure the mesh and
// version stay recorded, polyRef_ becomes 0 and the old positions remain.
bool NavMeshAgent::Attach(NavMeshData& mesh, Vector3 near) {
    mesh_ = &mesh;
    meshVersion_ = mesh.version();
    // Searches at least 1 unit around: a mesh radius of 0.5 gives 1, and 0.8 gives 1.6.
    const float reach = std::max(1.0f, mesh.settings().agentRadius * 2);
    Vector3 hit;
    NavMeshData::PolyRef ref = 0;
    if (!mesh.SamplePosition(near, reach, hit, &ref)) {
        polyRef_ = 0;
        return false;
    }
    polyRef_ = ref;
    surfacePos_ = hit;
    pathPos_ = hit;
    return true;
}

// Plans from surfacePos_ to the stored destination_. An invalid result drops the path, so later
// mesh changes don't retry it; any other status, a partial one included, is kept.
void NavMeshAgent::Replan(NavMeshData& mesh) {
    if (!hasPath_) return;
    NavMeshPath p;
    if (mesh.PathFrom(polyRef_, surfacePos_, destination_, p) == NavMeshPathStatus::PathInvalid) {
        hasPath_ = false;
        status_ = NavMeshPathStatus::PathInvalid;
        path_.corners.clear();
        path_.status = status_;
        return;
    }
    path_ = std::move(p);
    status_ = path_.status;
    // Corner 0 is the start, so walking aims at corner 1 unless the path has only one corner.
    corner_ = path_.corners.size() > 1 ? 1 : 0;
    pathPos_ = path_.corners.front();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    auto* nav = NavSystem::Current();
    NavMeshData* mesh = nav && isActiveAndEnabled() ? nav->mesh() : nullptr;
    if (!mesh) return false;
    if (mesh_ != mesh || !mesh->IsValidPoly(polyRef_) || meshVersion_ != mesh->version())
        if (!Attach(*mesh, transform()->position())) return false;
    destination_ = target;
    // Must be set before Replan, which returns at once without it and clears it when no route
    // exists.
    hasPath_ = true;
    Replan(*mesh);
    return hasPath_;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    auto* nav = NavSystem::Current();
    NavMeshData* mesh = nav && isActiveAndEnabled() ? nav->mesh() : nullptr;
    if (!mesh || path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) return false;
    if (mesh_ != mesh || !mesh->IsValidPoly(polyRef_) || meshVersion_ != mesh->version())
        if (!Attach(*mesh, transform()->position())) return false;
    path_ = path;
    // Walk from where the agent stands, not from wherever the path was computed.
    path_.corners.front() = surfacePos_;
    status_ = path_.status;
    // A later replan heads for this same end point but finds its own route, not the corners given
    // here.
    destination_ = path_.corners.back();
    hasPath_ = true;
    corner_ = path_.corners.size() > 1 ? 1 : 0;
    pathPos_ = surfacePos_;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathComplete;
    path_.corners.clear();
    path_.status = status_;
    corner_ = 0;
}

// Unlike SetDestination this works on a disabled agent, and it writes the transform even when
// updatePosition is off. If no mesh point is near, the transform and the path stay as they were.
bool NavMeshAgent::Warp(Vector3 position) {
    auto* nav = NavSystem::Current();
    NavMeshData* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh || !Attach(*mesh, position)) return false;
    ResetPath();
    velocity_ = Vector3::zero();
    speedNow_ = 0;
    transform()->SetPosition(surfacePos_);
    // Without this the next Step would take the jump for a move by someone else.
    lastWritten_ = surfacePos_;
    return true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    // The path is kept, so clearing the flag resumes it with the speed building up from zero.
    if (stopped) {
        velocity_ = Vector3::zero();
        speedNow_ = 0;
    }
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || path_.corners.empty()) return 0;
    // With the next corner 5 away and one more leg of 6 after it, the result is 11.
    float d = (path_.corners[corner_] - pathPos_).magnitude();
    for (size_t i = corner_ + 1; i < path_.corners.size(); ++i)
        d += (path_.corners[i] - path_.corners[i - 1]).magnitude();
    return d;
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (!hasPath_ || path_.corners.empty()) return transform()->position();
    return path_.corners[corner_];
}

void NavMeshAgent::Step(NavMeshData& mesh, float dt) {
    const Vector3 here = transform()->position();
    // The limit is squared, so shifts up to 0.001 units are ignored as rounding.
    const bool movedByOthers = mesh_ == &mesh && (here - lastWritten_).sqrMagnitude() > 1e-6f;
    if (mesh_ != &mesh || movedByOthers || meshVersion_ != mesh.version() || !mesh.IsValidPoly(polyRef_)) {
        // A new or rebuilt mesh, or a teleport: find our poly again and plan anew.
        if (!Attach(mesh, here)) {
            velocity_ = Vector3::zero();
            return;
        }
        Replan(mesh);
        if (updatePosition && (surfacePos_ - here).sqrMagnitude() > 1e-8f) transform()->SetPosition(surfacePos_);
        // Read back from the transform whether or not it was just written, so the next Step
        // doesn't see the same offset as another move.
        lastWritten_ = transform()->position();
    }
    // Ruling out dt <= 0 here also protects the division by dt that yields the velocity.
    if (!hasPath_ || isStopped_ || dt <= 0 || path_.corners.empty()) {
        velocity_ = Vector3::zero();
        speedNow_ = 0;
        return;
    }
    const float left = remainingDistance() - stoppingDistance;
    if (left <= 1e-4f) {
        velocity_ = Vector3::zero();
        speedNow_ = 0;
        return;
    }
    float wanted = speed;
    // Highest speed that can still brake to zero within left, v = sqrt(2 * a * d): acceleration 8
    // with 1 unit left allows 4. The 0.01 floor keeps the agent moving when acceleration is zero.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * std::max(acceleration, 0.01f) * left));
    // With acceleration 8 and dt 0.1 the speed changes by at most 0.8; zero or negative
    // acceleration jumps straight to wanted.
    speedNow_ = acceleration > 0 ? Mathf::MoveTowards(speedNow_, wanted, acceleration * dt) : wanted;
    float step = std::min(std::max(speedNow_, 0.0f) * dt, left);
    if (autoBraking && left < 0.01f) step = left;  // land exactly instead of creeping

    const Vector3 before = surfacePos_;
    blockedBy_.Reset(nullptr);
    // One step may pass several corners: with step 5 and the corner 3 away, 2 remain for the next
    // leg.
    while (step > 1e-6f) {
        const Vector3 c = path_.corners[corner_];
        const Vector3 seg = c - pathPos_;
        const float d = seg.magnitude();
        Vector3 next;
        // A corner at distance zero always counts as reached, so the division by d below never
        // meets zero.
        bool reached = d <= step;
        if (reached) {
            next = c;
            step -= d;
        } else {
            next = pathPos_ + seg * (step / d);
            step = 0;
        }
        NavMeshObstacle* wall = nullptr;
        const float free = Clearance(pathPos_, next, wall);
        if (wall) {
            // Stop just short of it and say so; the path stays for when it opens.
            blockedBy_.Reset(wall);
            // The margin is a fraction of this move, not a distance: free 0.5 uses 0.499 of it.
            // The max stops a wall at the very start from pushing the agent backward.
            next = pathPos_ + (next - pathPos_) * std::max(0.0f, free - 1e-3f);
            reached = false;
            step = 0;
        }
        Vector3 onSurface;
        // If the surface move fails, surfacePos_ stays put while pathPos_ still advances.
        if (mesh.MoveAlongSurface(polyRef_, surfacePos_, next, onSurface)) surfacePos_ = onSurface;
        pathPos_ = next;
        if (reached) {
            // At the last corner the loop must end: the distance would be zero from then on, no
            // step would be used up, and it would never finish.
            if (corner_ + 1 < path_.corners.size()) ++corner_;
            else break;
        }
    }
    // Measured from the ground really covered, so it can differ from speedNow_ at corners, slopes
    // and walls.
    velocity_ = (surfacePos_ - before) / dt;
    if (blockedBy_) speedNow_ = 0;

    if (updatePosition) {
        transform()->SetPosition(surfacePos_);
        lastWritten_ = transform()->position();
    }
    if (updateRotation) {
        // Height is dropped so that slopes don't tilt the agent. Below 0.01 units per second the
        // heading is kept, as such a short vector gives no reliable direction.
        const Vector3 flat(velocity_.x, 0, velocity_.z);
        if (flat.sqrMagnitude() > 1e-4f) {
            const Quaternion want = Quaternion::LookRotation(flat);
            transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
        }
    }
}

// Returns the fraction of the move from `from` to `to` that is free, 1 when nothing blocks, and
// sets hit to the obstacle met first.
float NavMeshAgent::Clearance(Vector3 from, Vector3 to, NavMeshObstacle*& hit) const {
    hit = nullptr;
    auto* nav = NavSystem::Current();
    if (!nav) return 1;
    float best = 1;
    for (NavMeshObstacle* o : nav->obstacles()) {
        // A carved one is a hole the path already goes around.
        if (o->isCarved() || !o->isActiveAndEnabled()) continue;
        Vector3 c, half;
        float yaw;
        o->WorldBox(c, half, yaw);
        // Touching doesn't count as overlap: an agent of height 2 at y = 0 passes under a box
        // whose bottom is at 2. Only the start height is tested.
        if (from.y >= c.y + half.y || from.y + height <= c.y - half.y) continue;  // above or below it
        // Into the box's frame, grown by the agent's radius: a slab test in x and z.
        const float r = yaw * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        auto local = [&](Vector3 p) {
            const float dx = p.x - c.x, dz = p.z - c.z;
            // These are the offset's components along the box's own x and z axes; z is stored in
            // the Vector2's y.
            return Vector2(dx * cs - dz * sn, dx * sn + dz * cs);
        };
        const Vector2 a = local(from), b = local(to), ext(half.x + radius, half.z + radius);
        if (std::abs(a.x) < ext.x && std::abs(a.y) < ext.y) continue;  // already inside: let it get out
        // t0 to t1 is the part of the move that lies within the slabs tested so far; it shrinks
        // with each axis, and once it is empty the box is missed.
        float t0 = 0, t1 = 1;
        bool misses = false;
        for (int axis = 0; axis < 2 && !misses; ++axis) {
            const float p = axis ? a.y : a.x, d = axis ? b.y - a.y : b.x - a.x, e = axis ? ext.y : ext.x;
            // Moving parallel to this slab gives no crossing to compute, so the start alone
            // decides.
            if (std::abs(d) < 1e-9f) {
                misses = std::abs(p) >= e;
                continue;
            }
            // With p = -3, d = 4 and e = 1 the slab is entered at 0.5 and left at 1. A negative d
            // yields them in reverse, hence the swap.
            float ta = (-e - p) / d, tb = (e - p) / d;
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            misses = t0 > t1;
        }
        // The strict comparison keeps the first of equally near obstacles and ignores one that is
        // only touched at the very end of the move.
        if (!misses && t0 < best) {
            best = t0;
            hit = o;
        }
    }
    return best;
}

}  // namespace engine
