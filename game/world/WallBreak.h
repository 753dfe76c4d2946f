#pragma once
#include "engine/core/Component.h"

namespace Assets::Scripts {

// A low passage: while the player is inside, the stand-up command does nothing.
class WallBreak : public engine::Component {
public:
    static inline bool IsInWallBreak = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
