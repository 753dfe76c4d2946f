#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Assets::Scripts {

// The player's health counter: the boss's damage event lowers it; nothing decides by it.
class HealthManager : public engine::Component {
public:
    static inline engine::Ref<HealthManager> Instance;
    float Health = 100;
    float maximumHealth = 200;
    bool isDead = false;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void RevivePlayer();
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription damage_;
};

}  // namespace Assets::Scripts
