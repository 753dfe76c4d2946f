/*
 * Implements the two queues and the holder object behind a pool; the queue of handed-out copies
 * matters only for its length.
 */
#include "game/audio/Pool.h"

#include "engine/core/Component.h"
#include "game/audio/Poolable.h"
#include "game/audio/PoolableType.h"

namespace Tallowby::PoolSystem {

// Only the front is cleaned, so a destroyed copy further back stays until its turn. After a true
// result the front is a live copy, which GetAvailableInActives relies on.
bool Pool::IsDataAvailable() {
    while (!inActives.empty() && !inActives.front()) inActives.pop_front();
    return !inActives.empty();
}

void Pool::AddItemToListActive(IPoolable* p) { actives.emplace_back(p); }
void Pool::AddItemToListInactive(IPoolable* p) { inActives.emplace_back(p); }

// Drops the oldest entry, not the copy coming back: with A and B out and B returned, the entry of
// A goes and one remains.
void Pool::RemoveActive() {
    if (!actives.empty()) actives.pop_front();
}

void Pool::CreateScene(IPoolable* nameScene) {
    Poolable* p = nameScene ? nameScene->GetPoolable() : nullptr;
    std::string name = p && p->poolableType ? p->poolableType->name : std::string("Pool");
    engine::GameObject* holder = engine::GameObject::Create(name);
    engine::Object::DontDestroyOnLoad(holder);
    scene.Reset(holder);
}

void Pool::MoveObjectToScene(engine::GameObject* object) {
    if (object && scene) object->SetParent(scene.Get(), true);
}

void Pool::Dispose() {
    inActives.clear();
    actives.clear();
    inActives.shrink_to_fit();
    actives.shrink_to_fit();
}

}  // namespace Tallowby::PoolSystem
