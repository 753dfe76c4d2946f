#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/quests/HintDataModel.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace Assets::Scripts {

class UIHint;

// One row of the hint list: the hint's name, the item's picture for item hints, and a
// mark that says new (red) or done (grey).
class HintsItem : public engine::Component {
public:
    engine::Ref<UIHint> uiHint;
    int questID = 0;
    bool hasReaded = false;
    engine::Ref<engine::Text> hintItemTitle;
    engine::Ref<engine::Image> hintItemIcon, backGroundSprite, itemAvatar, selectArrowImage, bgItemImage;
    std::string hintItemCompleteSprite = "ui/hint_done", hintItemSprite = "ui/hint_new";
    engine::Ref<engine::Toggle> mHintButton;

    bool isComplete() const { return isComplete_; }
    void Init(const HintItemModel& row);
    void OnClickHintItemButton();
    void OnClickHintItemButton(bool isFirst);
    void OnToggleButtonChange();
    // Shows the row chosen without telling anyone (a row scrolled back into view).
    void ShowSelected(bool on);

    void Awake() override;
    void OnDisable() override;
    void Describe(engine::Fields& f) override;

private:
    bool isComplete_ = false;
    bool quiet_ = false;
    engine::Subscription toggled_;
};

}  // namespace Assets::Scripts
