#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

class DoorController;

// The padlock on a door: its key drops into it, the door unlocks and the first
// ending plays.
class LockControl : public engine::Component, public IUse {
public:
    std::string requireKeyName;
    engine::Ref<DoorController> doorToOpen;
    bool isLock = true;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
