// Each story cutscene of the built play scenes, played through and skipped: what it leaves
// behind, which stored settings it writes, and that it plays without an error.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptionsManager.h"
#include "game/cutscenes/CutSceneBase.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIGuestToUsePepperSpray.h"
#include "game/ui/UIManager.h"
#include "support/Harness.h"

namespace {

using namespace Assets::Scripts;
using wmtest::Harness;

// One table of cutscenes drives a parameterized test that runs each row twice, once skipped and
// once to its end, and holds both runs to the same end state. A run loads the row's scene, takes
// the stored settings as text, starts the cutscene through CutSceneManager, lets frames pass, then
// calls the row's check and compares a second reading of the settings with the first. The checks
// look objects up in the loaded scenes and go through the game's singletons, so they need a live
// Harness with the right scene in it. A separate test at the end covers the prompt that interrupts
// the attack.
std::map<std::string, std::string> StoredSettings() {
    std::map<std::string, std::string> out;
    for (const auto& k : engine::PlayerPrefs::Keys()) {
        switch (engine::PlayerPrefs::GetKind(k)) {
            case engine::PlayerPrefs::Kind::Int:
                out[k] = std::to_string(engine::PlayerPrefs::GetInt(k));
                break;
            case engine::PlayerPrefs::Kind::Float:
                // std::to_string keeps six decimals, so 0.5 becomes "0.500000" and a smaller
                // change than that does not show up as a write.
                out[k] = std::to_string(engine::PlayerPrefs::GetFloat(k));
                break;
            default:
                out[k] = engine::PlayerPrefs::GetString(k);
                break;
        }
    }
    return out;
}

// Walks the later snapshot and keeps keys that are new or hold other text: {a:1} followed by {a:1,
// b:2} gives {b:2}. A key stored again with the same value does not count as written.
std::map<std::string, std::string> Written(const std::map<std::string, std::string>& before,
                                           const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> out;
    for (const auto& [k, v] : after)
        if (k != "ScoreTime" && (!before.count(k) || before.at(k) != v))
            out[k] = v;  // the clock runs on its own
    return out;
}

// A path that finds nothing counts as inactive, so a false result does not tell a missing object
// from one that is switched off.
bool Active(const std::string& path) {
    engine::GameObject* g = Harness::Find(path);
    return g && g->activeInHierarchy();
}

// One row of the table. The stage object must carry a CutSceneBase, because the test reads the
// length from it and skips through it.
struct Case {
    const char* scene;
    const char* stage;  // path of the cutscene's object
    // A pointer to member lets the table be built before any CutSceneManager exists; the test
    // binds it to the instance once the scene is loaded.
    void (CutSceneManager::*play)();
    // Used only when the cutscene is played through. The first ending needs 2.6 + 10.6 = 13.2 s,
    // since its hold and the whole wake-up come after its own timeline.
    float extra;  // seconds after its timeline ends before the end state holds
    // The exact set of changes, as text in the form StoredSettings gives, so an integer 0 is "0".
    // An empty map means that no setting but ScoreTime may change.
    std::map<std::string, std::string> writes;
    std::function<void()> check;  // the end state, whichever way it ended
};

// The end state of cutscenes that give control back. Rows that end on a waiting screen check
// isGamePause themselves, because there it stays true.
void Resumed() {
    EXPECT_FALSE(GameManager::Instance()->isGamePause);
    EXPECT_FALSE(CutSceneManager::Instance()->inCutscene());
}

// A row's position is the test parameter and the last part of its stage path becomes the test
// name, so that part must be unique in the table.
const Case kCases[] = {
    {"GamePlay",
     "Cutscenes/cs_lost_daughter",
     &CutSceneManager::PlayCutSceneLostDaughter,
     0.5,
     {},
     [] {
         Resumed();
         // The cutscene's object stays on for the call loop; only its timeline went off.
         EXPECT_TRUE(Active("Cutscenes/cs_lost_daughter"));
         EXPECT_FALSE(Harness::Find("Cutscenes/cs_lost_daughter")
                          ->GetComponent<engine::PlayableDirector>()
                          ->enabled());
         EXPECT_FALSE(Active("Cutscenes/cs_lost_daughter/Lily"));
         EXPECT_FALSE(Active("Cutscenes/cs_lost_daughter/Camera"));
     }},
    {"GamePlay",
     "Cutscenes/cs_meet_mom",
     &CutSceneManager::PlayCutSceneMeetMom,
     0.5,
     {},
     [] {
         Resumed();
         EXPECT_TRUE(Active("Boss/boss_agatha"));
         EXPECT_FALSE(Active("Cutscenes/cs_meet_mom"));
     }},
    {"GamePlay",
     "Cutscenes/cs_key_blood",
     &CutSceneManager::PlayCutSceneOuijaTable,
     0.5,
     {},
     [] {
         Resumed();
         EXPECT_FALSE(Active("Cutscenes/cs_key_blood"));
     }},
    // The first ending holds its last picture 2 s, then the wake-up plays and moves the player.
    {"GamePlay",
     "Cutscenes/cs_ending_beta",
     &CutSceneManager::PlayCutSceneEndingBeta,
     2.6 + 10.6,
     {},
     [] {
         Resumed();
         EXPECT_TRUE(CutSceneManager::Instance()->IsFinishCutSceneEngdingBeta);
         EXPECT_FALSE(Active("Boss/boss_agatha"));
         EXPECT_FALSE(Active("Cutscenes/cs_ending_beta"));
         // Both stages must be off, because the wake-up follows the ending within the same row.
         EXPECT_FALSE(Active("Cutscenes/cs_wake_up"));
         const engine::Vector3 p = PlayerController::Instance()->transform()->position();
         const engine::Vector3 to = Harness::Find("Cutscenes/point_wake_up")->transform()->position();
         EXPECT_LT((p - to).magnitude(), 0.3f) << "the player wakes in the crypt";
     }},
    {"GamePlay",
     "PLAYER/cs_kill_gp",
     &CutSceneManager::PlayCutSceneGameOver,
     0.5,
     {{"HasSaveGame", "0"}},
     [] {
         EXPECT_TRUE(GameManager::Instance()->isGamePause);
         EXPECT_TRUE(Active("HUD/EndGameUI"));
         EXPECT_FALSE(Active("PLAYER/cs_kill_gp"));
     }},
    {"GamePlay",
     "PLAYER/cs_slap_gp",
     &CutSceneManager::PlayCutScenePreAttack,
     0.5,
     {},
     [] {
         EXPECT_TRUE(GameManager::Instance()->isGamePause);
         EXPECT_TRUE(Active("HUD/DeadUI"));
         EXPECT_FALSE(Active("PLAYER/cs_slap_gp/Agatha"));
         EXPECT_FALSE(CutSceneManager::Instance()->inCutscene()) << "the dead screen has the game, not the cutscene";
     }},
    {"DARKFLOORS",
     "Cutscenes/cs_freshlook_df",
     &CutSceneManager::PlayMiniCutsceneFreshlookDf,
     0.5,
     {},
     [] {
         Resumed();
         EXPECT_FALSE(Active("Cutscenes/cs_freshlook_df"));
     }},
    {"DARKFLOORS",
     "Cutscenes/cs_meet_boy",
     &CutSceneManager::PlayCutSceneMeetTheBoy,
     0.5,
     {{"SlotInventory", "2"}, {"IsOpenSlotInventoryBlock", "1"}},
     [] {
         Resumed();
         PlayerController* p = PlayerController::Instance();
         // A failed ASSERT leaves only this lambda: it guards the dereference below, while the
         // test body still goes on to compare the settings.
         ASSERT_TRUE(p->ItemCaring());
         EXPECT_EQ(p->ItemCaring()->name, "mirror_piece_boy");
         const engine::Vector3 to = Harness::Find("Cutscenes/point_meet_boy")->transform()->position();
         EXPECT_LT((p->transform()->position() - to).magnitude(), 0.3f)
             << p->transform()->position().x << "," << p->transform()->position().y << ","
             << p->transform()->position().z;
         // ...and keeps facing where the last picture looked.
         const float yaw = p->transform()->rotation().eulerAngles().y;
         const float wantYaw =
             Harness::Find("Cutscenes/point_meet_boy")->transform()->rotation().eulerAngles().y;
         // Wraps the difference into -180..180 so that angles on either side of north compare as
         // close: 359.5 against 0.5 gives 359 + 540 = 899, fmod 179, result -1. The added 540
         // keeps the dividend positive, as fmod takes its sign.
         EXPECT_NEAR(std::fmod(yaw - wantYaw + 540.f, 360.f) - 180.f, 0.f, 2.f) << yaw << " vs " << wantYaw;
     }},
    {"DARKFLOORS",
     "Cutscenes/cs_paimon_blood",
     &CutSceneManager::PlayMiniCutScenePaimonblood,
     0.5,
     {},
     [] { Resumed(); }},
    {"DARKFLOORS",
     "Cutscenes/cs_dungeon_blood",
     &CutSceneManager::PlayMiniCutsceneDungeonBlood,
     0.5,
     {},
     [] { Resumed(); }},
    {"DARKFLOORS",
     "Cutscenes/cs_satan_blood",
     &CutSceneManager::PlayMiniCutSceneSatanblood,
     0.5,
     {},
     [] { Resumed(); }},
    {"DARKFLOORS",
     "Cutscenes/cs_valak_blood",
     &CutSceneManager::PlayMiniCutsceneValakBlood,
     0.5,
     {},
     [] { Resumed(); }},
    {"DARKFLOORS",
     "Cutscenes/cs_library_blood",
     &CutSceneManager::PlayMiniCutsceneLibraryBlood,
     0.5,
     {},
     [] { Resumed(); }},
    {"DARKFLOORS",
     "PLAYER/cs_spray_df",
     &CutSceneManager::PlayCutSceneUsePepperSpray,
     0.5,
     {},
     [] {
         Resumed();
         EXPECT_FALSE(Active("PLAYER/cs_spray_df"));
     }},
    {"GamePlay",
     "PLAYER/cs_spray_gp",
     &CutSceneManager::PlayCutSceneUsePepperSpray,
     0.5,
     {},
     [] {
         Resumed();
         EXPECT_FALSE(Active("PLAYER/cs_spray_gp"));
     }},
    {"DARKFLOORS",
     "PLAYER/cs_slap_df",
     &CutSceneManager::PlayCutScenePreAttack,
     0.5,
     {},
     [] {
         EXPECT_TRUE(GameManager::Instance()->isGamePause);
         EXPECT_TRUE(Active("HUD/DeadUI"));
         EXPECT_FALSE(CutSceneManager::Instance()->inCutscene());
     }},
    {"DARKFLOORS",
     "PLAYER/cs_kill_df",
     &CutSceneManager::PlayCutSceneGameOver,
     0.5,
     {{"HasSaveGame", "0"}},
     [] { EXPECT_TRUE(Active("HUD/EndGameUI")); }},
    // The time-out leaves a screen waiting for the player: the end screen or the save-point offer.
    {"DARKFLOORS",
     "PLAYER/cs_evil_girl",
     &CutSceneManager::PlayCutsceneEvilgirl,
     0.5,
     {},
     [] {
         EXPECT_TRUE(GameManager::Instance()->isGamePause);
         EXPECT_FALSE(Active("PLAYER/cs_evil_girl"));
         // The player starts facing a wall 1.5 m off: the stage turned to the open side.
         engine::Transform* stage = Harness::Find("PLAYER/cs_evil_girl")->transform();
         // The ray starts 0.9 above the stage's origin and reaches 2.5 m, so the wall 1.5 m off
         // would be hit if the stage still faced it.
         const engine::Vector3 eye = stage->position() + engine::Vector3(0, 0.9f, 0);
         EXPECT_FALSE(engine::Physics::Raycast(eye, stage->forward(), 2.5f,
                                               engine::LayerMask::GetMask({"Wall", "Door"}),
                                               engine::QueryTriggerInteraction::Ignore));
     }},
};

// The parameters are the row index in kCases and whether to skip.
class StoryInScenes : public ::testing::TestWithParam<std::tuple<size_t, bool>> {};

TEST_P(StoryInScenes, EndsWithItsStateWhetherPlayedOrSkipped) {
    const auto [index, skip] = GetParam();
    const Case& c = kCases[index];
    Harness h;
    h.LoadScene(c.scene);
    // Startup gets five frames before the snapshot, so settings written in them are not charged to
    // the cutscene.
    h.Step(5);
    const auto before = StoredSettings();
    engine::GameObject* stage = Harness::Find(c.stage);
    ASSERT_TRUE(stage) << c.stage;
    auto* cutscene = stage->GetComponent<CutSceneBase>();
    ASSERT_TRUE(cutscene);
    (CutSceneManager::Instance()->*c.play)();
    h.Step(3);
    // The played run waits for this length; if it were still zero, the end state would be checked
    // far too early.
    ASSERT_GT(cutscene->cutSceneTime, 1.0f) << c.stage << ": its timeline gives its length";
    // Shows that the cutscene really took hold. Without it, Resumed() would also pass for one that
    // never started.
    EXPECT_TRUE(GameManager::Instance()->isGamePause) << "cutscene mode";
    if (skip) {
        cutscene->SkipCutScene();
        h.Step(2);
        // A first ending skipped still hands over to the wake-up, which is skipped in turn.
        if (auto* wake = Harness::Find("Cutscenes/cs_wake_up");
            wake && std::string(c.stage).find("ending") != std::string::npos) {
            // Long enough to cover the 2 s hold on the last picture, after which the wake-up must
            // be on and can be skipped.
            h.RunFor(2.2f);
            ASSERT_TRUE(wake->activeInHierarchy());
            wake->GetComponent<CutSceneBase>()->SkipCutScene();
            h.Step(2);
        }
        h.RunFor(0.3f);
    } else {
        // The full length is counted from here although three frames have already run, which
        // leaves a little more margin on top of extra.
        h.RunFor(cutscene->cutSceneTime + c.extra);
    }
    c.check();
    // Compares whole maps, so an unexpected write fails just as a missing one does.
    EXPECT_EQ(Written(before, StoredSettings()), c.writes);
    // The count covers the log since the harness was built, scene loading included. The text shown
    // on failure is the last line logged, which need not be the error itself.
    EXPECT_EQ(h.log().CountErrors(), 0) << (h.log().Lines().empty() ? "" : h.log().Lines().back().text);
}

// Pairs each row with both values of skip, so 18 rows give 36 tests and a new row is picked up
// without a change here.
INSTANTIATE_TEST_SUITE_P(Built, StoryInScenes,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kCases)),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             std::string n = kCases[std::get<0>(info.param)].stage;
                             n = n.substr(n.rfind('/') + 1);
                             // "PLAYER/cs_slap_gp" with skip set becomes "cs_slap_gp_skipped".
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the path's last part must keep to them.
                             return n + (std::get<1>(info.param) ? "_skipped" : "_played");
                         });

}  // namespace

namespace {

// The attack with pepper spray in hand, in the built dark floors: the attack waits at its
// start for the prompt; a tap plays the spray scene, which revives the player, uses a spray
// and hands the game back.
TEST(StoryInScenesSpray, ATapOnThePromptAnswersTheAttack) {
    Harness h;
    h.LoadScene("DARKFLOORS");
    h.Step(5);
    GameOptionsManager* options = GameOptionsManager::Instance();
    ASSERT_TRUE(options);
    // The harness starts from a fresh home folder, so this is the only spray in stock and a final
    // count of 0 means it was used.
    options->AddPepperSprayInventory(1);
    CutSceneManager::Instance()->DuringPlayCutScene();
    // Set by hand, as no enemy catches the player in this test; the IsDead check at the end
    // expects the spray to have undone it.
    PlayerController::Instance()->playerDied = true;
    CutSceneManager::Instance()->PlayCutScenePreAttack();
    UIManager::Instance()->ShowGuestUsePepperSpray();
    h.RunFor(1.0f);
    auto* director = Harness::Find("PLAYER/cs_slap_df")->GetComponent<engine::PlayableDirector>();
    EXPECT_EQ(director->state(), engine::PlayState::Paused) << "the attack waits for the prompt";
    // A second has passed by now, so a timeline that was not held would be near 1.0 instead of
    // under 0.3.
    EXPECT_LT(director->time(), 0.3);
    ASSERT_TRUE(Active("HUD/GuestUsePepperSpray"));
    // Calls the prompt's handler directly in place of a tap on the screen.
    Harness::Find("HUD/GuestUsePepperSpray")->GetComponent<UIGuestToUsePepperSpray>()->UsePepperSpray();
    h.Step(2);
    EXPECT_FALSE(Active("PLAYER/cs_slap_df")) << "the attack gives way to the spray";
    EXPECT_TRUE(Active("PLAYER/cs_spray_df"));
    h.RunFor(Harness::Find("PLAYER/cs_spray_df")->GetComponent<CutSceneBase>()->cutSceneTime + 0.5f);
    Resumed();
    EXPECT_FALSE(PlayerController::Instance()->IsDead());
    EXPECT_EQ(options->PepperSprayCount(), 0);
    // The dead screen is where an unanswered attack ends, as the cs_slap_df row expects, so it
    // must not have come up here.
    EXPECT_FALSE(Active("HUD/DeadUI"));
    EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
