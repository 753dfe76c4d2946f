#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace Assets::Scripts {

class GunConfig;

// A practice target for the labs: it takes each landing shot's damage by bullet
// type from the gun configuration, as the boss does, falls when it reaches 0 and
// stands up again after that bullet's heal time.
class ShootingTarget : public engine::Component {
public:
    int maxHitPoints = 100;
    int hitPoints = 100;
    bool isDown = false;
    float fallAngle = 80.0f;

    void TakeShot(int bulletType);
    void StandUp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(engine::Fields& f) override;

private:
    std::shared_ptr<GunConfig> config_;
    engine::Subscription shots_;
    engine::Vector3 upright_;
};

}  // namespace Assets::Scripts
