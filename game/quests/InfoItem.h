#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/quests/HintDataModel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Assets::Scripts {

class UIHint;

// One block of the detail list: a hint's title and text, a button that opens it on its
// own (for related hints) and one that shows where it is.
class InfoItem : public engine::Component {
public:
    engine::Ref<UIHint> uiHint;
    int questID = 0;
    engine::Ref<engine::Text> itemTitle, itemHintContent;
    engine::Ref<engine::GameObject> itemBox, listBtn, showLocationBtn;
    engine::Ref<engine::Image> checkImage;

    void Init(const HintItemDetailModel* block);
    void ShowLocationHint();
    // Points the marker at a quest's object and goes back to the game.
    static void ShowLocationOf(int questID);
    void OpenHint();

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription location_, open_;
};

}  // namespace Assets::Scripts
