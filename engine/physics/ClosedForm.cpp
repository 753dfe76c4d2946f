#include "engine/physics/ClosedForm.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Moving spheres in closed form. A path is a + n * t for t in [0, 1]; each test gives the
// earliest t at which the sphere of radius r touches its target.
bool SegmentSphere(const btVector3& a, const btVector3& n, const btVector3& centre, float r, float& t) {
    const btVector3 m = a - centre;
    const float nn = n.dot(n), mn = m.dot(n), k = m.dot(m) - r * r;
    if (nn < 1e-12f) return false;
    const float disc = mn * mn - nn * k;
    if (disc < 0) return false;
    const float root = (-mn - std::sqrt(disc)) / nn;
    if (root < 0 || root > 1) return false;
    t = root;
    return true;
}

// The side of a capsule (segment p-q, radius r), ends excluded.
bool SegmentCylinder(const btVector3& a, const btVector3& n, const btVector3& p, const btVector3& q, float r, float& t) {
    const btVector3 d = q - p, m = a - p;
    const float md = m.dot(d), nd = n.dot(d), dd = d.dot(d), nn = n.dot(n), mn = m.dot(n);
    const float A = dd * nn - nd * nd;
    if (std::fabs(A) < 1e-12f) return false;  // along the axis: the end spheres take it
    const float k = m.dot(m) - r * r, C = dd * k - md * md, B = dd * mn - nd * md;
    const float disc = B * B - A * C;
    if (disc < 0) return false;
    const float root = (-B - std::sqrt(disc)) / A;
    if (root < 0 || root > 1) return false;
    const float along = md + root * nd;
    if (along < 0 || along > dd) return false;
    t = root;
    return true;
}

bool SlabBox(const btVector3& a, const btVector3& n, const btVector3& e, float& t, float* leave = nullptr) {
    float enter = 0, exit = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(n[i]) < 1e-12f) {
            if (a[i] < -e[i] || a[i] > e[i]) return false;
            continue;
        }
        float t0 = (-e[i] - a[i]) / n[i], t1 = (e[i] - a[i]) / n[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    t = enter;
    if (leave) *leave = exit;
    return true;
}

// The contact at t: the nearest point of the core and the normal from it to the centre.
BoxSweep Finish(const btVector3& a, const btVector3& n, const btVector3& e, float t, BoxContact& out) {
    const btVector3 c = a + n * t;
    out.t = t;
    out.onCore = btVector3(std::clamp(c.x(), -e.x(), e.x()), std::clamp(c.y(), -e.y(), e.y()), std::clamp(c.z(), -e.z(), e.z()));
    out.normal = c - out.onCore;
    if (out.normal.length2() < 1e-12f) return BoxSweep::Undecided;
    out.normal.normalize();
    return BoxSweep::Hit;
}
}  // namespace

BoxSweep SphereBoxSweep(const btVector3& a, const btVector3& n, const btVector3& e, float r, BoxContact& out) {
    float t = 0;
    const btVector3 grown = e + btVector3(r, r, r);
    if (std::fabs(a.x()) <= grown.x() && std::fabs(a.y()) <= grown.y() && std::fabs(a.z()) <= grown.z())
        return BoxSweep::Undecided;  // starts within reach of the box
    float enter, exit;
    if (!SlabBox(a, n, grown, enter, &exit)) return BoxSweep::Miss;
    const btVector3 p = a + n * enter;
    int outside = 0;
    for (int i = 0; i < 3; ++i) outside += std::fabs(p[i]) > e[i];
    if (outside <= 1) {  // on a face of the rounded box: the first touch
        t = enter;
        return Finish(a, n, e, t, out);
    }
    // Near an edge or a corner: the rounded box is the box grown along one axis at a time
    // together with a capsule along each edge; the first touch is the earliest of them.
    // Only the stretch inside the grown bounds can touch; working on it alone keeps long
    // rays precise.
    const btVector3 a0 = p, n0 = n * (exit - enter);
    float best = 2, u;
    for (int i = 0; i < 3; ++i) {
        btVector3 slab = e;
        slab[i] += r;
        if (SlabBox(a0, n0, slab, u)) best = std::min(best, u);
    }
    for (int axis = 0; axis < 3; ++axis)
        for (int s1 = -1; s1 <= 1; s1 += 2)
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                btVector3 p0, p1;
                const int i1 = (axis + 1) % 3, i2 = (axis + 2) % 3;
                p0[axis] = -e[axis], p1[axis] = e[axis];
                p0[i1] = p1[i1] = s1 * e[i1];
                p0[i2] = p1[i2] = s2 * e[i2];
                if (SegmentCylinder(a0, n0, p0, p1, r, u)) best = std::min(best, u);
                if (SegmentSphere(a0, n0, p0, r, u)) best = std::min(best, u);
                if (SegmentSphere(a0, n0, p1, r, u)) best = std::min(best, u);
            }
    if (best > 1) return BoxSweep::Miss;
    t = enter + best * (exit - enter);
    return Finish(a, n, e, t, out);
}


}  // namespace engine::detail
