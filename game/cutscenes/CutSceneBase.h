#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class PlayableDirector;
}  // namespace engine

namespace Assets::Scripts {

// The life cycle every cutscene follows: its length comes from its timeline; when
// its object is switched on, a finishing routine waits that long (or until the skip
// button), switches the timeline's object off, runs the cutscene's own finishing
// steps and hands control back.
class CutSceneBase : public engine::Component {
public:
    engine::Ref<engine::PlayableDirector> cutScene;  // its object is the cutscene's root
    float cutSceneTime = 0;
    engine::Ref<engine::Button> skipButton;  // its parent is the skip panel

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Ends the cutscene on the next frame with the same finishing steps as a full play.
    virtual void SkipCutScene();
    engine::Routine FinishCutscene(float time);

    // The timeline did not load: the cutscene ends at once instead of playing.
    bool timelineMissing() const { return timelineMissing_; }
    // Raised after the finishing steps ran (tests, the frame log).
    engine::Event<CutSceneBase*> finished;

protected:
    // Members differ in these.
    virtual bool ShowsSkipButton() const { return true; }
    virtual bool JumpsToEndOnSkip() const { return false; }
    virtual bool ReadsDurationWhenEnabled() const { return false; }
    // Members that hold their last picture a while switch the timeline off themselves.
    virtual bool DeactivatesTimelineAtFinish() const { return true; }
    // For members that start their finishing routine later than on activation.
    void BeginActivation() { ended_ = false; }
    void StartFinishing(float time);
    // The member's own steps after the timeline's object went off; by default the
    // game continues.
    virtual void OnFinishCutscene();

    void ReadDuration();
    // Sets the timeline to its end, rebuilt and applied, so its final state shows.
    void JumpToEnd();
    // For a continued game that had got past the cutscene. The first switches its object
    // on with the timeline off and no finishing routine (nothing plays, nothing is skipped
    // later); the second applies the timeline's last state once, without its sounds,
    // signals or subtitles.
    void ActivateWithoutPlaying();
    void ApplyEndState();
    engine::GameObject* SkipPanel() const;

private:
    void RunFinishingSteps();
    engine::Subscription skipListener_;
    engine::Coroutine finishing_;
    bool ended_ = false;  // this activation's finishing steps ran
    bool restoring_ = false;
    bool timelineMissing_ = false;
    bool warnedNoTimeline_ = false;
};

}  // namespace Assets::Scripts
