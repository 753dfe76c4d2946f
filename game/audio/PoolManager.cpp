/*
 * Does the untemplated work behind DePool and takes finished copies back. Pools are keyed by the
 * PoolableType object itself, not by its name, so a copy returns to the right pool only if it
 * shares that object with its template.
 */
#include "game/audio/PoolManager.h"

#include "engine/assets/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "game/audio/Poolable.h"

namespace Tallowby::PoolSystem {

std::shared_ptr<PoolManager> PoolManager::Create(const std::string& name) { return detail::MakeAsset<PoolManager>(name); }

// Each missing link throws its own message, and DePool calls this first, so a bad template leaves
// no empty pool behind.
std::shared_ptr<PoolableType> PoolManager::KeyOf(IPoolable* templateObject) {
    if (!templateObject) throw std::invalid_argument("DePool: no template");
    Poolable* p = templateObject->GetPoolable();
    if (!p) throw std::invalid_argument("DePool: the template has no Poolable");
    if (!p->poolableType) throw std::invalid_argument("DePool: the template's Poolable has no poolable type");
    return p->poolableType;
}

Pool& PoolManager::PoolFor(const std::shared_ptr<PoolableType>& key) {
    // Indexing inserts an empty slot for a new type, which the next line fills.
    auto& slot = allPools[key];
    if (!slot) slot = std::make_unique<Pool>();
    return *slot;
}

// Compares raw pointers one by one because the caller holds no shared_ptr key. Unlike PoolFor, it
// does not add a pool.
Pool* PoolManager::FindPool(const PoolableType* type) const {
    for (auto& [k, pool] : allPools)
        if (k.get() == type) return pool.get();
    return nullptr;
}

engine::GameObject* PoolManager::Instantiate(const engine::GameObject* original, engine::Transform* parent) {
    return engine::Instantiate(original, parent ? parent->gameObject() : nullptr);
}

void PoolManager::RaiseInit(IPoolable* item) {
    // Raised on each hand-out, for reused copies as well as new ones.
    if (Poolable* p = item->GetPoolable()) p->onInit.Invoke();
}

void PoolManager::EndPool(IPoolable* object) {
    Poolable* p = object ? object->GetPoolable() : nullptr;
    Pool* pool = p && p->poolableType ? FindPool(p->poolableType.get()) : nullptr;
    // A null object, a missing Poolable, a missing type and a type without a pool all end in this
    // one error.
    if (!pool) throw std::runtime_error(kEndPoolError);
    pool->AddItemToListInactive(object);
    pool->RemoveActive();
}

}  // namespace Tallowby::PoolSystem
