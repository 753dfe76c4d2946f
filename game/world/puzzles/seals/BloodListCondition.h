#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts::Seals {

class BloodObjectCondition;

// The blood condition of the end of the game: met once every listed blood is gone.
class BloodListCondition : public engine::Component, public ISaveable {
  public:
    std::vector<engine::Ref<BloodObjectCondition>> lstBloodObjectConditions;
    engine::Ref<engine::GameObject> endGameCondition;  // the end-game check's object
    bool isComplete = false;

    bool IsComplete() const { return isComplete; }
    void CheckConditions();

    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts::Seals
