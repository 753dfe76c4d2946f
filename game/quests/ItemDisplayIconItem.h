#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

namespace Assets::Scripts {

// One slot of the carried-item bar.
class ItemDisplayIconItem : public engine::Component {
public:
    engine::Ref<engine::Image> imagesDisplay;
    engine::Ref<engine::Toggle> toggle;  // empty: the one on this object
    std::string itemName;
    float maxIconSize = 0;  // 0: the slot's own size; a picture is never drawn larger

    void InitData(const std::string& name, const std::string& sprite);
    void ChangeItemCaring(bool value);

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription changed_;
    bool quiet_ = false;
    friend class ItemDisplayManager;
};

}  // namespace Assets::Scripts
