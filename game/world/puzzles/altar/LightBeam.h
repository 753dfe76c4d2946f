#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "game/saveload/ISaveable.h"

namespace engine {
class LineRenderer;
}

namespace Assets::Scripts {

// One segment of the altar's beam. Lighting it tells every mirror, which may pass it
// on; the first segment going dark takes every segment with it. Each frame a lit
// segment draws itself from its source to its target, cut short by anyone standing in it.
class LightBeam : public engine::Component, public ISaveable {
  public:
    static inline engine::Event<> OnLightBeamEnable;

    engine::Ref<engine::Transform> from;  // the hand or mirror it leaves
    engine::Ref<engine::Transform> to;    // the mirror or mark it reaches; none: it runs along `aim`
    engine::Vector3 aim{0, 1, 0};         // world direction of a beam without a target
    float maxLength = 30;
    engine::Ref<engine::LineRenderer> line;

    // Where the drawn beam ends after the last update, and whether something stood in it.
    engine::Vector3 drawnEnd;
    bool blocked = false;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    // Casts the segment's ray and moves the line's two points.
    void UpdateBeam();

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

    // The point on an object the beam leaves or meets: its "BeamPoint" child, else 1.5 m above it.
    static engine::Vector3 BeamPointOf(engine::Transform* t);
    // The layers that stop a beam: people, loose items, doors and the building.
    static int BlockingMask();

  protected:
    void OnFirstDisable();

  private:
    engine::Subscription firstDisable_;
    // The beam points of `from` and `to`, found again only when those change.
    engine::Ref<engine::Transform> fromPoint_, toPoint_;
    engine::Ref<engine::Transform> pointsFrom_, pointsTo_;
    bool pointsFound_ = false;
    void FindPoints();
};

}  // namespace Assets::Scripts
