/*
 * Keeps an object's pose relative to its parent and works out the world pose from it. Setters
 * write local values and call MarkDirty, which flags the whole subtree; world getters call
 * Refresh, which recomputes just the stale part of the parent chain. World-space setters convert
 * through the parent first, so the local values remain the single source. The hierarchy itself
 * belongs to GameObject, so a transform must be attached to one before these calls work.
 */
#include "engine/core/Transform.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

// Descends even when this transform is already stale, so that poseVersion moves on for the whole
// subtree at each change. Setting the same value again counts as a change too.
void Transform::MarkDirty() {
    dirty_ = true;
    ++poseVersion_;
    GameObject* go = gameObject();
    for (size_t i = 0; i < go->childCount(); ++i) go->GetChild(i)->transform()->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    Transform* p = parent();
    if (!p) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent's cached fields are read directly below, so they have to be brought up to
        // date first.
        p->Refresh();
        worldRotation_ = p->worldRotation_ * localRotation_;
        // The offset is scaled, then turned, then moved. With an unrotated parent at x = 10 and
        // scale 2, a local x of 1 lands at 12.
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * Vector3::Scale(p->worldScale_, localPosition_);
        worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    Refresh();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    Refresh();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

static Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    // A zero scale flattens that axis and cannot be undone; 0 keeps infinities and NaN out of the
    // local position.
    auto d = [](float x, float y) { return y == 0 ? 0.f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Transform::SetPosition(const Vector3& p) {
    Transform* par = parent();
    if (!par)
        localPosition_ = p;
    else
        localPosition_ = par->InverseTransformPoint(p);
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* par = parent();
    // Cancels the parent's rotation, so that Refresh multiplying it back in gives q. Normalising
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = par ? (Quaternion::Inverse(par->rotation()) * q).normalized() : q.normalized();
    MarkDirty();
}

// Does the work of both setters with a single MarkDirty, so the subtree is walked once.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    Transform* par = parent();
    if (!par) {
        localPosition_ = p;
        localRotation_ = q.normalized();
    } else {
        localPosition_ = par->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(par->rotation()) * q).normalized();
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Refresh();
    // Undoes TransformPoint step by step in reverse: move, turn, then scale.
    return SafeDivide(Quaternion::Inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    Refresh();
    return worldRotation_ * Vector3::Scale(worldScale_, local);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulers, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulers);
    // The side of the multiplication picks the axes: q on the left turns about world axes, on the
    // right about the object's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::Rotate(const Vector3& axis, float angle, bool worldSpace) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 pos = position();
    // Swings the offset from the point and turns the object by the same amount. Half a turn about
    // the up axis through x = 1 takes an object from x = 3 to x = -1.
    SetPositionAndRotation(point + q * (pos - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // Nearer than about a millionth of a unit there is no usable direction, so the rotation stays
    // as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Describe(Fields& f) {
    // Writes go through the setters, so an edited value is normalised where needed and marks the
    // subtree stale.
    f.Property("position", [this] { return position(); }, [this](const Vector3& v) { SetPosition(v); });
    f.Property("eulerAngles", [this] { return eulerAngles(); }, [this](const Vector3& v) { SetEulerAngles(v); });
    f.Property("localPosition", [this] { return localPosition_; }, [this](const Vector3& v) { SetLocalPosition(v); });
    f.Property("localEulerAngles", [this] { return localEulerAngles(); },
               [this](const Vector3& v) { SetLocalEulerAngles(v); });
    f.Property("localScale", [this] { return localScale_; }, [this](const Vector3& v) { SetLocalScale(v); });
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(size_t i) const {
    GameObject* c = gameObject()->GetChild(i);
    return c ? c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* c = gameObject()->FindChild(path);
    return c ? c->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

// Counts a transform as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

}  // namespace engine
