/*
 * Lists the pool key, the pool owner and the hand-out event as named fields, and registers the
 * component.
 */
#include "game/audio/Poolable.h"

#include "engine/core/ComponentRegistry.h"

namespace Tallowby::PoolSystem {

void Poolable::Describe(engine::Fields& f) {
    f.Field("poolableType", poolableType);
    f.Field("poolManager", poolManager);
    f.Field("onInit", onInit);
}

}  // namespace Tallowby::PoolSystem

WM_REGISTER_COMPONENT(Tallowby::PoolSystem::Poolable, "Poolable");
