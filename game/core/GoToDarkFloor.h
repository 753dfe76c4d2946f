#pragma once
#include "engine/core/Routine.h"
#include "game/world/IUse.h"
#include "engine/core/Component.h"

namespace Assets::Scripts {

// The door from the house down to the dark floors: it opens as a door, and half a
// second later the dark floors load.
class GoToDarkFloor : public engine::Component, public IUse {
public:
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine ChangeScene();
    bool leaving_ = false;
};

}  // namespace Assets::Scripts
