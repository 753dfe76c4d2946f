// The boss: the order of its checks, its senses, doors, tuning, pause, combat and record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/core/GunConfig.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/BossLevelConfig.h"
#include "game/core/EnemyData.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/enemies/BossBehaviours.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/PlayerController.h"
#include "game/world/IUse.h"
#include "game/world/MakeSound.h"
#include "tests/game/saveload/SaveFixture.h"

namespace {

using Assets::Scripts::EnemyBase;
using Assets::Scripts::PlayerController;
using Assets::Scripts::TypeBehavior;
using engine::Vector3;
using wmtest::Harness;

// A room of 30 x 30 m with a walled-off platform the boss cannot reach.
std::string LabText(const std::string& extra = "") {
    // The floor's top is at y 0 and the island's at 2 + 4 / 2 = 4, far above the agent's climb of
    // 0.4. The player's origin sits 1.02 above whatever carries it: half its height of 2, plus a
    // small gap. extra is pasted after the last object, so it has to begin with a comma.
    return std::string(R"({"objects": [
  {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4, "cellSize": 0.2, "cellHeight": 0.1}}]},
  {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]},
  {"name": "Island", "layer": "Ground", "transform": {"position": [12, 2, 12]}, "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 4]}}]},
  {"name": "WP1", "tag": "Wapoints", "transform": {"position": [-10, 0, -10]}},
  {"name": "WP2", "tag": "Wapoints", "transform": {"position": [10, 0, -10]}},
  {"name": "SpawnA", "transform": {"position": [-12, 0, 12]}},
  {"name": "SpawnB", "transform": {"position": [0, 0, -2]}},
  {"name": "PLAYER", "tag": "Player", "layer": "Player", "transform": {"position": [0, 1.02, 10]},
   "components": [{"type": "CharacterController", "fields": {"height": 2, "radius": 0.4}},
                  {"type": "PlayerController", "fields": {"cameraMain": "PLAYER/Cam"}}],
   "children": [{"name": "Cam", "transform": {"position": [0, 0.9, 0]}}]},
  {"name": "Boss", "tag": "Boss", "layer": "Enemy", "transform": {"position": [0, 0, 0]},
   "components": [
     {"type": "NavMeshAgent", "fields": {"speed": 2, "updateRotation": false}},
     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1.2, 2, 1.2], "center": [0, 1, 0]}},
     {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
     {"type": "EnemyMoverment"},
     {"type": "Attack"}, {"type": "Idle"}, {"type": "Howl"}, {"type": "ChasePlayer"}, {"type": "ChaseSound"},
     {"type": "LookAround"}, {"type": "BossDying"},
     {"type": "Pantrol", "fields": {"waypoints": ["WP1", "WP2"]}},
     {"type": "EnemyBase", "fields": {"viewAngle": 90, "spawnPoints": ["SpawnA", "SpawnB"], "headBone": "Boss/Head"}}],
   "children": [{"name": "Head", "transform": {"position": [0, 1.9, 0]}}]})") +
           extra + "\n]}";
}

// boss and player belong to the scene of the last Load; a copy kept across another Load dangles.
struct BossLab : ::testing::Test {
    std::unique_ptr<Harness> h;
    EnemyBase* boss = nullptr;
    PlayerController* player = nullptr;
    void Load(int mode = 2, const std::string& extra = "") {
        // The old harness goes before the new one is made, so that two never exist at once;
        // otherwise the old one's teardown would run with the new one already up.
        h.reset();
        h = std::make_unique<Harness>();
        // Has to be stored before the scene loads, since the boss takes her tuning from it at
        // start-up.
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::Current_Game_Mode, mode);
        h->LoadSceneText("BossLab", LabText(extra));
        h->Step(2);
        boss = EnemyBase::Instance();
        player = PlayerController::Instance();
        ASSERT_TRUE(boss && player);
        boss->targetMask = engine::LayerMask::GetMask({"Player"});
    }
    void Place(const Vector3& at) {
        player->TelePort(at);
        // Some checks follow without a frame, so the colliders are moved to the new place at once.
        engine::Physics::SyncTransforms();
    }
    void Face(const Vector3& dir) { boss->transform()->SetRotation(engine::Quaternion::LookRotation(dir)); }
    // Runs one decision without a frame, so no movement or timer adds to what the case has set up.
    TypeBehavior Decided() {
        boss->Decide();
        return boss->currentState;
    }
};

TEST_F(BossLab, EachStateIsEnteredWhenItsCheckIsTheFirstToHold) {
    Load();
    boss->attackRange = 2;
    boss->detectRange = 6;
    boss->viewRadius = 10;
    Face({0, 0, 1});
    int detections = 0;
    auto sub = EnemyBase::OnDetectPlayer.Subscribe([&](const Vector3&) { ++detections; });
    struct Case {
        const char* name;
        // The lambdas capture the fixture, not its pointers: boss and player are read when setUp
        // runs, after the loop's Load has replaced both.
        std::function<void()> setUp;
        TypeBehavior expected;
        // Among these cases only the chase raises OnDetectPlayer; an attack does not, although she
        // sees the player.
        bool detects;
    };
    // The distances are read against the 2, 6 and 10 set for each case: 1.5 is within attack
    // range, 5 is within detection only, and -9 is behind her and beyond 6. On the island the
    // range of 30 covers the distance of about 17, so the missing path decides. The noise cases
    // keep the player 12 m away, beyond all three ranges, so that only the noise counts.
    const Case cases[] = {
        {"no hit points", [&] { boss->enemyHp = 0; }, TypeBehavior::Die, false},
        {"below zero", [&] { boss->enemyHp = -20; }, TypeBehavior::Die, false},
        {"the player is dead", [&] { player->playerDied = true; }, TypeBehavior::Howl, false},
        {"within reach and seen", [&] { Place({0, 1.02f, 1.5f}); }, TypeBehavior::Attack, false},
        {"in detection range", [&] { Place({0, 1.02f, 5}); }, TypeBehavior::ChasePlayer, true},
        {"behind her, out of range", [&] { Place({0, 1.02f, -9}); }, TypeBehavior::Pantrol, false},
        {"in range but out of reach", [&] { Place({12, 5.02f, 12}); boss->detectRange = 30; }, TypeBehavior::Pantrol, false},
        {"a noise she can reach", [&] { Place({0, 1.02f, -12}); Assets::Scripts::MakeSound::OnMakeSound.Invoke({8, 0, 8}); },
         TypeBehavior::ChaseSound, false},
        {"a noise out of reach", [&] { Place({0, 1.02f, -12}); Assets::Scripts::MakeSound::OnMakeSound.Invoke({12, 4, 12}); },
         TypeBehavior::Pantrol, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, because the cases leave hit points, the death flag or ranges
        // changed.
        Load();
        // Set again after Load, which has tuned her from the data; fixed ranges keep the cases'
        // distances meaningful.
        boss->attackRange = 2;
        boss->detectRange = 6;
        boss->viewRadius = 10;
        Face({0, 0, 1});
        sub = EnemyBase::OnDetectPlayer.Subscribe([&](const Vector3&) { ++detections; });
        // Throws away what the previous subscription may have counted while the scene loaded.
        detections = 0;
        c.setUp();
        EXPECT_EQ(Decided(), c.expected);
        EXPECT_EQ(detections > 0, c.detects);
    }
}

TEST_F(BossLab, AHidingPlayerMakesHerLookAroundThenPatrol) {
    Load();
    Face({0, 0, 1});
    Place({0, 1.02f, 4});
    h->Step(2);
    ASSERT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
    player->isHiding = true;
    h->Step(1);
    EXPECT_EQ(boss->currentState, TypeBehavior::LookAround);
    h->RunFor(4.5f);
    // 4.5 s after hiding she still looks around and at 5.5 s she patrols, so the search has to end
    // between the two.
    EXPECT_EQ(boss->currentState, TypeBehavior::LookAround);
    h->RunFor(1.0f);
    EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol);
}

TEST_F(BossLab, TheViewConeHasItsEdgesAtHalfTheAngleAndTheRadius) {
    Load();
    boss->viewAngle = 90;
    boss->viewRadius = 8;
    // Wider than the view radius, so that the radius is what cuts off 8.6.
    boss->detectRange = 20;
    Face({0, 0, 1});
    struct Case {
        float degrees, distance;
        bool seen;
    };
    // The cone is measured between (forward + up) and (direction + up), so on flat ground a
    // 90-degree view reaches about 65 degrees either side: 60 is in, 70 is out.
    for (Case c : {Case{0, 5, true}, Case{30, 5, true}, Case{60, 5, true}, Case{70, 5, false}, Case{0, 7.5f, true},
                   Case{0, 8.6f, false},
                   Case{180, 3, false}}) {
        float r = c.degrees * 3.14159265f / 180;
        // She faces +z, so 0 degrees is straight ahead and 180 right behind her. For 60 degrees
        // the cosine between the raised directions is (0.5 + 1) / 2 = 0.75, an angle of 41, inside
        // half of 90; for 70 it is 0.67 and 48, outside.
        Place({std::sin(r) * c.distance, 1.02f, std::cos(r) * c.distance});
        EXPECT_EQ(boss->CheckSight(), c.seen) << c.degrees << " deg at " << c.distance;
    }
}

// A door stand-in: a use opens it, as the doors do.
struct TestDoor : engine::Component, Assets::Scripts::IUse {
    bool isDoorOpen = false;
    int uses = 0;
    engine::GameObject* Use(engine::GameObject*, engine::Transform*, engine::Transform*) override {
        ++uses;
        isDoorOpen = true;
        return nullptr;
    }
    // The boss does not know this type: she calls it through IUse and can learn that it is open
    // only from the described field.
    void Describe(engine::Fields& f) override { f.Field("isDoorOpen", isDoorOpen); }
};

TEST_F(BossLab, AClosedDoorOpensAfterSheHasBumpedIntoItLongEnough) {
    Load();
    auto* doorGo = engine::GameObject::Create("Door");
    doorGo->tag = "Door";
    auto* col = doorGo->AddComponent<engine::BoxCollider>();
    auto* door = doorGo->AddComponent<TestDoor>();
    boss->timeToOpenDoor = 3;
    boss->currentState = TypeBehavior::Pantrol;
    // Reports one contact by hand before each 0.02 s frame. The 1e-6 keeps rounding in the clock
    // from adding a frame.
    auto bump = [&](float seconds) {
        for (double end = engine::Time::timeAsDouble + seconds; engine::Time::timeAsDouble < end - 1e-6;) {
            boss->OnTriggerStay(col);
            h->Step(1, 0.02f);
        }
    };
    bump(2.9f);
    EXPECT_EQ(door->uses, 0);
    bump(0.2f);
    EXPECT_EQ(door->uses, 1) << "opened at the first contact after 3 s";
    EXPECT_FALSE(boss->isRunCountDownOpenDoor);

    // Away from doors the countdown does not run on: a second door met 10 s later takes its full time.
    door->isDoorOpen = false;
    // Ten seconds without contact are more than the 3 s needed. If the countdown ran on, the next
    // 0.5 s of bumping would open the door; instead it takes 0.5 + 2.6 = 3.1 s of new contact.
    h->RunFor(10);
    bump(0.5f);
    EXPECT_EQ(door->uses, 1);
    bump(2.6f);
    EXPECT_EQ(door->uses, 2);
    // An open door is passed by; a closet makes her look around.
    bump(5);
    EXPECT_EQ(door->uses, 2);
    doorGo->tag = "Closet";
    boss->OnTriggerStay(col);
    EXPECT_EQ(boss->currentState, TypeBehavior::LookAround);
}

TEST_F(BossLab, TheModeScalesHerTuningAndUpToNormalThePlayerIsFaster) {
    auto base = engine::Resources::Load<Assets::Scripts::EnemyData>("EnemyData");
    auto modes = engine::Resources::Load<Assets::Scripts::BossLevelConfig>("BossLevelConfig");
    ASSERT_TRUE(base && modes);
    // 7 and -1 lie outside the modes 0 to 4; the lookup still has to return factors for them.
    for (int mode : {0, 1, 2, 3, 4, 7, -1}) {
        SCOPED_TRACE(mode);
        Load(mode);
        const auto& m = modes->GetLevelBossInfo(mode);
        const auto* b = base->First();
        EXPECT_FLOAT_EQ(boss->runSpeed, b->chasingSpeed * m.chasingSpeed);
        EXPECT_FLOAT_EQ(boss->partrolSpeed, b->walkSpeed * m.walkSpeed);
        EXPECT_FLOAT_EQ(boss->viewRadius, b->vision * m.vision);
        EXPECT_FLOAT_EQ(boss->detectRange, b->detectionRange * m.detectionRange);
        EXPECT_FLOAT_EQ(boss->attackRange, b->range * m.range);
        EXPECT_FLOAT_EQ(boss->timeToOpenDoor, b->timeToOpenDoor * m.timeToOpenDoor);
        if (mode >= 0 && mode <= 2) {
            EXPECT_LT(boss->runSpeed, player->runSpeed) << "the player outruns her";
        }
    }
    // For a mode of 7 the easy factors apply.
    EXPECT_FLOAT_EQ(modes->GetLevelBossInfo(7).chasingSpeed, modes->EasyMode.chasingSpeed);
}

TEST_F(BossLab, PauseFreezesTheDecisionTheDoorCountdownAndTheMusic) {
    Load();
    boss->currentState = TypeBehavior::Pantrol;
    // A countdown of 1 would run out within the 1 s of pause, and a player 4 m in front would be
    // chased, so standing still is the pause's doing.
    boss->isRunCountDownOpenDoor = true;
    boss->timeCountDownToOpen = 1;
    Face({0, 0, 1});
    Place({0, 1.02f, 4});
    boss->PauseEnemy();
    h->RunFor(1.0f);
    EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol) << "the decision stands still";
    EXPECT_FLOAT_EQ(boss->timeCountDownToOpen, 1);
    EXPECT_FALSE(boss->isChasePlayer) << "no switch to the chase music";
    boss->ContinuesEnemy();
    h->Step(2);
    EXPECT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
    EXPECT_TRUE(boss->isChasePlayer);
}

TEST_F(BossLab, GunHitsCountDownToAStunAndTheHealBringsHerBack) {
    Load();
    auto gun = std::make_shared<Assets::Scripts::GunConfig>();
    // Damage and stun seconds for each bullet, fixed here so that the sums hold: 100 - 3 * 30 =
    // 10, and the fourth hit leaves -20, as hit points are not held at zero.
    gun->data = {{Assets::Scripts::BulletTypeEnum::Normal, 30, 2.0f}, {Assets::Scripts::BulletTypeEnum::Special, 50, 1.0f}};
    boss->gunConfig = gun;
    for (int hp : {70, 40, 10}) {
        boss->TakeDame(Assets::Scripts::BulletTypeEnum::Normal, {});
        EXPECT_EQ(boss->enemyHp, hp);
    }
    boss->TakeDame(Assets::Scripts::BulletTypeEnum::Normal, {});
    EXPECT_EQ(boss->enemyHp, -20);
    EXPECT_FLOAT_EQ(boss->speedBossStun, 2);
    boss->TakeDame(Assets::Scripts::BulletTypeEnum::Normal, {});
    EXPECT_EQ(boss->enemyHp, -20) << "a downed boss takes no more damage";
    h->Step(1);
    EXPECT_EQ(boss->currentState, TypeBehavior::Die);
    EXPECT_FALSE(boss->GetComponent<engine::BoxCollider>()->enabled()) << "the attack ray cannot hit her";
    // Just past the 2 s stun of the Normal bullet; healing restores the full 100 and turns her
    // collider on again.
    h->RunFor(2.1f);
    EXPECT_EQ(boss->enemyHp, 100);
    EXPECT_NE(boss->currentState, TypeBehavior::Die);
    EXPECT_TRUE(boss->GetComponent<engine::BoxCollider>()->enabled());

    boss->SprayTakeDame();
    // The spray downs her from full health in one go, and its 30 s are bracketed by the checks at
    // 29.5 and 30.1.
    EXPECT_EQ(boss->enemyHp, -1);
    h->RunFor(29.5f);
    EXPECT_EQ(boss->enemyHp, -1);
    h->RunFor(0.6f);
    EXPECT_EQ(boss->enemyHp, 100) << "a spray always lasts 30 s";
}

TEST_F(BossLab, TheAttackTurnsThePlayersCameraToHerHead) {
    Load();
    boss->attackRange = 2.5f;
    Face({0, 0, 1});
    Place({0, 1.02f, 1.5f});
    h->Step(1);
    EXPECT_EQ(boss->currentState, TypeBehavior::Attack);
    EXPECT_TRUE(player->isTurningTowardAttacker);
    EXPECT_LT(Vector3::Distance(player->lookAtPosition, boss->Headbone()->position()), 1e-4f);
    EXPECT_GT(player->lookAtPosition.y, 1.5f) << "her head, not her feet";
}

TEST_F(BossLab, ARevivalMovesHerToTheFarthestSpawnPoint) {
    Load();
    boss->ResetPosition();
    // SpawnA is the farther point from her own start, about 17 m against 2, and also from the
    // player, about 12.2 against 12.
    EXPECT_LT(Vector3::Distance(boss->transform()->position(), {-12, 0, 12}), 0.5f);
}

struct BossSave : wmtest::SaveFixture {};

TEST_F(BossSave, TheRecordKeepsTheModeAndAContinueTunesHerByIt) {
    auto* handle = StartDriver();
    engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::Current_Game_Mode, 4);
    std::string text = LabText();
    // Enter is given only the objects, so the text is cut between its first [ and last ]. In [ab]
    // those are at 0 and 3, which gives substr(1, 2), that is ab.
    Enter("GamePlay", text.substr(text.find('[') + 1, text.rfind(']') - text.find('[') - 1));
    h->Step(2);
    float extreme = EnemyBase::Instance()->runSpeed;
    handle->SaveGame();
    // Matches the written layout to the space: GameMode has to be the first entry of Enemy.
    EXPECT_NE(ReadSave().find("\"Enemy\": {\n      \"GameMode\": 4"), std::string::npos) << ReadSave();

    Restart();
    handle = StartDriver();
    // A different mode is stored on purpose; with 4 here too the test could not tell which one
    // tuned her.
    engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::Current_Game_Mode, 0);
    SetContinue(true);
    Enter("GamePlay", text.substr(text.find('[') + 1, text.rfind(']') - text.find('[') - 1));
    EXPECT_FLOAT_EQ(EnemyBase::Instance()->runSpeed, extreme) << "tuned by the saved mode, not the stored one";
}

}  // namespace

WM_REGISTER_COMPONENT(TestDoor, "TestDoor");

#include "game/enemies/BossFootsteps.h"
#include "game/ui/SoundCueIndicator.h"
#include "engine/ui/Text.h"

namespace {

TEST(SoundCues, SayWhatWasHeardAndFromWhichSideOnlyWhenSwitchedOn) {
    using Assets::Scripts::SoundCueIndicator;
    // The point {3, 0, 3.5} lies about 41 degrees off the facing, still nearer to ahead than to
    // right, so it counts as ahead.
    const std::pair<engine::Vector3, const char*> sides[] = {
        {{0, 0, 5}, "ahead"}, {{0, 0, -5}, "behind"}, {{5, 0, 0}, "right"}, {{-5, 0, 0}, "left"}, {{3, 0, 3.5f}, "ahead"}};
    for (auto [at, side] : sides) EXPECT_EQ(SoundCueIndicator::SideOf({0, 0, 0}, {0, 0, 1}, at), side) << at.x << "," << at.z;

    wmtest::Harness h;
    h.LoadSceneText("Cues", R"({"objects": [
      {"name": "PLAYER", "tag": "Player", "components": [{"type": "CharacterController"}, {"type": "PlayerController"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Cue", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "SoundCueIndicator", "fields": {"caption": "HUD/Cue#Text"}}]}]}
    ]})");
    h.Step(1);
    auto* text = wmtest::Harness::Find("HUD/Cue")->GetComponent<engine::Text>();
    Assets::Scripts::BossNoise::OnCue.Invoke({-4, 0, 0}, Assets::Scripts::NoiseCue::Laugh);
    EXPECT_TRUE(text->text.empty()) << "off by default";
    // Switched on with the scene already running, so the setting has to take effect without a
    // reload.
    engine::PlayerPrefs::SetInt(SoundCueIndicator::kSettingKey, 1);
    Assets::Scripts::BossNoise::OnCue.Invoke({-4, 0, 0}, Assets::Scripts::NoiseCue::Laugh);
    EXPECT_EQ(text->text, "Laughter · to your left");
    Assets::Scripts::BossNoise::OnCue.Invoke({0, 0, 80}, Assets::Scripts::NoiseCue::Door);
    // A cue from too far off leaves the caption alone; it neither replaces nor clears it.
    EXPECT_EQ(text->text, "Laughter · to your left") << "too far away to matter";
    // No time has passed since the laugh, so its caption must be gone within 1.6 s.
    h.RunFor(1.6f);
    EXPECT_TRUE(text->text.empty()) << "it fades";
}

}  // namespace

#include "engine/input/Input.h"

namespace {

// A scripted chase in the enemy lab: the player runs along the north room, the boss
// starts 2 m behind. Up to Normal the gap grows (from Hard on she is the faster; the
// mode test checks her speeds).
TEST(EnemyLabChase, UpToNormalThePlayerOutrunsHer) {
    struct Case {
        int mode;
        bool playerGetsAway;
    };
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.mode);
        wmtest::Harness h;
        engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::Current_Game_Mode, c.mode);
        h.LoadScene("EnemyLab");
        h.Step(2);
        auto* boss = EnemyBase::Instance();
        auto* player = PlayerController::Instance();
        ASSERT_TRUE(boss && player);
        for (auto* z : {wmtest::Harness::Find("Zombie1"), wmtest::Harness::Find("Zombie2")}) z->SetActive(false);
        player->TelePort({-6, 1.02f, 4.5f});
        // The agent is warped, not the transform, so that it carries on along the mesh from the
        // new place.
        boss->GetComponent<engine::NavMeshAgent>()->Warp({-8.2f, 0, 4.5f});
        boss->transform()->SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
        h.Step(10);
        ASSERT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
        auto gap = [&] {
            Vector3 a = boss->transform()->position(), b = player->transform()->position();
            // Heights are dropped, since the player's origin is 1.02 up and hers is on the floor.
            a.y = b.y = 0;
            return Vector3::Distance(a, b);
        };
        float before = gap();
        engine::Input::SetJoystick({1, 0});  // the player faces north: the stick's right runs east
        // 90 frames of 1/90 s: the gap is compared over one second of running.
        for (int i = 0; i < 90; ++i) h.Step(1, 1.0f / 90);
        float after = gap();
        // The stick is static and would still be pushed in the next case if left.
        engine::Input::SetJoystick({0, 0});
        EXPECT_EQ(after > before, c.playerGetsAway) << before << " -> " << after;
    }
}

}  // namespace

namespace {

TEST(EnemyLabChase, SheReachesAPlayerUpstairsByTheStairsAndStaysOnTheMesh) {
    wmtest::Harness h;
    engine::PlayerPrefs::SetInt(Assets::Scripts::PlayerPrefsKey::Current_Game_Mode, 2);
    h.LoadScene("EnemyLab");
    h.Step(2);
    auto* boss = EnemyBase::Instance();
    for (auto* z : {wmtest::Harness::Find("Zombie1"), wmtest::Harness::Find("Zombie2")}) z->SetActive(false);
    PlayerController::Instance()->TelePort({-8, 4.02f, -5});  // on the loft, 3 m up
    boss->GetComponent<engine::NavMeshAgent>()->Warp({6, 0, -5});
    boss->detectRange = 40;  // she knows where the player is; the way up is the question
    float lowest = 1e9f, closest = 1e9f;
    for (int i = 0; i < 15 * 50; ++i) {
        h.Step(1, 0.02f);
        Vector3 b = boss->transform()->position();
        Vector3 on;
        // Checked on every frame, so a jump through the air between floor and loft fails even if
        // she arrives.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(b, on, 0.3f)) << "off the mesh at frame " << i;
        lowest = std::min(lowest, b.y);
        closest = std::min(closest, Vector3::Distance(b, PlayerController::Instance()->transform()->position()));
    }
    EXPECT_GT(lowest, -0.1f);
    // From the floor the player's origin is 4.02 up, so coming within 2.5 is possible only from
    // higher up.
    EXPECT_LT(closest, 2.5f) << "she came up the stairs";
    EXPECT_GT(boss->transform()->position().y, 2.5f);
}

}  // namespace
