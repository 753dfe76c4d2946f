#pragma once
#include "engine/core/Component.h"
#include "game/core/BulletTypeEnum.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

// A loose bullet lying in the house: using it adds one to the player's count of
// its kind. It is never carried.
class Bullet : public engine::Component, public IUse, public ISaveable {
public:
    bool isCollect = false;
    BulletTypeEnum bulletType = BulletTypeEnum::Normal;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
