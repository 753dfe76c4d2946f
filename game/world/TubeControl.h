/*
 * Declares a valve that can be used and saved, with one flag holding its state and an animator
 * that only displays it.
 */
#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
}

namespace Assets::Scripts {

// A valve: each use turns it open or shut.
class TubeControl : public engine::Component, public IUse, public ISaveable {
public:
    // May be unset; the valve then still toggles, saves and loads, but shows no movement.
    engine::Ref<engine::Animator> mAnim;
    bool isOpen = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
