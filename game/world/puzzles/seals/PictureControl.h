#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"

namespace engine {
class Animator;
}

namespace Assets::Scripts {
class SilverBottle;
}

namespace Assets::Scripts::Seals {

class PictureFrame;

// The seal of the portraits (the frames' controller, not the loose picture of the
// house): opens when every frame holds its own portrait, and gives the silvering flask.
class PictureControl : public engine::Component, public ISaveable {
  public:
    engine::Ref<engine::Animator> bloodStoneAnim;
    engine::Ref<engine::GameObject> bloodObj;
    engine::Ref<SilverBottle> objSpawn;
    engine::Ref<engine::GameObject> pictureSpawn;
    bool isComplete = false;

    void CheckConditions();
    // The frames wired to this seal that stand in the scene.
    std::vector<PictureFrame*> Frames() const;

    void Start() override;
    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
