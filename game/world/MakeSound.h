#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace Assets::Scripts {

// An object that is heard when it hits something: the boss goes to look.
class MakeSound : public engine::Component {
public:
    // The noise's world position.
    static inline engine::Event<const engine::Vector3&> OnMakeSound;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

// Where the zombies last heard something (nothing stores a position in play).
class EnvironmentSound : public engine::Component {
public:
    static inline engine::Ref<EnvironmentSound> _instance;
    engine::Vector3 soundPosition;
    bool isFirst = false;
    void Awake() override;
    void GetPositionSound(const engine::Vector3& pos);
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
