/*
 * Carries out what the story cutscenes do around their timelines, above all at their end: scene
 * changes, the player's position, the boss's state, inventory slots and help texts. The work sits
 * mainly in the OnFinishCutscene overrides, many of which close through EndNormal, while others
 * call an ending of their own on the manager. Cutscenes whose effects must outlast a save keep a
 * flag or offer a restore method, which puts back the end state without playing. The manager, the
 * player and other shared objects are looked up when needed, and steps that need a missing one are
 * passed over.
 */
#include "game/cutscenes/story/StoryCutScenes.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioBackGround.h"
#include "game/core/GameManager.h"
#include "game/core/LoadScene.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/SceneLookup.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/SubTextControl.h"
#include "game/cutscenes/SubTextControlForIntro.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/HealthManager.h"
#include "game/player/PlayerController.h"
#include "game/quests/QuestObject.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/ui/UIGuestToUsePepperSpray.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

using Tallowby::AudioSystem::AudioBackGround;

namespace {
CutSceneManager* Manager() { return CutSceneManager::Instance(); }
void EndNormal() {
    if (CutSceneManager* m = Manager()) m->EndCutSceneNormal();
}
void LoadSceneNamed(const std::string& name) {
    if (LoadScene* l = LoadScene::Instance()) l->Load(name);
}
// Only the value 1 counts as on; with nothing stored the default 0 lets the cutscene play.
bool SkipIntroOn() { return engine::PlayerPrefs::GetInt(PlayerPrefsKey::IsOnSkipIntro, 0) == 1; }
engine::Component* Options() { return SceneLookup::FindByTypeName("GameOptionsManager"); }
// Empty without a save handle as well as without a record, so callers need a single test.
std::optional<SaveRecord> Record(const std::string& key) {
    SaveLoadGameHandle* h = SaveLoadGameHandle::Instance();
    return h ? h->LoadGameDataByKey(key) : std::nullopt;
}
}  // namespace

// ---- the intro's black screen ----
void BlackScreenCutScene::OnEnable() {
    if (audioSource) audioSource->Play();
    // The intro's subtitle control does not start by itself. It is begun here, and the end of its
    // track calls SkipCutScene.
    if (subTextControl) subTextControl->BeginTrack();
}

// Both the skip and the normal end of the black screen, since the subtitles call it too after
// their last line.
void BlackScreenCutScene::SkipCutScene() {
    if (auto* music = AudioBackGround::Instance()) music->PlayNightAmbientAudio();
    LoadSceneNamed("OUTDOOR");
}

void BlackScreenCutScene::Describe(engine::Fields& f) {
    f.Field("audioSource", audioSource);
    f.Field("subTextControl", subTextControl);
    // The intro's subtitles ask for this operation by this exact name, so the text must change in
    // both places or in neither.
    f.Operation("SkipCutScene", [this] { SkipCutScene(); });
}

// ---- intro ----
void IntroCutScene::Start() {
    if (SkipIntroOn()) SkipCutScene();
}

void IntroCutScene::SkipCutScene() {
    if (!cutScene) return;
    // Stopped first, so that nothing this component still waits for runs once the next scene has
    // been asked for.
    StopAllCoroutines();
    if (blackScreenCutScene) blackScreenCutScene->SkipCutScene();
}

// A normal end goes on to the black screen with its narration, while SkipCutScene passes over it
// and asks for the next scene directly.
void IntroCutScene::OnFinishCutscene() {
    if (blackScreenCutScene) blackScreenCutScene->gameObject()->SetActive(true);
}

void IntroCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("BlackScreenCutScene", blackScreenCutScene);
}

// ---- meeting the boss ----
void MeetMomCutScene::OnFinishCutscene() {
    EndNormal();
    if (boss) boss->SetActive(true);
}

void MeetMomCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("boss", boss);
}

// ---- the lost daughter ----
void LostDaughterCutScene::Awake() {
    CutSceneBase::Awake();
    // A source assigned in the scene is kept; the one on this object is only the fallback.
    if (!momCallAudioSource) momCallAudioSource.Reset(GetComponent<engine::AudioSource>());
}

// Has no end of its own and runs until its coroutine is stopped. While the game is paused a round
// plays nothing and is not counted, but it still waits, so missed calls are not made up later. The
// pause is drawn anew each round.
engine::Routine LostDaughterCutScene::CallLoop() {
    for (;;) {
        GameManager* gm = GameManager::Instance();
        if (assignAudio && !(gm && gm->isGamePause)) {
            assignAudio->Play();
            if (callLine && callLine->isActiveAndEnabled()) callLine->BeginTrack();
            ++callsPlayed;
        }
        co_await engine::WaitForSeconds(engine::Random::Range(minCallPause, maxCallPause));
    }
}

// Shared by the normal end and the restore after a load, so both leave the same things switched
// off and one call loop running. This object is not among those switched off, because the loop is
// started on it.
void LostDaughterCutScene::LeaveEndState() {
    StartCoroutine(CallLoop());
    if (cutScene) cutScene->SetEnabled(false);
    if (canvasUI) canvasUI->SetEnabled(false);
    for (auto* o : {daughter.Get(), camera.Get(), subText.Get()})
        if (o) o->SetActive(false);
}

// Leaves out the stand state, the help text and EndNormal that OnFinishCutscene has, because no
// cutscene has just been played here.
void LostDaughterCutScene::RestoreAfterPlayed() {
    // On already: playing, or put back by an earlier load (one call loop is enough).
    if (gameObject()->activeSelf()) return;
    ActivateWithoutPlaying();
    ApplyEndState();
    LeaveEndState();
    // The scene's own music starts with the scene, after this load.
    StartCoroutine(HomeWalkAmbienceNextFrame());
}

engine::Routine LostDaughterCutScene::HomeWalkAmbienceNextFrame() {
    co_await engine::NextFrame{};
    if (auto* music = AudioBackGround::Instance()) music->PlayMusicHomeWalkAmbince();
}

void LostDaughterCutScene::OnFinishCutscene() {
    LeaveEndState();
    if (GameManager* gm = GameManager::Instance()) {
        gm->SetStandState();
        gm->ShowHelpTextProcess("FindingLily", 3);
    }
    EndNormal();
    if (auto* music = AudioBackGround::Instance()) music->PlayMusicHomeWalkAmbince();
}

void LostDaughterCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("daughter", daughter);
    f.Field("canvasUI", canvasUI);
    f.Field("camera", camera);
    f.Field("playerPoint", playerPoint);
    f.Field("momCallAudioSource", momCallAudioSource);
    f.Field("subText", subText);
    f.Field("assignAudio", assignAudio);
    f.Field("callLine", callLine);
    f.Field("minCallPause", minCallPause);
    f.Field("maxCallPause", maxCallPause);
    f.Field("callsPlayed", callsPlayed);
}

// ---- meeting the boy ----
void MeetTheBoyCutScene::OnFinishCutscene() {
    PlayerController* p = PlayerController::Instance();
    if (p && cameraCutScene) {
        // The player takes over the cutscene camera's position and rotation, so play goes on from
        // where that camera stands.
        p->TelePort(cameraCutScene->position());
        p->RolateTask(cameraCutScene->rotation());
    }
    int slots = engine::PlayerPrefs::GetInt(PlayerPrefsKey::SlotInventory, 1);
    // Adds one slot up to a limit of three: 1 becomes 2 and 2 becomes 3, while 3 stays because 4
    // fails the test.
    if (slots + 1 <= 3) engine::PlayerPrefs::SetInt(PlayerPrefsKey::SlotInventory, slots + 1);
    engine::PlayerPrefs::SetInt(PlayerPrefsKey::IsOpenSlotInventoryBlock, 1);
    if (p) {
        // Follows the stored slot count being raised and comes before the item is used, so the new
        // slot can be counted by then.
        p->RefreshSlotInventoryCount();
        if (mirror2Item)
            if (auto* use = mirror2Item->GetComponent<IUse>()) use->Use(p->ItemCaring(), p->HoldItemPoint(), nullptr);
    }
    // The hint needs both a QuestObject on the item and a HintManager in the scene; if either is
    // missing, this step is passed over and the cutscene still ends.
    if (mirror2Item)
        if (auto* q = mirror2Item->GetComponent<QuestObject>())
            if (engine::Component* hints = SceneLookup::FindByTypeName("HintManager")) {
                SceneLookup::Call(hints, "GetNewHintNotify", {engine::Value(true)});
                SceneLookup::Call(hints, "SetInteractedItem", {engine::Value(q->questID)});
            }
    EndNormal();
}

void MeetTheBoyCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("cameraCutScene", cameraCutScene);
    f.Field("mirror2Item", mirror2Item);
}

// ---- the talking board ----
void BanCauCoCutScene::OnFinishCutscene() {
    // Set before anything else, so a save made from here on records the cutscene as played.
    isFinishCutScene = true;
    if (bloodKey) bloodKey->SetEnabled(true);
    EndNormal();
}

SaveRecord BanCauCoCutScene::OnSave() {
    SaveRecord r;
    r.Set("isFinishCutScene", isFinishCutScene);
    return r;
}

void BanCauCoCutScene::OnLoad() {
    auto r = Record(GetKey());
    // No record and a record that says false are treated alike: the key stays as the scene has it.
    if (!r || !r->Get("isFinishCutScene", false)) return;
    isFinishCutScene = true;
    // What its end left behind, the key free to take; the cutscene itself stays off (playing
    // it to its end again showed a frame of it and ran its ending twice).
    if (bloodKey) {
        // A key without a parent needs no detaching and is only enabled.
        engine::Transform* parent = bloodKey->transform()->parent();
        // A key already in the player's hand stays there.
        if (parent && parent->gameObject()->name != "HoldItemPoint") bloodKey->transform()->SetParent(nullptr, true);
        bloodKey->SetEnabled(true);
    }
}

void BanCauCoCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("bloodKey", bloodKey);
    f.Field("isFinishCutScene", isFinishCutScene);
}

// ---- the blood seals' short scenes ----
void MiniCutscene::OnFinishCutscene() {
    JumpToEnd();
    EndNormal();
}

// ---- the first ending ----
void EndBetaCutScene::Awake() { CutSceneBase::Awake(); }

void EndBetaCutScene::OnEnable() {
    // Without a timeline nothing is marked as played, and the base class deals with the case.
    if (!cutScene) return CutSceneBase::OnEnable();
    // Marked at the start and not at the end, so a game saved while this runs already counts the
    // ending as begun, and TriggerMeetmomCutScene then does not bring the boss back on load.
    if (CutSceneManager* m = Manager()) m->IsFinishCutSceneEngdingBeta = true;
    isPlayed = true;
    CutSceneBase::OnEnable();
}

void EndBetaCutScene::OnFinishCutscene() {
    JumpToEnd();
    // The last picture holds two seconds, then the wake-up. The manager carries the wait:
    // this object goes off with its timeline.
    engine::Ref<engine::GameObject> timeline(cutScene ? cutScene->gameObject() : nullptr);
    if (CutSceneManager* m = Manager())
        m->StartCoroutine([](engine::Ref<engine::GameObject> t) -> engine::Routine {
            // The timeline comes in as a parameter because a coroutine keeps its parameters across
            // a wait. A capture would live in the lambda object, which is gone by the time this
            // resumes.
            co_await engine::WaitForSeconds(2);
            if (t) t->SetActive(false);
            if (CutSceneManager* mm = CutSceneManager::Instance()) mm->PlayCutSceneWakeUp();
        }(timeline));
}

SaveRecord EndBetaCutScene::OnSave() {
    SaveRecord r;
    r.Set("isPlayed", isPlayed);
    return r;
}

void EndBetaCutScene::OnLoad() {
    auto r = Record(GetKey());
    if (!r || !r->Get("isPlayed", false)) return;
    // A continue after the first ending restores what it left behind instead of playing it
    // and the wake-up again: replaying moved the player away from where the save put them.
    isPlayed = true;
    // The manager's flag is not saved by itself. It has to be set again here, or the next save by
    // TriggerMeetmomCutScene would write false.
    if (CutSceneManager* m = Manager()) m->IsFinishCutSceneEngdingBeta = true;
    if (EnemyBase* boss = EnemyBase::Instance()) boss->DisableEnemy();
}

void EndBetaCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("isPlayed", isPlayed);
}

// ---- waking up ----
void WakeUpCutScene::OnFinishCutscene() {
    // Without a target point the player stays in place, and the help text and the end still
    // follow.
    if (PlayerController* p = PlayerController::Instance(); p && pointToTele) p->TelePort(pointToTele->position());
    if (GameManager* gm = GameManager::Instance()) gm->ShowHelpTextProcess("FindingLily2", 3);
    EndNormal();
}

void WakeUpCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("pointToTele", pointToTele);
}

// ---- the dark floors' time-out ----
void EvilGirlCutscene::OnFinishCutscene() { SceneLookup::Call(Options(), "EndingCutSceneEvilGirl"); }

// ---- the rescue ----
void EndGameCutScene::Start() {
    // The setting that skips the intro skips this cutscene too.
    if (SkipIntroOn()) SkipCutScene();
}

void EndGameCutScene::OnFinishCutscene() {
    if (CutSceneManager* m = Manager()) m->EndingCutSceneRescueDaughter();
}

// ---- the boss's attack ----
void SlapCutscene::Awake() {
    CutSceneBase::Awake();
    // The subscription lasts from Awake to OnDestroy, so the event is heard at other times too;
    // waitingForSpray lets it act only on an attack that is held for the prompt.
    continues_ = UIGuestToUsePepperSpray::OnContinuesSlapCutScene.Subscribe([this] {
        if (waitingForSpray) PlayThrough();
    });
}

// The handler holds a plain pointer to this object, so it must be gone before the object is.
void SlapCutscene::OnDestroy() { continues_.Cancel(); }

void SlapCutscene::PlayThrough() {
    // Cleared first, because the delayed pause started in OnEnable tests it: a prompt that runs
    // out within 0.2 seconds must not leave the timeline frozen.
    waitingForSpray = false;
    StartFinishing(cutSceneTime);
    if (cutScene) cutScene->Play();
}

void SlapCutscene::OnEnable() {
    if (!cutScene) return CutSceneBase::OnEnable();
    // A count of 0, which is also the fallback value, plays the attack straight through; 1 or more
    // holds it for the prompt.
    int sprays = static_cast<int>(SceneLookup::Number(Options(), "pepperSprayCount", 0));
    if (sprays <= 0) {
        waitingForSpray = false;
        CutSceneBase::OnEnable();
        if (cutScene) cutScene->Play();
        return;
    }
    // The prompt decides: a tap plays the spray scene instead, its running out lets this one go on.
    BeginActivation();
    waitingForSpray = true;
    StartCoroutine([](engine::Ref<SlapCutscene> self) -> engine::Routine {
        co_await engine::WaitForSeconds(0.2f);
        // After the wait the cutscene may have been destroyed, the prompt may have been decided or
        // the timeline may be missing, and each test covers one of these. The timeline runs for
        // 0.2 seconds before it is held.
        if (self && self->waitingForSpray && self->cutScene) self->cutScene->Pause();
    }(engine::Ref<SlapCutscene>(this)));
}

void SlapCutscene::OnFinishCutscene() {
    for (auto* o : {bossModel.Get(), cameraCutScene.Get()})
        if (o) o->SetActive(false);
    // This cutscene leads to the death screen and not back into play, so it does not use
    // EndNormal.
    if (CutSceneManager* m = Manager()) m->EndCutSceneOnScreen();
    if (GameManager* gm = GameManager::Instance()) gm->ShowDeadUI();
}

void SlapCutscene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("bossModel", bossModel);
    f.Field("cameraCutScene", cameraCutScene);
    f.Field("waitingForSpray", waitingForSpray);
}

// ---- the pepper spray ----
void UseSprayCutScene::OnFinishCutscene() {
    for (auto* o : {bossModel.Get(), cameraCutScene.Get()})
        if (o) o->SetActive(false);
    // Health and player are both revived before the boss continues, so the boss does not go on
    // against a dead player.
    if (HealthManager* h = HealthManager::Instance.Get()) h->RevivePlayer();
    if (PlayerController* p = PlayerController::Instance()) p->RevivePlayer();
    if (EnemyBase* boss = EnemyBase::Instance()) {
        boss->ContinuesEnemy();
        boss->SprayTakeDame();
    }
    EndNormal();
}

void UseSprayCutScene::Describe(engine::Fields& f) {
    CutSceneBase::Describe(f);
    f.Field("bossModel", bossModel);
    f.Field("cameraCutScene", cameraCutScene);
}

// ---- game over ----
void KillMomCutScene::OnEnable() {
    if (!cutScene) return CutSceneBase::OnEnable();
    if (PlayerController* p = PlayerController::Instance(); p && cutScene) {
        engine::Transform* t = cutScene->transform();
        engine::Vector3 at = p->transform()->position();
        // Keeps the timeline's own height. With the player at (4, 2, 7) and the timeline at (1, 0,
        // 3), the new place is (4, 0, 7) and the look is (3, 0, 4), which normalises to (0.6, 0,
        // 0.8).
        at.y = t->position().y;
        // Has to be taken before SetPosition, since afterwards the difference would be zero.
        engine::Vector3 look = at - t->position();
        t->SetPosition(at);
        // Closer than about 0.001 units there is no usable direction, so the timeline keeps the
        // rotation it had.
        if (look.sqrMagnitude() > 1e-6f) t->SetRotation(engine::Quaternion::LookRotation(look.normalized()));
    }
    // Called after the move, so the base class starts the cutscene at its new place.
    CutSceneBase::OnEnable();
}

void KillMomCutScene::OnFinishCutscene() {
    if (CutSceneManager* m = Manager()) m->EndingCutSceneGameOver();
}

// ---- credits ----
void CreditCutScene::OnFinishCutscene() { LoadSceneNamed("MainMenu"); }

void PlayCreditControl::TurnOnThanksUI() {
    if (content) content->SetActive(false);
    if (UIThanks) UIThanks->SetActive(true);
}

void PlayCreditControl::Describe(engine::Fields& f) {
    f.Field("animator", animator);
    f.Field("UIThanks", UIThanks);
    f.Field("content", content);
    // Offered by name, like the black screen's SkipCutScene, so a caller need not know this type.
    f.Operation("TurnOnThanksUI", [this] { TurnOnThanksUI(); });
}

}  // namespace Assets::Scripts

using namespace Assets::Scripts;
// The quoted name is independent of the class name. When a class is renamed the text should stay,
// or whatever refers to the component by that name no longer finds it.
WM_REGISTER_COMPONENT(BlackScreenCutScene, "BlackScreenCutScene");
WM_REGISTER_COMPONENT(IntroCutScene, "IntroCutScene");
WM_REGISTER_COMPONENT(MeetMomCutScene, "MeetMomCutScene");
WM_REGISTER_COMPONENT(LostDaughterCutScene, "LostDaughterCutScene");
WM_REGISTER_COMPONENT(MeetTheBoyCutScene, "MeetTheBoyCutScene");
WM_REGISTER_COMPONENT(BanCauCoCutScene, "BanCauCoCutScene");
WM_REGISTER_COMPONENT(MiniCutscene, "MiniCutscene");
WM_REGISTER_COMPONENT(EndBetaCutScene, "EndBetaCutScene");
WM_REGISTER_COMPONENT(WakeUpCutScene, "WakeUpCutScene");
WM_REGISTER_COMPONENT(EvilGirlCutscene, "EvilGirlCutscene");
WM_REGISTER_COMPONENT(EndGameCutScene, "EndGameCutScene");
WM_REGISTER_COMPONENT(SlapCutscene, "SlapCutscene");
WM_REGISTER_COMPONENT(UseSprayCutScene, "UseSprayCutScene");
WM_REGISTER_COMPONENT(KillMomCutScene, "KillMomCutScene");
WM_REGISTER_COMPONENT(CreditCutScene, "CreditCutScene");
WM_REGISTER_COMPONENT(PlayCreditControl, "PlayCreditControl");
