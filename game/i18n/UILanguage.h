#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Toggle;
class Button;
}  // namespace engine

namespace Assets::Scripts {

// The language screen: shows the stored choice and closes on its close button.
class UILanguage : public engine::Component {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;  // one per language button, by index
    engine::Ref<engine::Button> closeButton;
    int id = 0;

    void Awake() override;
    void Start() override;
    void OnClose();
    void Describe(engine::Fields& f) override;

private:
    engine::Subscription closeSub_;
};

}  // namespace Assets::Scripts
