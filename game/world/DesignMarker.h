#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Assets::Scripts::World {

// Stands in a built play scene for an object of the level design whose class
// the game does not have yet: it keeps the class, room, quest and authored
// values so the object can be found, shown and filled in once the class lands.
class DesignMarker : public engine::Component {
public:
    std::string className;
    std::string room;
    int quest = 0;
    std::string values;  // the design's authored values, as JSON text

    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::World
