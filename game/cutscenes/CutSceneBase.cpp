#include "game/cutscenes/CutSceneBase.h"

#include <exception>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/SubTextControl.h"

namespace Assets::Scripts {

void CutSceneBase::Describe(engine::Fields& f) {
    f.Field("cutScene", cutScene);
    f.Field("cutSceneTime", cutSceneTime);
    f.Field("skipButton", skipButton);
    f.Operation("SkipCutScene", [this] { SkipCutScene(); });
}

void CutSceneBase::ReadDuration() {
    engine::PlayableDirector* d = cutScene.Get();
    if (!d) return;
    timelineMissing_ = d->asset() == nullptr;
    if (timelineMissing_) {
        // The timeline's own load already named the file; say what happens to the cutscene.
        engine::Debug::LogError("Cutscene " + gameObject()->name + ": its timeline '" + d->playableAsset() +
                                "' did not load; the cutscene is skipped");
        cutSceneTime = 0;
        return;
    }
    cutSceneTime = static_cast<float>(d->duration());
}

void CutSceneBase::Awake() { ReadDuration(); }

void CutSceneBase::OnEnable() {
    ended_ = restoring_;
    if (restoring_) return;
    // A cutscene placed without its timeline (a marker in a built scene) is not a cutscene yet:
    // finishing it would change the game as if it had played.
    if (!cutScene) {
        if (!warnedNoTimeline_)
            engine::Debug::Log("Cutscene " + gameObject()->name + " has no timeline; it does not play");
        warnedNoTimeline_ = true;
        return;
    }
    if (ReadsDurationWhenEnabled()) ReadDuration();
    finishing_ = StartCoroutine(FinishCutscene(timelineMissing_ ? 0.f : cutSceneTime));
    engine::Button* button = skipButton.Get();
    if (!button || !ShowsSkipButton() || timelineMissing_) return;
    skipListener_ = button->onClick.AddListener([this] { SkipCutScene(); });
    if (engine::GameObject* panel = SkipPanel()) panel->SetActive(true);
    button->gameObject()->SetActive(true);
}

void CutSceneBase::OnDisable() {
    if (engine::GameObject* panel = SkipPanel()) panel->SetActive(false);
    skipListener_.Cancel();
    if (finishing_) StopCoroutine(finishing_);
    finishing_ = {};
}

engine::GameObject* CutSceneBase::SkipPanel() const {
    engine::Button* button = skipButton.Get();
    return button ? button->gameObject()->parent() : nullptr;
}

void CutSceneBase::SkipCutScene() {
    // A cutscene that is not running, or has already finished, has nothing to skip.
    if (!isActiveAndEnabled() || ended_ || !cutScene) return;
    StopAllCoroutines();
    // Its subtitles go at once, not with the object on the next frame.
    for (SubTextControl* sub : GetComponentsInChildren<SubTextControl>()) sub->SkipCutscene();
    if (JumpsToEndOnSkip()) JumpToEnd();
    finishing_ = StartCoroutine(FinishCutscene(0));
}

void CutSceneBase::JumpToEnd() {
    engine::PlayableDirector* d = cutScene.Get();
    if (!d || !d->asset()) return;
    d->SetTime(cutSceneTime);
    d->RebuildGraph();
    d->Evaluate();
    d->Play();
}

void CutSceneBase::ActivateWithoutPlaying() {
    if (engine::PlayableDirector* d = cutScene.Get()) d->SetEnabled(false);
    restoring_ = true;
    gameObject()->SetActive(true);
    restoring_ = false;
}

void CutSceneBase::ApplyEndState() {
    engine::PlayableDirector* d = cutScene.Get();
    if (!d || !d->asset()) return;
    d->SetTime(cutSceneTime);
    d->Evaluate();
}

engine::Routine CutSceneBase::FinishCutscene(float time) {
    if (time > 0)
        co_await engine::WaitForSeconds(time);
    else
        co_await engine::NextFrame{};
    finishing_ = {};
    RunFinishingSteps();
}

void CutSceneBase::RunFinishingSteps() {
    if (ended_) return;
    ended_ = true;
    // The story as it goes: each cutscene's end, played out or skipped.
    engine::Debug::Log("Cutscene " + gameObject()->name + " ended");
    try {
        if (engine::PlayableDirector* d = cutScene.Get(); d && DeactivatesTimelineAtFinish()) d->gameObject()->SetActive(false);
        OnFinishCutscene();
    } catch (const std::exception& e) {
        engine::Debug::LogError("Cutscene " + gameObject()->name + ": finishing failed: " + e.what());
    }
    finished(this);
}

void CutSceneBase::StartFinishing(float time) {
    if (finishing_) StopCoroutine(finishing_);
    finishing_ = StartCoroutine(FinishCutscene(time));
}

void CutSceneBase::OnFinishCutscene() {
    if (CutSceneManager* m = CutSceneManager::Instance()) m->EndCutSceneNormal();
}

}  // namespace Assets::Scripts
