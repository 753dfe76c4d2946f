#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Assets::Scripts::World {

class StoreyView;

// One room of a built house: its floor, ceiling, wall faces, furniture and lamp are
// drawn only while the camera is in a room that can see it (worked out from the plan
// when the scene was built), or on another storey that looks into this one. Rooms
// hidden behind walls cost the software renderer as much as the ones in sight.
class RoomView : public engine::Component {
public:
    std::vector<engine::Vector3> area;  // pairs of corners (min, max) covering the room
    std::vector<std::string> seen;      // rooms seen from this one, itself included

    void Describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool Contains(const engine::Vector3& p) const;
    bool Shown() const { return shown_; }

private:
    void Show(bool on);
    StoreyView* Storey() const;
    bool shown_ = true;
};

}  // namespace Assets::Scripts::World
