#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/audio/IPoolable.h"
#include "game/audio/Pool.h"
#include "game/audio/PoolableType.h"

namespace Tallowby::PoolSystem {

// Owns one pool per poolable type; shared by every template that names it.
class PoolManager {
public:
    static constexpr const char* kAssetType = "PoolManager";
    static constexpr const char* kEndPoolError = "Thêm phần tử vào danh sách 'không sử dụng bị lỗi'!";

    std::string name;
    std::string assetName;
    // Empty when loaded; a pool is added the first time its type is asked for.
    std::map<std::shared_ptr<PoolableType>, std::unique_ptr<Pool>> allPools;

    void Describe(engine::Fields& f) { f.Field("name", name); }
    static std::shared_ptr<PoolManager> Create(const std::string& name);

    // A copy of template: the oldest free one of its type as it was left, or a new
    // one made under parent.
    template <class T>
    T* DePool(T* templateObject, engine::Transform* parent) {
        static_assert(std::is_base_of_v<IPoolable, T> && std::is_base_of_v<engine::Component, T>,
                      "pooled types are components implementing IPoolable");
        std::shared_ptr<PoolableType> key = KeyOf(templateObject);
        Pool& pool = PoolFor(key);
        T* item = nullptr;
        if (pool.IsDataAvailable()) {
            item = pool.GetAvailableInActives<T>();
        } else {
            engine::GameObject* copy = Instantiate(templateObject->gameObject(), parent);
            item = copy ? copy->GetComponent<T>() : nullptr;
            if (!item) throw std::runtime_error("DePool: the copy of '" + templateObject->name() + "' has no such component");
        }
        pool.AddItemToListActive(item);
        RaiseInit(item);
        return item;
    }

    // Takes a copy back; an error (and no change) when its type has no pool.
    void EndPool(IPoolable* object);

    Pool* FindPool(const PoolableType* type) const;

private:
    static std::shared_ptr<PoolableType> KeyOf(IPoolable* templateObject);
    Pool& PoolFor(const std::shared_ptr<PoolableType>& key);
    static engine::GameObject* Instantiate(const engine::GameObject* original, engine::Transform* parent);
    static void RaiseInit(IPoolable* item);
};

}  // namespace Tallowby::PoolSystem

template <>
struct engine::FieldCodec<std::shared_ptr<Tallowby::PoolSystem::PoolManager>>
    : Tallowby::PoolSystem::detail::AssetByNameCodec<Tallowby::PoolSystem::PoolManager> {};
