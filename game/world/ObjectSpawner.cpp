/*
 * Creates copies of named templates at a chosen point. The delayed start, the player's entry and
 * the Spawn operation all end in SpawnIf, which acts only if the request matches spawnType.
 * ItemSwitcher is independent and just flips one object on or off.
 */
#include "game/world/ObjectSpawner.h"

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace Assets::Scripts {

void ObjectSpawner::Awake() {
    // The point is settled once here, with this object's own transform as the fallback.
    spawnPoint.Reset(SpawnPosition ? SpawnPosition.Get() : transform());
    // Registered under the same string that Invoke uses below; the two must stay equal.
    RegisterInvokable("DelayedStart", [this] { DelayedStart(); });
    Invoke("DelayedStart", 1.0f);
}

void ObjectSpawner::DelayedStart() { SpawnIf(SpawnType::OnStart); }

void ObjectSpawner::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->tag == "Player") SpawnIf(SpawnType::ByTrigger);
}

void ObjectSpawner::Spawn() { SpawnIf(SpawnType::ByEvent); }

void ObjectSpawner::SpawnIf(SpawnType type) {
    // A ByTrigger spawner still gets its delayed start call, but OnStart does not match, so it
    // waits for the player.
    if (isSpawned || SpawnObjects.empty() || spawnType != type) return;
    engine::Transform* at = spawnPoint ? spawnPoint.Get() : transform();
    for (auto& prefab : SpawnObjects) {
        engine::GameObject* copy = engine::Instantiate(prefab);
        if (!copy) {
            // A missing template is logged and the loop moves on to the next name.
            engine::Debug::LogError("ObjectSpawner '" + name() + "': no template '" + prefab + "'");
        } else {
            copy->transform()->SetPositionAndRotation(at->position(), at->rotation());
        }
        // With spawnOnce false the flag stays down and later requests spawn again. The flag is
        // tested only before the loop, so the rest of the list is still created.
        isSpawned = spawnOnce;
    }
}

void ObjectSpawner::Describe(engine::Fields& f) {
    f.Field("spawnType", spawnType);
    f.Field("SpawnObjects", SpawnObjects);
    f.Field("SpawnPosition", SpawnPosition);
    f.Field("spawnOnce", spawnOnce);
    f.Field("isSpawned", isSpawned);
    f.Operation("Spawn", [this] { Spawn(); });
}

void ItemSwitcher::SwitchItem() {
    // Only the first entry is used; an empty list or reference does nothing.
    if (itemList.empty() || !itemList[0]) return;
    itemList[0]->SetActive(!itemList[0]->activeSelf());
}

void ItemSwitcher::Describe(engine::Fields& f) {
    f.Field("itemList", itemList);
    f.Operation("SwitchItem", [this] { SwitchItem(); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::ObjectSpawner, "ObjectSpawner");
WM_REGISTER_COMPONENT(Assets::Scripts::ItemSwitcher, "ItemSwitcher");
