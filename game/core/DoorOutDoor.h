#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/world/IUse.h"
#include "engine/core/Component.h"

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// The house's front door seen from the moor: it swings open and the house loads.
class DoorOutDoor : public engine::Component, public IUse {
public:
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    void Describe(engine::Fields& f) override;

private:
    engine::Routine OpenDoor();
    bool opening_ = false;
};

}  // namespace Assets::Scripts
