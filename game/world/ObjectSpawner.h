#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace Assets::Scripts {

// Puts copies of its templates into the world: a second after start, when the player
// walks into its volume, or when an event asks.
class ObjectSpawner : public engine::Component {
public:
    enum class SpawnType { OnStart = 0, ByTrigger = 1, ByEvent = 2 };

    SpawnType spawnType = SpawnType::OnStart;
    std::vector<std::string> SpawnObjects;  // prefab names
    engine::Ref<engine::Transform> SpawnPosition;
    bool spawnOnce = true;
    bool isSpawned = false;
    engine::Ref<engine::Transform> spawnPoint;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void DelayedStart();
    void Spawn();
    void Describe(engine::Fields& f) override;

private:
    void SpawnIf(SpawnType type);
};

// Toggles the first of its objects (for a control bound in the scene).
class ItemSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> itemList;
    void SwitchItem();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
