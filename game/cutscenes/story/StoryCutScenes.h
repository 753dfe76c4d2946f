#pragma once
// The story's cutscenes: each follows the common life cycle and adds what it changes
// in the game when it finishes, where it leads and what it saves.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/cutscenes/CutSceneBase.h"
#include "game/saveload/ISaveable.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class Canvas;
class Transform;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class SubTextControl;
class SubTextControlForIntro;

// The intro's black-screen stage: narration and subtitles, then the moor.
class BlackScreenCutScene : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<SubTextControlForIntro> subTextControl;
    void OnEnable() override;
    void SkipCutScene();
    void Describe(engine::Fields& f) override;
};

class IntroCutScene : public CutSceneBase {
public:
    engine::Ref<BlackScreenCutScene> blackScreenCutScene;
    void Start() override;
    void SkipCutScene() override;
    void Describe(engine::Fields& f) override;

protected:
    void OnFinishCutscene() override;
};

class MeetMomCutScene : public CutSceneBase {
public:
    engine::Ref<engine::GameObject> boss;
    void Describe(engine::Fields& f) override;

protected:
    bool ShowsSkipButton() const override { return false; }
    void OnFinishCutscene() override;
};

class LostDaughterCutScene : public CutSceneBase {
public:
    // Its object stays on for the rest of the scene (the call loop lives there); only the
    // timeline component goes off.
    engine::Ref<engine::GameObject> daughter;
    engine::Ref<engine::Canvas> canvasUI;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::Transform> playerPoint;
    engine::Ref<engine::AudioSource> momCallAudioSource;
    engine::Ref<engine::GameObject> subText;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    // The call's line on screen each time it plays, for players without sound.
    engine::Ref<SubTextControl> callLine;
    float minCallPause = 15, maxCallPause = 20;
    int callsPlayed = 0;
    void Awake() override;
    // A continued game after the cutscene: what its end left behind (the call loop, the
    // house-walk ambience, Lily gone), without playing it, its help text or its stand-up.
    void RestoreAfterPlayed();
    void Describe(engine::Fields& f) override;

protected:
    bool ShowsSkipButton() const override { return false; }
    bool DeactivatesTimelineAtFinish() const override { return false; }
    void OnFinishCutscene() override;

private:
    engine::Routine CallLoop();
    engine::Routine HomeWalkAmbienceNextFrame();
    void LeaveEndState();
};

class MeetTheBoyCutScene : public CutSceneBase {
public:
    engine::Ref<engine::Transform> cameraCutScene;
    engine::Ref<engine::GameObject> mirror2Item;
    void Describe(engine::Fields& f) override;

protected:
    bool JumpsToEndOnSkip() const override { return true; }
    void OnFinishCutscene() override;
};

class BanCauCoCutScene : public CutSceneBase, public ISaveable {
public:
    engine::Ref<engine::BoxCollider> bloodKey;
    bool isFinishCutScene = false;
    void Describe(engine::Fields& f) override;
    std::string GetKey() override { return "BanCauCoCutScene"; }
    SaveRecord OnSave() override;
    void OnLoad() override;

protected:
    bool JumpsToEndOnSkip() const override { return true; }
    void OnFinishCutscene() override;
};

// The blood seals' and the fresh look's short scenes.
class MiniCutscene : public CutSceneBase {
protected:
    bool ShowsSkipButton() const override { return false; }
    void OnFinishCutscene() override;
};

class EndBetaCutScene : public CutSceneBase, public ISaveable {
public:
    bool isPlayed = false;
    void Awake() override;
    void OnEnable() override;
    void Describe(engine::Fields& f) override;
    std::string GetKey() override { return "EndBetaCutScene"; }
    SaveRecord OnSave() override;
    void OnLoad() override;

protected:
    // Its last picture holds until the wake-up takes over.
    bool DeactivatesTimelineAtFinish() const override { return false; }
    void OnFinishCutscene() override;
};

class WakeUpCutScene : public CutSceneBase {
public:
    engine::Ref<engine::Transform> pointToTele;
    void Describe(engine::Fields& f) override;

protected:
    bool ShowsSkipButton() const override { return false; }
    void OnFinishCutscene() override;
};

class EvilGirlCutscene : public CutSceneBase {
protected:
    void OnFinishCutscene() override;
};

class EndGameCutScene : public CutSceneBase {
public:
    void Start() override;

protected:
    void OnFinishCutscene() override;
};

// The boss's attack: it waits for the pepper-spray prompt when the player has spray.
class SlapCutscene : public CutSceneBase {
public:
    engine::Ref<engine::GameObject> bossModel;
    engine::Ref<engine::GameObject> cameraCutScene;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Describe(engine::Fields& f) override;
    bool waitingForSpray = false;

protected:
    bool ShowsSkipButton() const override { return false; }
    void OnFinishCutscene() override;

private:
    void PlayThrough();
    engine::Subscription continues_;
};

class UseSprayCutScene : public CutSceneBase {
public:
    engine::Ref<engine::GameObject> bossModel;
    engine::Ref<engine::GameObject> cameraCutScene;
    void Describe(engine::Fields& f) override;

protected:
    bool ShowsSkipButton() const override { return false; }
    void OnFinishCutscene() override;
};

class KillMomCutScene : public CutSceneBase {
public:
    void OnEnable() override;

protected:
    bool ShowsSkipButton() const override { return false; }
    bool ReadsDurationWhenEnabled() const override { return true; }
    void OnFinishCutscene() override;
};

class CreditCutScene : public CutSceneBase {
protected:
    bool ShowsSkipButton() const override { return false; }
    void OnFinishCutscene() override;
};

// The credits scene's thanks card (the credits animation can call it).
class PlayCreditControl : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> UIThanks;
    engine::Ref<engine::GameObject> content;
    void TurnOnThanksUI();
    void Describe(engine::Fields& f) override;
};

}  // namespace Assets::Scripts
