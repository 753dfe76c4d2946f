#pragma once
#include "game/world/CabinetMulti.h"

namespace Assets::Scripts {

class ItemLockBase;

// A wardrobe tied shut: nothing happens until its lock (the rope) is gone.
class BigWardrobe : public CabinetMulti {
public:
    engine::Ref<ItemLockBase> itemLock;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    // An opened wardrobe comes back open: its box stays off so what it holds can be reached.
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
