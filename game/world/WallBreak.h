#pragma once
#include "engine/core/Component.h"

namespace Assets::Scripts {

// A low passage: while the player is inside, the stand-up command does nothing.
// A passage that turns a corner is several boxes; the player is inside while in any of them.
class WallBreak : public engine::Component {
public:
    static inline bool IsInWallBreak = false;
    static inline int boxesInside = 0;  // the passage boxes the player overlaps now

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
