#pragma once
#include <string>

#include "game/world/IUse.h"
#include "game/world/ItemLockBase.h"

namespace Assets::Scripts {

// A rope tying a wardrobe shut; the named blade cuts it and stays in hand.
class TheRope : public ItemLockBase, public IUse {
public:
    std::string itemNameRequire;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
