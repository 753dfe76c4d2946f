#pragma once
#include "engine/core/Component.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
}
namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// A single drawer or flap: each use opens or closes it.
class Drawers : public engine::Component, public IUse {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
