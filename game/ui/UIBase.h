#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace Assets::Scripts {

// A popup screen: its close button closes it, and closing hides its object.
class UIBase : public engine::Component {
  public:
    engine::Ref<engine::Button> btnClose;

    virtual void OnClose();

    void Awake() override;
    void Describe(engine::Fields& f) override;

  protected:
    engine::Subscription closeSub_;
};

}  // namespace Assets::Scripts
