#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
}

namespace Assets::Scripts {

// A panel door with no knob: fitting the knob unlocks it; then each use opens or closes it.
class DoorHidden : public engine::Component, public IUse, public ISaveable {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> knobModel;
    bool isLock = true;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
