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
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void Describe(engine::Fields& f) override;

  private:
    int shown_ = -1;  // the state last shown: 1 signed in, 0 not
};

}  // namespace Assets::Scripts
