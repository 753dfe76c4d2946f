#pragma once
#include "game/world/puzzles/altar/AltarMirror.h"

namespace engine {
class BoxCollider;
}

namespace Assets::Scripts {

// The fifth mirror, an empty ring until the silver moon disc is set in it.
class Mirror5Complete : public AltarMirror {
  public:
    engine::Ref<engine::GameObject> lightBeamPre;
    engine::Ref<engine::BoxCollider> mBoxCollider;
    engine::Ref<engine::GameObject> lightBeamNext;
    engine::Ref<engine::GameObject> modelDisplay;
    bool isComplete = false;

    void Awake() override;
    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void CheckComplete() override;
    bool IsRepaired() const override { return isComplete; }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
