#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/IUse.h"

namespace Assets::Scripts::Seals {

class BodyStatue;

// On the model a balance statue shows: using it hands the weight back.
class StatueOwnedMapping : public engine::Component, public IUse {
  public:
    engine::Ref<engine::GameObject> ItemMapping;  // the item to give back
    engine::Ref<BodyStatue> bodyStatue;
    float Weight = 0;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    // The seal is open: the weight stays where it is.
    void DisableAfterCorrect();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
