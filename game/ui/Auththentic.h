#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace Assets::Scripts {

// The main menu's sign-in label: "SignOut" when signed in to the game services,
// "Connect" with two hints otherwise.
class Auththentic : public engine::Component {
public:
    engine::Ref<engine::Text> txtSave, txtConnect;

    void Refresh();
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
