#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts {

class EndGameCondition;

// The light condition of the end: the pale beam has reached the statue.
class LightBeamListCondition : public engine::Component, public ISaveable {
  public:
    bool isComplete = false;
    engine::Ref<EndGameCondition> endGameCondition;

    bool IsComplete() const { return isComplete; }
    void CompleteLight();

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
