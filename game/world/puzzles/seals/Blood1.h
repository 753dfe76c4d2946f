#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts::Seals {

// The seal of the bodies: counts the offerings set on its statues and opens once
// enough lie there. The object is the seal stone with its blood.
class Blood1 : public engine::Component, public ISaveable {
  public:
    int itemCountRequeire = 3;
    int itemCountActive = 0;
    bool isComplete = false;

    // One more offering, then the check (for events bound in the scene).
    void UpdateConditions();
    void CheckConditions();

    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
