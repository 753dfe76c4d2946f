#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts::Seals {

// The necklace of the reliquary: each stone goes into the setting of its number; the
// last one opens the seal and the niche.
class Necklace : public engine::Component, public IUse, public ISaveable {
  public:
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    std::vector<engine::Ref<engine::GameObject>> stonePart;
    std::vector<engine::Ref<engine::Animator>> lstAnimators;
    engine::Ref<engine::GameObject> bloodObj;
    engine::Ref<engine::BoxCollider> mBoxCollider;
    int numOfPart = 0;
    std::vector<int> lstPartActive;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    bool IsComplete() const { return !stonePart.empty() && numOfPart >= static_cast<int>(stonePart.size()); }

    std::string GetKey() override { return name(); }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    void Open(bool settle);
};

}  // namespace Assets::Scripts::Seals
