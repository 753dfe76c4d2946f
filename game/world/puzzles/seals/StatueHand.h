#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace Assets::Scripts::Seals {

// Agatha's statue in the vestry: given the stone hand, it shows the pale quartz in its palm.
class StatueHand : public engine::Component, public IUse, public ISaveable {
  public:
    engine::Ref<engine::GameObject> quartzObj;
    std::string itemNameRequired;
    bool isHasQuartz = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    void OpenPalm();
};

}  // namespace Assets::Scripts::Seals
