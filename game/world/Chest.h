#pragma once
#include "game/world/CabinetMulti.h"

namespace engine {
class BoxCollider;
}

namespace Assets::Scripts {

class ItemLockBase;

// A chest behind a lock: refuses while locked; opened, its lid and drawers cycle
// and its model no longer stands in the way of the look ray.
class Chest : public CabinetMulti {
public:
    static constexpr int kClippingQuestID = 17;

    engine::Ref<ItemLockBase> itemLock;
    engine::Ref<engine::BoxCollider> mBoxCollider;
    engine::Ref<engine::BoxCollider> modelCollider;
    bool isUnLock = false;

    engine::BoxCollider* ColliderToRay() const { return mBoxCollider.Get(); }

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void SetHintShowActive();
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
