// The story's cutscenes: what each leaves behind when it finishes, played through or skipped.
#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/story/StoryCutScenes.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIGuestToUsePepperSpray.h"
#include "tests/game/saveload/SaveFixture.h"

namespace {

using namespace Assets::Scripts;
using engine::Vector3;
using wmtest::Harness;

// A small play scene: the player, the game manager, the cutscene manager and one cutscene
// of the given type on its own object with its timeline, switched off until played.
std::string Scene(const std::string& type, const std::string& timeline, const std::string& fields,
                  const std::string& extra = "") {
    // The text is joined from pieces, so the arguments bring their own commas: fields continues
    // the object after cutScene, and extra continues the list after Cutscenes. Both may be empty.
    // The floor is 1 thick and centred at -0.5, so its top is at 0, and a controller 2 high placed
    // at 1.02 starts 0.02 above it.
    return std::string(R"({"objects": [
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [0, 1.02, 0]},
   "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}},
                  {"type": "PlayerController", "fields": {"cameraMain": "PLAYER/Cam", "playerData": "PlayerData"}}],
   "children": [{"name": "Cam", "transform": {"position": [0, 0.9, 0]}}]},
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Cutscenes", "components": [{"type": "CutSceneManager"}], "children": [
    {"name": "Scene", "active": false, "components": [
      {"type": "PlayableDirector", "fields": {"playableAsset": ")") +
           timeline + R"(", "playOnAwake": true}},
      {"type": ")" + type + R"(", "fields": {"cutScene": "Cutscenes/Scene#PlayableDirector")" + fields + R"(}}]}]})" +
           extra + "\n]}";
}

struct Story : ::testing::Test {
    std::unique_ptr<Harness> h;
    // Belongs to the current harness and is found anew by each Load, so pointers taken from it
    // must not be kept across a second Load.
    engine::GameObject* scene = nullptr;
    void Load(const std::string& text) {
        // The old harness is destroyed before the new one is built. With the assignment alone both
        // would exist for a moment, while managers and player are reached through static
        // Instance() calls.
        h.reset();
        h = std::make_unique<Harness>();
        h->LoadSceneText("GamePlay", text);
        h->Step(2);
        scene = Harness::Find("Cutscenes/Scene");
        ASSERT_TRUE(scene);
    }
    template <class T>
    T* Get() {
        return scene->GetComponent<T>();
    }
    // Activation is the whole start signal: the director has playOnAwake set, and the cutscene
    // component wakes on the same object.
    void Play() { scene->SetActive(true); }
    // Takes the length from the cutscene itself and adds 0.2 s so that the last frame falls safely
    // past the end.
    void RunToEnd() { h->RunFor(Get<CutSceneBase>()->cutSceneTime + 0.2f); }
};

TEST_F(Story, MeetingTheBoyGivesASlotUpToThreeAndTheMirrorPiece) {
    // One value below the limit and one at it: 1 becomes 2, while 3 stays 3.
    for (int stored : {1, 3}) {
        SCOPED_TRACE(stored);
        Load(Scene("MeetTheBoyCutScene", "cs_meet_boy", R"(, "cameraCutScene": "Spot", "mirror2Item": "Mirror")",
                   R"(,
  {"name": "Spot", "transform": {"position": [3, 1.02, 4]}},
  {"name": "Mirror", "tag": "Item", "layer": "Item", "components": [{"type": "BoxCollider"}, {"type": "ItemName", "fields": {"itemNameKey": "Mirror2"}},
     {"type": "Mirror2Item", "fields": {"questID": 40}}], "children": [{"name": "Model"}]})"));
        // Written after Load and before Play, so the cutscene finds this count when it hands out
        // the slot.
        engine::PlayerPrefs::SetInt(PlayerPrefsKey::SlotInventory, stored);
        Play();
        h->Step(1);
        Get<CutSceneBase>()->SkipCutScene();
        h->Step(3);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::SlotInventory), std::min(stored + 1, 3));
        EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::IsOpenSlotInventoryBlock), 1);
        auto* p = PlayerController::Instance();
        ASSERT_TRUE(p->ItemCaring());
        EXPECT_EQ(p->ItemCaring()->name, "Mirror") << "the piece is in hand";
        // Spot is 5 units from the player's start at (0, 1.02, 0), so a distance under 0.05 means
        // that the cutscene moved the player there.
        EXPECT_LT(Vector3::Distance(p->transform()->position(), {3, 1.02f, 4}), 0.05f);
        EXPECT_FALSE(GameManager::Instance()->isGamePause) << "the game goes on";
    }
}

TEST_F(Story, TheAttackWaitsForTheSprayPromptOnlyWhenThePlayerHasSpray) {
    // Without spray it plays through to the dead screen.
    Load(Scene("SlapCutscene", "cs_slap", ""));
    Play();
    EXPECT_FALSE(Get<SlapCutscene>()->waitingForSpray);
    RunToEnd();
    EXPECT_FALSE(scene->activeSelf()) << "finished";
    EXPECT_TRUE(GameManager::Instance()->isGamePause) << "the dead screen pauses the game";

    // With spray it holds 0.2 s in and waits; the prompt running out lets it go on.
    struct Options : engine::Component {
        int pepperSprayCount = 2;
        void Describe(engine::Fields& f) override { f.Field("pepperSprayCount", pepperSprayCount); }
    };
    engine::TypeNameHolder<Options>::Name() = "GameOptionsManager";
    Load(Scene("SlapCutscene", "cs_slap", ""));
    // Added after Load, which builds a new scene, and before Play, because waitingForSpray is
    // checked straight after activation.
    engine::GameObject::Create("Options")->AddComponent<Options>();
    Play();
    EXPECT_TRUE(Get<SlapCutscene>()->waitingForSpray);
    // Longer than the whole cutscene, so a timeline that was not held would have finished by now.
    h->RunFor(Get<CutSceneBase>()->cutSceneTime + 1);
    EXPECT_TRUE(scene->activeSelf()) << "it waits for the player's answer";
    EXPECT_EQ(Get<engine::PlayableDirector>()->state(), engine::PlayState::Paused);
    // Raises the event directly in place of the prompt. RunToEnd then allows the full length
    // again, which is more than what remains.
    UIGuestToUsePepperSpray::OnContinuesSlapCutScene.Invoke();
    RunToEnd();
    EXPECT_FALSE(scene->activeSelf());
}

TEST_F(Story, TheMothersCallKeepsItsRhythmButIsNotHeardWhilePaused) {
    // Equal minimum and maximum pauses take the randomness out: the calls come exactly one second
    // apart and can be counted.
    Load(Scene("LostDaughterCutScene", "cs_lost_daughter", R"(, "assignAudio": "Call#AssignAudio", "minCallPause": 1, "maxCallPause": 1)",
               R"(,
  {"name": "Call", "components": [{"type": "AudioSource", "fields": {"clip": "hint_chime"}}, {"type": "AssignAudio", "fields": {"is2DSound": true, "audioSource": "Call#AudioSource"}}]})"));
    // The cutscene's own object stays on for the rest of the scene: only its timeline goes off.
    auto* lost = Get<LostDaughterCutScene>();
    Play();
    lost->SkipCutScene();
    h->Step(2);
    EXPECT_EQ(lost->callsPlayed, 1);
    // The first call comes right after the skip and two more follow at 1 s and 2 s, which makes
    // three. The extra 0.05 s keeps the second beat from falling on the last frame.
    h->RunFor(2.05f);
    EXPECT_EQ(lost->callsPlayed, 3);
    GameManager::Instance()->isGamePause = true;
    h->RunFor(2.0f);
    EXPECT_EQ(lost->callsPlayed, 3) << "silent while paused";
    GameManager::Instance()->isGamePause = false;
    // Calls missed during the pause are not made up: 1.5 s has room for one beat here, so the
    // count goes from 3 to 4.
    h->RunFor(1.5f);
    EXPECT_EQ(lost->callsPlayed, 4) << "and on the beat again";
}

TEST_F(Story, WithSkipIntroTheRescueEndsOnItsFirstFrame) {
    Load(Scene("EndGameCutScene", "cs_rescue", ""));
    engine::PlayerPrefs::SetInt(PlayerPrefsKey::IsOnSkipIntro, 1);
    Play();
    // Neither SkipCutScene nor RunToEnd is called, so only the preference can have ended the
    // cutscene within three steps.
    h->Step(3);
    EXPECT_FALSE(scene->activeSelf());
    // The default of 1 makes a missing key fail the check: the cutscene has to have written 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerPrefsKey::HasSaveGame, 1), 0) << "the rescue clears the save";
    engine::PlayerPrefs::SetInt(PlayerPrefsKey::IsOnSkipIntro, 0);
}

// Built on the save fixture instead of Story, because these tests need a driver, a restart and a
// second entry into the scene.
struct StorySave : wmtest::SaveFixture {};

TEST_F(StorySave, AfterTheTalkingBoardTheBloodKeyCanBeTakenAgainAndAHeldKeyStays) {
    auto* handle = StartDriver();
    std::string text = Scene("BanCauCoCutScene", "cs_key_blood", R"(, "bloodKey": "Key#BoxCollider")", R"(,
  {"name": "Key", "components": [{"type": "BoxCollider", "enabled": false}]})");
    // Scene returns a complete document, but Enter takes the bare list of objects. This cuts out
    // what lies between the first '[' and the last ']': from {"objects": [A,B]} it keeps A,B.
    auto objects = [&] { return text.substr(text.find('[') + 1, text.rfind(']') - text.find('[') - 1); };
    Enter("GamePlay", objects());
    h->Step(2);
    Harness::Find("Cutscenes/Scene")->SetActive(true);
    Harness::Find("Cutscenes/Scene")->GetComponent<CutSceneBase>()->SkipCutScene();
    h->Step(3);
    // An assertion, because if the key were not free before the save, the check after continuing
    // would prove nothing.
    ASSERT_TRUE(Harness::Find("Key")->GetComponent<engine::BoxCollider>()->enabled());
    handle->SaveGame();

    // From here on the first handle and all objects of the first run are out of use, so the key
    // and the cutscene are looked up again by path.
    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", objects());
    h->Step(3);
    // The scene text loads the key with its collider disabled, so finding it enabled means that
    // continuing brought back the result of the cutscene.
    EXPECT_TRUE(Harness::Find("Key")->GetComponent<engine::BoxCollider>()->enabled()) << "the key can be taken again";
    EXPECT_FALSE(Harness::Find("Cutscenes/Scene")->activeSelf()) << "replayed to its end at once";
}

}  // namespace

namespace {
TEST_F(StorySave, AContinueAfterTheFirstEndingKeepsThePlayerWhereTheSavePutThem) {
    auto* handle = StartDriver();
    std::string text = Scene("EndBetaCutScene", "cs_ending_beta", "");
    auto objects = [&] { return text.substr(text.find('[') + 1, text.rfind(']') - text.find('[') - 1); };
    Enter("GamePlay", objects());
    h->Step(2);
    auto* scene = Harness::Find("Cutscenes/Scene");
    scene->SetActive(true);
    scene->GetComponent<CutSceneBase>()->SkipCutScene();
    h->Step(3);
    // Done after the ending has finished, to a place on the floor about 7 units from the scene's
    // starting position. A continue that left the player at the start would miss the 0.1 tolerance
    // by far.
    PlayerController::Instance()->TelePort({5, 1.02f, 5});
    h->Step(2);
    handle->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Enter("GamePlay", objects());
    // Five steps leave time for a replayed ending or a late move of the player to show before the
    // checks.
    h->Step(5);
    EXPECT_FALSE(Harness::Find("Cutscenes/Scene")->activeSelf()) << "not played again";
    EXPECT_TRUE(CutSceneManager::Instance()->IsFinishCutSceneEngdingBeta);
    EXPECT_LT(Vector3::Distance(PlayerController::Instance()->transform()->position(), {5, 1.02f, 5}), 0.1f);
}
}  // namespace
