#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class BoxCollider;
}

namespace Assets::Scripts {
class ItemBase;
}

namespace Assets::Scripts::Seals {

class DoorCellBarNew;

// A weighing statue of the hall of scales: a weight set on it sinks it and lifts the
// others by half as much; the seal opens when every statue holds its own weight.
class BodyStatue : public engine::Component, public IUse, public ISaveable {
  public:
    struct ItemRequiredMapping {
        engine::Ref<ItemBase> Statue;  // the item object itself
        std::string itemName;
        engine::Ref<engine::GameObject> itemDisplay;
        void Describe(engine::Fields& f);
    };

    std::vector<ItemRequiredMapping> listDataRequiredMapping;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<DoorCellBarNew> doorCellBarNew;
    std::string itemNameCorrect;
    float baseHeight = 0;
    bool IsCorrect = false;
    bool isActive = false;
    bool isMine = false;
    std::string itemNameActive;
    float targetHeight = 0;
    float speed = 2;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    // The weight taken back: the statue rises, the others sink by half of it.
    void EmptySlot(float weightRemove);
    void OnChangedHeightHandler(float delta);

    void Awake() override;
    void Start() override;
    void Update() override;
    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    ItemRequiredMapping* Mapping(const std::string& itemName);
    engine::Subscription heightListener_;
};

}  // namespace Assets::Scripts::Seals
