#pragma once
#include "game/world/puzzles/altar/AltarMirror.h"

namespace Assets::Scripts {

// The first mirror, dirty and bloodied: the chamois wipes the dirt, the spirit the blood.
class Mirror1 : public AltarMirror {
  public:
    engine::Ref<engine::GameObject> dirtyLayout;
    engine::Ref<engine::GameObject> bloodLayout;
    engine::Ref<engine::GameObject> lightBeamPre;
    engine::Ref<engine::GameObject> lightBeamNext;
    bool isCleanDirty = false;
    bool isCleanBlood = false;

    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void CheckComplete() override;
    bool IsRepaired() const override { return isCleanBlood && isCleanDirty; }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
