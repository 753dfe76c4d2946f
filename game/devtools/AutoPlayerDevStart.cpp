// The bot's developer start (--from STEP): a new game pressed through the menu like any
// other, then the step's scene entered the way the story enters it, and play from there.
// The jump is the only thing not done by input; everything after it is.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/GameConstant.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/core/SceneFlow.h"
#include "game/devtools/AutoPlayer.h"

namespace Assets::Scripts::DevTools {

namespace {

// What the game itself does when the story leads into the scene, with the state a player
// has there (what the scene hands over it hands over itself; its options save on entering).
// Empty when the story has no way in that the bot can take.
std::string EnterAsTheStoryDoes(const std::string& scene) {
    LoadScene* loader = LoadScene::Instance();
    if (!loader) return {};
    if (scene == GameConstant::SceneCutSceneIntro) return "as a new game does";  // already there
    if (scene == GameConstant::SceneOutdoor) {
        SceneFlow::IntroEnded();
        return "as the intro's end does";
    }
    if (scene == GameConstant::SceneGamePlay) {
        Prefs::SetString(PlayerPrefsKey::CurrentScenePlaying, GameConstant::SceneGamePlay);
        loader->Load(GameConstant::SceneGamePlay);
        return "as the front door does";
    }
    if (scene == GameConstant::SceneDarkfloors) {
        // The well door: a fresh dark floors (no save of them loaded), the scene to continue in.
        Prefs::SetInt(PlayerPrefsKey::IsLoadSaveToContinuesGame, 0);
        Prefs::SetString(PlayerPrefsKey::CurrentScenePlaying, GameConstant::SceneDarkfloors);
        loader->Load(GameConstant::SceneDarkfloors);
        return "as the well door does";
    }
    if (scene == GameConstant::SceneCredit) {
        SceneFlow::DaughterRescued();
        return "as the rescue does";
    }
    return {};
}

bool KnownEntry(const std::string& scene) {
    return scene == GameConstant::SceneCutSceneIntro || scene == GameConstant::SceneOutdoor ||
           scene == GameConstant::SceneGamePlay || scene == GameConstant::SceneDarkfloors ||
           scene == GameConstant::SceneCredit;
}

bool PlayScene(const std::string& scene) {
    return scene == GameConstant::SceneOutdoor || scene == GameConstant::SceneGamePlay ||
           scene == GameConstant::SceneDarkfloors;
}

}  // namespace

std::vector<int> AutoPlayer::SceneStarts(const std::vector<WalkStep>& steps) {
    std::vector<int> out;
    for (size_t i = 0; i < steps.size(); ++i)
        if (i == 0 || steps[i].scene != steps[i - 1].scene) out.push_back(static_cast<int>(i) + 1);
    return out;
}

std::string AutoPlayer::DevStartRefusal() const {
    const auto& steps = walk_.steps();
    const int n = opt_.from;
    std::string list;
    for (int s : SceneStarts(steps)) list += (list.empty() ? "" : ", ") + std::to_string(s);
    if (n < 1 || n > static_cast<int>(steps.size()))
        return "--from " + std::to_string(n) + ": the walkthrough has steps 1 to " + std::to_string(steps.size());
    const WalkStep& st = steps[n - 1];
    if (n > 1 && steps[n - 2].scene == st.scene)
        return "--from " + std::to_string(n) + ": step " + std::to_string(n) + " (" + st.scene + " " + st.action + " " +
               st.object + ") does not begin a scene; the steps that do: " + list;
    if (n > 1 && !KnownEntry(st.scene))
        return "--from " + std::to_string(n) + ": the story has no way into " + st.scene + " the bot can take";
    if (opt_.until > 0 && opt_.until < n)
        return "--until " + std::to_string(opt_.until) + " comes before --from " + std::to_string(n);
    return {};
}

// The menu's new game (the mode by its toggle), the first scene it opens, then the jump.
AutoPlayer::Status AutoPlayer::RunDevStart() {
    const WalkStep& target = walk_.steps()[opt_.from - 1];
    const std::string now = ActiveSceneName();
    switch (devStage_) {
    case 0:  // the menu, as for any new game
        if (now == "MainMenu" || now.empty() || now == "Startup") {
            RunMenu();
            if (stepTime_ > 120.0f) Fail("the main menu did not start a new game");
            return Status::Running;
        }
        devStage_ = 1;
        phaseTime_ = 0;
        [[fallthrough]];
    case 1: {  // the new game's first scene is up: into the step's scene
        if (phaseTime_ < 0.5f) return Status::Running;
        trying_ = "enter " + target.scene + " as the story does";
        const std::string how = EnterAsTheStoryDoes(target.scene);
        if (how.empty()) {
            Fail("no way into " + target.scene + " from " + now);
            return Status::Failed;
        }
        Report("developer start: a new game in " + std::string(ModeName(opt_.mode)) + ", into " + target.scene + " " +
               how);
        devStage_ = 2;
        phaseTime_ = 0;
        return Status::Running;
    }
    default:  // the scene up (with its player) a moment, then play on from the step
        trying_ = "waiting for " + target.scene;
        if (now != target.scene || (PlayScene(target.scene) && !PlayReady())) {
            phaseTime_ = 0;
            if (stepTime_ > 240.0f) Fail("the scene " + target.scene + " did not open");
            return Status::Running;
        }
        if (phaseTime_ < 0.5f) return Status::Running;
        stepIndex_ = opt_.from - 1;
        devStarting_ = false;
        ResetPhase();
        return Status::Done;
    }
}

}  // namespace Assets::Scripts::DevTools
