#pragma once
#include "game/world/puzzles/altar/AltarMirror.h"

namespace Assets::Scripts {

// The fourth mirror, an empty frame: first a pane of glass goes in, then the
// silvering flask turns it into a mirror.
class Mirror4 : public AltarMirror {
  public:
    engine::Ref<engine::GameObject> glassSimple;
    engine::Ref<engine::GameObject> glassComplete;
    engine::Ref<engine::GameObject> lightBeamPre;
    engine::Ref<engine::GameObject> lightBeamNext;
    bool hasGlassSimple = false;
    bool hasGlassComplete = false;

    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void CheckComplete() override;
    bool IsRepaired() const override { return hasGlassComplete; }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
