#pragma once
#include "engine/core/Component.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts {

class BaphometBody;
class LightBeamListCondition;

// The three conditions of the end: the seals closed, the pale light on the statue, the
// maiden in the head's place. When the last of them is met the rescue plays.
class EndGameCondition : public engine::Component, public ISaveable {
  public:
    // The seals' condition; read through its "IsComplete", so any component that
    // answers it will do. Unset: the scene's BloodListCondition.
    engine::Ref<engine::GameObject> bloodCondition;
    engine::Ref<LightBeamListCondition> lightCondition;
    engine::Ref<BaphometBody> baphometBodyStatue;
    bool isComplete = false;  // never set; saved as false

    void CheckCondition();
    bool BloodComplete() const;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
