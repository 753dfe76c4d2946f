/*
 * Keeps a health number that damage events and boss weapon contact lower and a revive resets.
 */
#include "game/player/HealthManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBase.h"

namespace Assets::Scripts {

void HealthManager::Awake() {
    Instance.Reset(this);
    // The callback captures this object, so OnDestroy must cancel it before the object is gone.
    damage_ = EnemyBase::OnDealDamage.Subscribe([this](int damage) { Health -= static_cast<float>(damage); });
}

void HealthManager::OnDestroy() { damage_.Cancel(); }

void HealthManager::OnTriggerEnter(engine::Collider* other) {
    // Takes the full maximum at once: with the defaults, 100 - 200 leaves -100.
    if (other && other->gameObject()->tag == "BossWeapon") Health -= maximumHealth;
}

void HealthManager::RevivePlayer() {
    isDead = false;
    // Returns to the starting value, not to maximumHealth.
    Health = 100;
}

void HealthManager::Describe(engine::Fields& f) {
    f.Field("Health", Health);
    f.Field("maximumHealth", maximumHealth);
    f.Field("isDead", isDead);
    f.Operation("RevivePlayer", [this] { RevivePlayer(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::HealthManager, "HealthManager");
