#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace Assets::Scripts {

// A button that opens a link in the system's browser. `linkToOpen` is an address or
// the name of one in the links asset ("storePage", "privacyPolicy").
class OpenUrl : public engine::Component {
  public:
    std::string linkToOpen;
    engine::Ref<engine::Button> btnMain;

    // The address the button opens (a links-asset name resolved), empty when none.
    std::string Address() const;
    void Open();

    void Awake() override;
    void Describe(engine::Fields& f) override;

  private:
    engine::Subscription sub_;
};

}  // namespace Assets::Scripts
