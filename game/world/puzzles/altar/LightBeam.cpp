/*
 * Draws one segment of the beam as a two-point line and switches it off when the first segment
 * goes dark. UpdateBeam runs on enable and in each LateUpdate: it finds both ends, casts a ray
 * between them and shortens the line at the nearest hit that belongs to neither. A blocked beam is
 * only drawn shorter; its target is not told here. Lighting and darkness are announced through two
 * static events, so segments need no references to one another.
 */
#include "game/world/puzzles/altar/LightBeam.h"

#include <array>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"
#include "game/world/puzzles/altar/LightBeamFirst.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
constexpr float kDefaultPointHeight = 1.5f;
// Hits closer than this to either end belong to the mirrors' own frames.
constexpr float kEndClearance = 0.05f;

// Climbs the parents, so a collider on a child of a mirror counts as the mirror itself. A null
// start gives false.
bool Within(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}
}  // namespace

int LightBeam::BlockingMask() {
    // Built on the first call and kept. A name without a layer gives a negative index and is
    // skipped; layer 3, for instance, would add 1 << 3 = 8.
    static const int mask = [] {
        int m = 0;
        for (const char* n : {"Default", "Player", "Item", "Enemy", "Door", "Wall", "Ground"}) {
            int l = engine::LayerMask::NameToLayer(n);
            if (l >= 0) m |= 1 << l;
        }
        return m;
    }();
    return mask;
}

Vector3 LightBeam::BeamPointOf(engine::Transform* t) {
    // A null object gives the zero vector, so callers that need to tell the two apart must test
    // for null themselves.
    if (!t) return Vector3{};
    if (engine::Transform* p = AltarUse::FindDeep(t, "BeamPoint")) return p->position();
    return t->position() + Vector3{0, kDefaultPointHeight, 0};
}

void LightBeam::Awake() {
    if (!line) line.Reset(GetComponent<engine::LineRenderer>());
    // Only a segment that has been lit listens for the beam going dark.
    firstDisable_ = LightBeamFirst::OnLightBeamFirstDisable.Subscribe([this] { OnFirstDisable(); });
}

void LightBeam::OnEnable() {
    // Drawn before the event goes out, so listeners find drawnEnd and blocked up to date, and the
    // line does not appear with stale points.
    UpdateBeam();
    OnLightBeamEnable.Invoke();
}

void LightBeam::OnFirstDisable() {
    if (gameObject()->IsDestroyPending()) return;
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void LightBeam::LateUpdate() { UpdateBeam(); }

void LightBeam::FindPoints() {
    // Recorded even when neither end has a BeamPoint, so a fruitless search is not repeated each
    // frame. A changed from or to makes UpdateBeam search again.
    pointsFound_ = true;
    pointsFrom_ = from;
    pointsTo_ = to;
    fromPoint_.Reset();
    toPoint_.Reset();
    if (from) fromPoint_.Reset(AltarUse::FindDeep(from.Get(), "BeamPoint"));
    if (to) toPoint_.Reset(AltarUse::FindDeep(to.Get(), "BeamPoint"));
}

void LightBeam::UpdateBeam() {
    engine::LineRenderer* lr = line.Get();
    if (!lr) return;
    if (!pointsFound_ || pointsFrom_ != from || pointsTo_ != to) FindPoints();
    engine::Transform* src = from ? from.Get() : transform();
    const Vector3 start =
        fromPoint_ ? fromPoint_->position() : src->position() + Vector3{0, kDefaultPointHeight, 0};
    Vector3 dir;
    float length;
    if (to) {
        const Vector3 end =
            toPoint_ ? toPoint_->position() : to->position() + Vector3{0, kDefaultPointHeight, 0};
        const Vector3 d = end - start;
        length = d.magnitude();
        // Ends that almost coincide give no usable direction; a fixed unit vector avoids dividing
        // by zero.
        dir = length > 1e-5f ? d / length : Vector3{0, 0, 1};
    } else {
        // Normalized so that maxLength is a true distance: an aim of {0, 0, 2} becomes {0, 0, 1}
        // and the beam runs 30 units by default. A zero aim points straight up.
        dir = aim.sqrMagnitude() > 1e-10f ? aim.normalized() : Vector3{0, 1, 0};
        length = maxLength;
    }
    // The nearest thing in the way that is neither the source nor the target.
    std::array<engine::RaycastHit, 6> hits;
    const int n =
        engine::Physics::RaycastNonAlloc(start, dir, hits.data(), static_cast<int>(hits.size()), length,
                                         BlockingMask(), engine::QueryTriggerInteraction::Ignore);
    float reach = length;
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& h = hits[static_cast<size_t>(i)];
        engine::Transform* ht = h.collider ? h.collider->transform() : nullptr;
        // The ray starts and ends at the mirrors, so their own colliders must not count as
        // obstacles.
        if (Within(ht, src) || (to && Within(ht, to.Get()))) continue;
        // With a target 10 units away, hits below 0.05 or beyond 9.95 are dropped. Without a
        // target only the near end is trimmed, since a wall at the far end is a real landing.
        if (h.distance < kEndClearance || (to && h.distance > length - kEndClearance)) continue;
        // Keeps the smallest distance, so the order of the hits does not matter: 7 then 4 gives a
        // reach of 4.
        if (h.distance < reach) reach = h.distance;
    }
    // A beam without a target simply ends where it lands.
    blocked = to && reach < length;
    drawnEnd = start + dir * reach;
    if (lr->positions.size() != 2) lr->positions.resize(2);
    // Both points are world positions; in local space the object's own transform would shift them.
    lr->useWorldSpace = true;
    lr->positions[0] = start;
    lr->positions[1] = drawnEnd;
}

std::string LightBeam::GetKey() { return name(); }

SaveRecord LightBeam::OnSave() {
    SaveRecord r;
    // Stores the segment's own switch, not activeInHierarchy, so an inactive parent does not make
    // a lit segment save as dark.
    r.Set("isEnable", gameObject()->activeSelf());
    return r;
}

void LightBeam::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r || !r->Has("isEnable")) return;
    // Switching a dark segment on here runs OnEnable, so a load announces the light as play does.
    gameObject()->SetActive(r->Get<bool>("isEnable"));
}

void LightBeam::Describe(engine::Fields& f) {
    f.Field("from", from);
    f.Field("to", to);
    f.Field("aim", aim);
    f.Field("maxLength", maxLength);
    f.Field("line", line);
    f.Field("blocked", blocked);
    f.Field("drawnEnd", drawnEnd);
    f.Operation("UpdateBeam", [this] { UpdateBeam(); });
}

void LightBeamFirst::OnDisable() {
    // Quitting and destruction also disable the object; without this test they would be announced
    // as the beam going dark.
    if (quitting || gameObject()->IsDestroyPending()) return;
    OnLightBeamFirstDisable.Invoke();
}

void LightBeamFirst::OnApplicationQuit() { quitting = true; }

void LightBeamFirst::Describe(engine::Fields& f) {
    LightBeam::Describe(f);
    f.Field("quitting", quitting);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::LightBeam, "LightBeam");
WM_REGISTER_COMPONENT(Assets::Scripts::LightBeamFirst, "LightBeamFirst");
