#pragma once
#include "engine/core/Object.h"
#include "game/world/ItemBase.h"

namespace engine {
class Animator;
}

namespace Assets::Scripts::Seals {

// The stone hand on the dungeon slab: the first take opens the seal of the hand,
// then it is carried like any item.
class DemonHand : public ItemBase {
  public:
    bool isLock = true;
    engine::Ref<engine::Animator> stoneBloodAnim;
    engine::Ref<engine::GameObject> bloodObj;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
