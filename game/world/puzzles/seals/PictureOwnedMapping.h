#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/IUse.h"

namespace Assets::Scripts::Seals {

class PictureFrame;

// On the picture a frame shows: using it takes the picture down again.
class PictureOwnedMapping : public engine::Component, public IUse {
  public:
    engine::Ref<engine::GameObject> ItemMapping;  // the picture to give back
    engine::Ref<PictureFrame> pictureFrame;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
