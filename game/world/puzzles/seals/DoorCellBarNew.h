#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts::Seals {

class BodyStatue;

// The cell bars of the hall of scales and their seal: they open when every statue
// of the scales holds its own weight.
class DoorCellBarNew : public engine::Component, public ISaveable {
  public:
    engine::Ref<engine::GameObject> bloodObj;
    bool isComplete = false;

    // A weight set or taken: every balance statue but the one that moved shifts by it.
    static inline engine::Event<float> OnChangedHeight;

    void UpdateItemHeight(float height) { OnChangedHeight(height); }
    void CheckConditions();
    // Not something the player uses: the statues are the targets.
    engine::GameObject* Use(engine::GameObject*, engine::Transform*, engine::Transform*) { return nullptr; }
    // The statues of this seal that stand in the scene.
    std::vector<BodyStatue*> Statues() const;

    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

    // Once open, no weight can be taken back.
    void FixWeights() const;
};

}  // namespace Assets::Scripts::Seals
