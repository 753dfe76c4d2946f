#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
}
namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// A piece of furniture with several drawers, one open at a time: each use closes
// the open one and opens the next.
class CabinetMulti : public engine::Component, public IUse, public ISaveable {
public:
    std::vector<engine::Ref<engine::Animator>> drawersList;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    int drawersActive = 0;  // the open drawer, from 1; 0 for none

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

protected:
    void DrawerCycle();
    engine::Animator* Drawer(int number) const;
};

}  // namespace Assets::Scripts
