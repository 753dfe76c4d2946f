#pragma once
// Closed-form sweeps against boxes, for the physics queries. Internal to engine/physics.
#include <LinearMath/btVector3.h>

namespace engine::detail {

enum class BoxSweep { Miss, Hit, Undecided };

struct BoxContact {
    float t = 0;         // along the path, 0..1
    btVector3 normal;    // unit, from the box toward the sphere's centre
    btVector3 onCore;    // the core's nearest point at that time
};

// A sphere of radius r whose centre moves along a + n * t (t in [0, 1]) against a box of half
// extents e centred at the origin, in the box's own frame: the first touch of the box rounded
// by r. Undecided when the sphere starts within reach of the box's bounds (the caller asks
// the general algorithm then) or the contact has no clear normal.
BoxSweep SphereBoxSweep(const btVector3& a, const btVector3& n, const btVector3& e, float r, BoxContact& out);

}  // namespace engine::detail
