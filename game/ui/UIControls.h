#pragma once
#include <string>
#include <vector>

#include "game/ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// The controls screen: one row per play action with its key and its pad button.
// Pressing either waits for the next key or pad button and binds it, unless another
// action has it (the message says which); Reset brings the defaults back.
class UIControls : public UIBase {
  public:
    // Per action, in the order of ControlBindings::Actions(): the two buttons of its row.
    std::vector<engine::Ref<engine::Button>> keyButtons, padButtons;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> btnReset;

    // Starts waiting for a key (pad false) or pad button for the action at that row.
    void Listen(int row, bool pad);
    bool listening() const { return row_ >= 0; }
    void ResetDefaults();
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Describe(engine::Fields& f) override;

  private:
    std::vector<engine::Subscription> subs_;
    int row_ = -1;
    bool pad_ = false;
    int listenFrame_ = -1;
};

}  // namespace Assets::Scripts
