#pragma once
#include "game/cutscenes/CutSceneBase.h"

namespace Assets::Scripts {

// A cutscene slot's generic behaviour: the common life cycle, ending through the
// manager's end operation for that slot. The story's own cutscene components take
// a slot's place where it does more.
class CutSceneSlot : public CutSceneBase {
public:
    enum class Ending { Normal = 0, GameOver = 1, EndingBeta = 2, PreAttack = 3, RescueDaughter = 4 };
    Ending ending = Ending::Normal;
    bool skippable = true;
    bool jumpToEndOnSkip = true;

    void Describe(engine::Fields& f) override;
    void OnEnable() override;

protected:
    bool ShowsSkipButton() const override { return skippable; }
    bool JumpsToEndOnSkip() const override { return jumpToEndOnSkip; }
    void OnFinishCutscene() override;
};

}  // namespace Assets::Scripts
