/*
 * Declares the pose of a scene object as three stored local values plus a lazily filled world
 * copy. Reading a world value may therefore write the mutable cache even through a const pointer,
 * and may do so for the ancestors as well. Code that keeps results derived from a pose can compare
 * poseVersion with the number it saw last instead of comparing the values.
 */
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale, local to the parent object. World values are
// cached and recomputed when the object or one of its ancestors moves.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    // The product of the scales up the chain, axis by axis. Rotations between the levels are
    // ignored, so it is approximate when a turned child sits under an unevenly scaled parent.
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions are turned only, while TransformVector also scales and TransformPoint also adds
    // the position.
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    // Euler rotation in degrees, about local axes unless worldSpace.
    void Rotate(const Vector3& eulers, bool worldSpace = false);
    void Rotate(const Vector3& axis, float angle, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());

    Transform* parent() const;
    void SetParent(Transform* p, bool worldPositionStays = true);
    size_t childCount() const;
    Transform* GetChild(size_t i) const;
    Transform* Find(const std::string& path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    void Describe(Fields& f) override;

    // Bumped whenever the world pose changes (this object's or an ancestor's).
    uint64_t poseVersion() const { return poseVersion_; }

    // Internal: marks this transform and its descendants stale.
    void MarkDirty();

private:
    void Refresh() const;

    Vector3 localPosition_;
    // Kept at unit length by the setters; write it through them.
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    // Starts true so that the first world read computes the cache. While it is true, the three
    // world fields below may be out of date and must be reached through Refresh.
    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1};
    uint64_t poseVersion_ = 1;
};

}  // namespace engine
