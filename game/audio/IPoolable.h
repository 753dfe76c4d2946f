#pragma once

namespace Tallowby::PoolSystem {

class Poolable;

// Every pooled component: it knows its pooling component.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual Poolable* GetPoolable() = 0;
};

}  // namespace Tallowby::PoolSystem
