#pragma once
#include "game/ui/UIBase.h"

namespace Assets::Scripts {

// The credits popup of the menu: the people behind the game, closed by its button.
class UICredits : public UIBase {
  public:
    void Describe(engine::Fields& f) override { UIBase::Describe(f); }
};

}  // namespace Assets::Scripts
