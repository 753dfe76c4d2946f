#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/core/SingletonSingle.h"

namespace Assets::Scripts {

// Holds one scene object per in-game cutscene and plays them: each play puts the
// game into cutscene mode and switches the cutscene's object on; the cutscene then
// runs itself and hands control back through one of the end operations.
class CutSceneManager : public SingletonSingle<CutSceneManager> {
public:
    engine::Ref<engine::GameObject> cutSceneLostDaughter;
    engine::Ref<engine::GameObject> cutSceneKeyBlood;
    engine::Ref<engine::GameObject> cutSceneGameOver;
    engine::Ref<engine::GameObject> cutSceneMeetMom;
    engine::Ref<engine::GameObject> cutSceneEndingBeta;
    engine::Ref<engine::GameObject> cutSceneWakeUp;
    engine::Ref<engine::GameObject> cutSceneMeetTheBoy;
    engine::Ref<engine::GameObject> cutSceneRescuedaughter;
    engine::Ref<engine::GameObject> cutsceneEvilgirl;
    engine::Ref<engine::GameObject> miniCutsceneFreshlookDf;
    engine::Ref<engine::GameObject> miniCutsceneLibraryBlood;
    engine::Ref<engine::GameObject> miniCutsceneValakBlood;
    engine::Ref<engine::GameObject> miniCutsceneSatanblood;
    engine::Ref<engine::GameObject> miniCutsceneDungeonBlood;
    engine::Ref<engine::GameObject> miniCutscenePaimonblood;
    engine::Ref<engine::GameObject> cutScenePreAttack;
    engine::Ref<engine::GameObject> cutSceneUsePepperSpray;

    // Set when the first ending starts; the meet-the-boss trigger saves it.
    bool IsFinishCutSceneEngdingBeta = false;

    void Describe(engine::Fields& f) override;

    void DuringPlayCutScene();

    void PlayCutSceneLostDaughter();
    void PlayCutSceneMeetMom();
    void PlayCutSceneOuijaTable();
    void PlayCutSceneGameOver();
    void PlayCutSceneEndingBeta();
    void PlayCutSceneWakeUp();
    void PlayCutSceneRescuedaughter();
    void PlayCutSceneMeetTheBoy();
    void PlayCutsceneEvilgirl();
    void PlayMiniCutsceneDungeonBlood();
    void PlayMiniCutsceneFreshlookDf();
    void PlayMiniCutsceneLibraryBlood();
    void PlayMiniCutScenePaimonblood();
    void PlayMiniCutSceneSatanblood();
    void PlayMiniCutsceneValakBlood();
    void PlayCutScenePreAttack();
    void PlayCutSceneUsePepperSpray();

    void EndCutSceneNormal();
    // A cutscene that ends on a screen (the attack's dead screen): the screen has the game now.
    void EndCutSceneOnScreen() { inCutscene_ = false; }
    void EndingCutSceneGameOver();
    void EndingCutSceneEndingBeta();
    void EndingCutScenePreAttack();
    void EndingCutSceneRescueDaughter();

    // True between a play operation and the end that hands control back.
    bool inCutscene() const { return inCutscene_; }

private:
    // Cutscene mode, the slot's object on, and what the operation does around it;
    // a failure is logged and the game goes on.
    void Play(const char* operation, engine::Ref<engine::GameObject>& slot,
              const std::function<void()>& before, const std::function<void()>& after);
    bool inCutscene_ = false;
};

}  // namespace Assets::Scripts
