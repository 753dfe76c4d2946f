#pragma once
#include "engine/core/Component.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

class LockUsePass;

// One digit wheel of a code lock: each use turns it down by one (5, 4, … 0, 9).
class LockPassWheel : public engine::Component, public IUse {
public:
    static constexpr int kStartNumber = 5;

    bool isCanRotate = true;  // not read
    int numberShown = kStartNumber;
    float targetAngle = 36;
    engine::Ref<LockUsePass> mLockUsePass;

    int NumberShown() const { return numberShown; }

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Start() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
