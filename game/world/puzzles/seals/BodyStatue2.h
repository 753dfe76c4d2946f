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

namespace Assets::Scripts::Seals {

class Blood1;

// A statue of the hall of bodies: takes one of the offerings it accepts, shows it
// and counts it towards the seal.
class BodyStatue2 : public engine::Component, public IUse, public ISaveable {
  public:
    struct ItemRequiredMapping {
        std::string itemName;                         // the accepted object name
        engine::Ref<engine::GameObject> itemDisplay;  // the model shown on the statue
        void Describe(engine::Fields& f);
    };

    std::vector<ItemRequiredMapping> listDataRequiredMapping;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<Blood1> mBlood;
    bool isActive = false;
    std::string itemNameActive;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    ItemRequiredMapping* Mapping(const std::string& itemName);
};

}  // namespace Assets::Scripts::Seals
