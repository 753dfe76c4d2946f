#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class BoxCollider;
}

namespace Assets::Scripts {
class PictureItem;
}

namespace Assets::Scripts::Seals {

class PictureControl;
// The mapping's field carries the kind's own name.
using PictureItemRef = engine::Ref<Assets::Scripts::PictureItem>;

// A frame of the portrait gallery: takes any of the pictures it knows; a wrong one can
// be taken down again, the right one stays.
class PictureFrame : public engine::Component, public IUse, public ISaveable {
  public:
    struct ItemRequiredMapping {
        PictureItemRef PictureItem;  // the picture object
        std::string itemName;
        engine::Ref<engine::GameObject> itemDisplay;
        void Describe(engine::Fields& f);
    };

    std::vector<ItemRequiredMapping> listDataRequiredMapping;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<PictureControl> pictureControl;
    std::string pictureNameCorrect;
    bool IsCorrect = false;
    bool isActive = false;
    std::string pictureNameActive;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void EmptySlot();

    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    ItemRequiredMapping* Mapping(const std::string& itemName);
};

}  // namespace Assets::Scripts::Seals
