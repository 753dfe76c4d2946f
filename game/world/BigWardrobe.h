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
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
