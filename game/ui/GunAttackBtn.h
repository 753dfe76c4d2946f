#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/BulletTypeEnum.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// An attack button for one bullet type: the count and icon while bullets remain;
// empty, it offers the bullet reward instead.
class GunAttackBtn : public engine::Component {
public:
    engine::Ref<engine::GameObject> bulleImage;
    engine::Ref<engine::GameObject> viewAdsImages;
    BulletTypeEnum bulletType = BulletTypeEnum::Normal;
    engine::Ref<engine::Text> bulletCountTxt;
    engine::Ref<engine::Button> btnMain;
    int bulletCount = 0;

    void Refresh();
    void Attack();

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription onClick_;
};

}  // namespace Assets::Scripts
