#pragma once
#include "engine/core/Component.h"

namespace Assets::Scripts {

// Back to the main menu from anywhere, with the music running again.
class BackToMenuButton : public engine::Component {
  public:
    void BackToMenu();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
