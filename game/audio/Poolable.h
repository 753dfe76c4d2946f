#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/BindableEvent.h"
#include "game/audio/PoolManager.h"
#include "game/audio/PoolableType.h"

namespace Tallowby::PoolSystem {

// On a template and on each of its copies: which pool it belongs to and who owns the pools.
class Poolable : public engine::Component {
public:
    std::shared_ptr<PoolableType> poolableType;
    std::shared_ptr<PoolManager> poolManager;
    // Raised every time the object is handed out; scene and prefab files may bind calls to it.
    engine::BindableEvent<> onInit;

    PoolableType* GetPoolableType() const { return poolableType.get(); }
    PoolManager* GetPoolManager() const { return poolManager.get(); }
    engine::BindableEvent<>& OnInit() { return onInit; }

    void Describe(engine::Fields& f) override;
};

}  // namespace Tallowby::PoolSystem
