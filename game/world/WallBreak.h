#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace Assets::Scripts {

// A low passage: while the player is inside, the stand-up command does nothing.
// A passage that turns a corner is several boxes; the player is inside while in any of them.
class WallBreak : public engine::Component {
public:
    // As the trigger events last left it.
    static inline bool IsInWallBreak = false;
    // Where the player's body is now, against every passage's boxes: a body switched off and
    // moved (a teleport, a revival) leaves no exit behind, so the events alone can go stale.
    static bool PlayerInside();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;

private:
    bool Holds(const engine::Collider* body) const;
    static inline std::vector<WallBreak*> passages_;
    static inline engine::Ref<engine::Collider> player_;
};

}  // namespace Assets::Scripts
