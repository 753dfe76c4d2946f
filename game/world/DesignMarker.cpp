/*
 * Exposes the marker's class name, room, quest and values as named fields and registers the
 * component; it adds no behaviour.
 */
#include "game/world/DesignMarker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Assets::Scripts::World {

void DesignMarker::Describe(engine::Fields& f) {
    f.Field("className", className);
    f.Field("room", room);
    f.Field("quest", quest);
    f.Field("values", values);
}

}  // namespace Assets::Scripts::World

WM_REGISTER_COMPONENT(Assets::Scripts::World::DesignMarker, "DesignMarker");
