#pragma once
#include "game/ui/UIBase.h"

namespace engine {
class Toggle;
}

namespace Assets::Scripts {

// The high-score popup: a leaderboard per mode behind its tabs, Easy first.
class UIHightScore : public UIBase {
  public:
    engine::Ref<engine::Toggle> btnEasyMode;

    static inline engine::Event<UIHightScore*> OnHidePopup;

    void OnClose() override;
    void OnEnable() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
