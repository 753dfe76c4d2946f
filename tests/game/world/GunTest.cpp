// Guns and loose bullets in the shell lab and the stand-in house, through the player's
// own take, attack and save.
#include <gtest/gtest.h>

#include "../saveload/SaveFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Lookup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameConstant.h"
#include "game/core/GameOptionsManager.h"
#include "game/player/PlayerController.h"
#include "game/world/Bullet.h"
#include "game/world/Gun.h"

namespace {

using Assets::Scripts::BulletTypeEnum;
using Assets::Scripts::GameConstant;
using Assets::Scripts::Gun;
using Assets::Scripts::PlayerController;
using Keys = Assets::Scripts::PlayerPrefsKey;
using engine::PlayerPrefs;
using wmtest::Harness;

// The boss's damage side, reached by its registered name until the boss exists.
struct BossDamage : engine::Component {
    std::vector<int> hits;
    engine::Vector3 lastPoint;
    void Describe(engine::Fields& f) override {
        f.Operation("TakeDame", [this](int type, engine::Vector3 at) {
            hits.push_back(type);
            lastPoint = at;
        });
    }
};

class Guns : public wmtest::SaveFixture {
protected:
    PlayerController* p = nullptr;
    void SetUp() override {
        SaveFixture::SetUp();
        Assets::Scripts::GameOptionsManager::ResetForNewGame();
        Open("ShellLab");
    }
    void Open(const std::string& scene) {
        h->LoadScene(scene);
        h->Step(2);
        p = PlayerController::Instance();
        ASSERT_TRUE(p);
    }
    static Gun* GunNamed(const std::string& name) {
        for (Gun* g : engine::FindObjectsOfType<Gun>(true))
            if (g->gameObject()->name == name) return g;
        return nullptr;
    }
    // Takes what is at path with the use button, as if looked at.
    void Take(engine::GameObject* target) {
        p->interactingObject.Reset(target);
        p->PickUpItem();
    }
    static std::string Clip(Gun* g) {
        engine::AudioSource* s = g->audioSource.Get();
        return s && s->clip ? s->clip->name : "";
    }
    int Normal() const { return p->GetBulletCount(BulletTypeEnum::Normal); }
};

TEST_F(Guns, AGunFiresAtMostOnceEveryTwoSecondsAndEachShotCostsOneBullet) {
    Gun* pistol = GunNamed("Pistol");
    ASSERT_TRUE(pistol);
    Take(pistol->gameObject());
    ASSERT_EQ(p->ItemCaring(), pistol->gameObject());
    EXPECT_EQ(Normal(), 3) << "its starting bullets";
    const int pressesBefore = GameConstant::Bullet_mini_gun_fire;

    p->Attack();
    EXPECT_EQ(Normal(), 2);
    EXPECT_TRUE(pistol->isReloading);
    EXPECT_EQ(Clip(pistol), "gun_shot");
    EXPECT_TRUE(pistol->anim->GetCurrentAnimatorStateInfo().IsName("Fire"));
    // The shot reads as one: a flash of light and sparks at the muzzle.
    EXPECT_TRUE(pistol->muzzleLight->enabled());
    EXPECT_GT(pistol->fireParticle->particleCount(), 0);
    h->RunFor(0.2f);
    EXPECT_FALSE(pistol->muzzleLight->enabled()) << "the flash is an instant";

    h->RunFor(0.3f);
    p->Attack();  // half a second after the shot: refused silently
    EXPECT_EQ(Normal(), 2);
    EXPECT_EQ(Clip(pistol), "gun_shot");
    h->RunFor(0.6f);
    EXPECT_EQ(Clip(pistol), "gun_reload");
    EXPECT_TRUE(pistol->isReloading);
    p->Attack();  // still reloading
    EXPECT_EQ(Normal(), 2);
    h->RunFor(1.0f);
    EXPECT_FALSE(pistol->isReloading);
    p->Attack();
    EXPECT_EQ(Normal(), 1);
    EXPECT_EQ(GameConstant::Bullet_mini_gun_fire - pressesBefore, 4) << "every press counts, fired or not";
}

TEST_F(Guns, AnEmptyGunClicksAndCostsNothing) {
    Gun* pistol = GunNamed("Pistol");
    Take(pistol->gameObject());
    p->UpdateBulletCount(BulletTypeEnum::Normal, -Normal());
    EXPECT_FALSE(pistol->Attack());
    EXPECT_EQ(Clip(pistol), "gun_empty");
    EXPECT_FALSE(pistol->isReloading);
    p->Attack();
    EXPECT_EQ(Normal(), 0);
    EXPECT_EQ(pistol->fireParticle->particleCount(), 0);
}

TEST_F(Guns, StartingBulletsComeWithTheFirstTakeOnly) {
    Gun* pistol = GunNamed("Pistol");
    Take(pistol->gameObject());
    p->DropItem();
    ASSERT_EQ(p->ItemCaring(), nullptr);
    Take(pistol->gameObject());
    EXPECT_EQ(Normal(), 3);
    EXPECT_EQ(pistol->bulletDefautCount, 0);
}

TEST_F(Guns, TheFlarePistolReadsItsStartingBulletsFromTheSettingsOnce) {
    Gun* flare = GunNamed("FlarePistol");
    ASSERT_FALSE(PlayerPrefs::HasKey(Keys::BulletSpecialDefaultCount));
    Take(flare->gameObject());
    EXPECT_EQ(p->GetBulletCount(BulletTypeEnum::Special), 0) << "the key absent: no bullets";
    EXPECT_TRUE(flare->isInitBullet);
    PlayerPrefs::SetInt(Keys::BulletSpecialDefaultCount, 5);
    p->DropItem();
    Take(flare->gameObject());
    EXPECT_EQ(p->GetBulletCount(BulletTypeEnum::Special), 0) << "read once";
}

TEST_F(Guns, ALooseBulletAddsOneOfItsKindAndIsGone) {
    const std::pair<const char*, BulletTypeEnum> cases[] = {{"BulletNormal1", BulletTypeEnum::Normal},
                                                            {"BulletSpecial1", BulletTypeEnum::Special}};
    for (auto [name, type] : cases) {
        engine::GameObject* b = Harness::Find(name);
        ASSERT_TRUE(b) << name;
        const int before = p->GetBulletCount(type);
        Take(b);
        EXPECT_EQ(p->GetBulletCount(type), before + 1) << name;
        EXPECT_FALSE(b->activeSelf()) << name;
        EXPECT_TRUE(b->GetComponent<Assets::Scripts::Bullet>()->isCollect);
        EXPECT_EQ(p->ItemCaring(), nullptr) << "a bullet is never carried";
    }
}

TEST_F(Guns, AShotAtTheBossReachesItsDamageWithTheBulletType) {
    engine::TypeNameHolder<BossDamage>::Name() = "EnemyBase";
    auto* boss = engine::GameObject::Create("Boss");
    boss->tag = "Boss";
    boss->AddComponent<engine::BoxCollider>()->size = {1, 2, 0.5f};
    auto* damage = boss->AddComponent<BossDamage>();
    engine::Transform* cam = p->cameraMain.Get();
    boss->transform()->SetPosition(cam->position() + cam->forward() * 6);
    h->Step(2);
    Gun* pistol = GunNamed("Pistol");
    Take(pistol->gameObject());
    p->Attack();
    ASSERT_EQ(damage->hits, std::vector<int>{1});
    EXPECT_NEAR((damage->lastPoint - boss->transform()->position()).magnitude(), 0.25f, 0.05f) << "on its near face";
    // The puff where the shot landed.
    EXPECT_LT((pistol->impactParticle->transform()->position() - damage->lastPoint).magnitude(), 0.1f);
    EXPECT_GT(pistol->impactParticle->particleCount(), 0);
    // An empty gun does the boss no harm even when aimed at it.
    h->RunFor(2.1f);
    p->UpdateBulletCount(BulletTypeEnum::Normal, -Normal());
    p->Attack();
    EXPECT_EQ(damage->hits.size(), 1u);
}

TEST_F(Guns, ACollectedBulletAndASpentStartStayThatWayAfterAContinue) {
    Restart();
    StartDriver();
    PlayerPrefs::SetInt(Keys::HasSpecialGun, 1);
    PlayerPrefs::SetInt(Keys::BulletSpecialDefaultCount, 2);
    SetContinue(false);
    Open("GamePlay");
    ASSERT_EQ(p->GetBulletCount(BulletTypeEnum::Special), 2) << "the flare pistol handed over with its bullets";
    Take(Harness::Find("Objects/bullet_normal_kitchen"));
    ASSERT_EQ(Normal(), 1);
    Assets::Scripts::SaveLoadGameHandle::Instance()->SaveGame();

    Restart();
    StartDriver();
    SetContinue(true);
    Open("GamePlay");
    EXPECT_FALSE(Harness::Find("Objects/bullet_normal_kitchen")->activeSelf());
    EXPECT_EQ(Normal(), 1);
    EXPECT_EQ(p->GetBulletCount(BulletTypeEnum::Special), 2) << "its starting bullets are not granted again";
    ASSERT_TRUE(p->ItemCaring());
    EXPECT_EQ(p->ItemCaring()->name, "gun_special");
    Gun* flare = GunNamed("gun_special");
    EXPECT_TRUE(flare->isInitBullet);
    EXPECT_EQ(flare->bulletDefautCount, 0);
}

}  // namespace

#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/world/ShootingTarget.h"

namespace {

TEST_F(Guns, ThePracticeTargetTakesTheConfiguredDamageFallsAndStandsUpAgain) {
    auto* target = Harness::Find("ShootingTarget")->GetComponent<Assets::Scripts::ShootingTarget>();
    ASSERT_TRUE(target);
    Take(GunNamed("Pistol")->gameObject());
    p->UpdateBulletCount(BulletTypeEnum::Normal, 2);
    const int expected[] = {66, 32, 0};  // a pistol round does 34
    for (int hp : expected) {
        p->Attack();
        EXPECT_EQ(target->hitPoints, hp);
        EXPECT_EQ(Assets::Scripts::UIManager::Instance()->helperTxt->text, "Target: " + std::to_string(hp) + "/100");
        h->RunFor(2.05f);
    }
    EXPECT_TRUE(target->isDown);
    EXPECT_EQ(Normal(), 2);
    p->Attack();  // a shot at a fallen target
    EXPECT_EQ(target->hitPoints, 0);
    h->RunFor(20.0f);  // the heal time of a pistol round
    EXPECT_FALSE(target->isDown);
    EXPECT_EQ(target->hitPoints, 100);
}

}  // namespace

#include "game/enemies/EnemyBase.h"
#include "game/ui/ItemName.h"

namespace {

// The real boss of the enemy lab: a pistol round takes the configured damage off her,
// and a life point spent puts her back to a spawn point and lets her go on.
TEST(GunsAgainstTheBoss, AHitTakesTheConfiguredDamageAndALifePointSendsHerBack) {
    Harness h;
    Assets::Scripts::GameOptionsManager::ResetForNewGame();
    PlayerPrefs::SetInt(Keys::LifePoint, 1);
    h.LoadScene("EnemyLab");
    h.Step(3);
    auto* boss = Assets::Scripts::EnemyBase::Instance();
    auto* p = PlayerController::Instance();
    ASSERT_TRUE(boss && p);
    auto* options = engine::GameObject::Create("Options")->AddComponent<Assets::Scripts::GameOptionsManager>();

    engine::GameObject* go = engine::GameObject::Create("TestPistol");
    go->tag = "Weapon";
    engine::GameObject::Create("Model")->transform()->SetParent(go->transform(), false);
    go->AddComponent<Assets::Scripts::ItemName>()->itemNameKey = "Gun";
    auto* gun = go->AddComponent<Gun>();
    gun->bulletType = BulletTypeEnum::Normal;
    gun->bulletDefautCount = 2;
    p->interactingObject.Reset(go);
    p->PickUpItem();
    ASSERT_EQ(p->ItemCaring(), go);

    // The lab's boss carries only her trigger volume, which the attack ray ignores:
    // give her a body to hit, as a play scene's boss needs.
    engine::GameObject* body = engine::GameObject::Create("Body");
    body->tag = "Boss";
    body->transform()->SetParent(boss->transform(), false);
    body->AddComponent<engine::BoxCollider>()->size = {0.6f, 1.9f, 0.5f};
    body->transform()->SetLocalPosition({0, 0.95f, 0});
    // Aim straight at her, in the player's room, and fire before the next frame turns the view back.
    boss->PauseEnemy();
    boss->transform()->SetPosition(p->transform()->position() + engine::Vector3{0.5f, -1.02f, 4});
    engine::Transform* cam = p->cameraMain.Get();
    const engine::Vector3 at = boss->transform()->position() + engine::Vector3{0, 1.2f, 0};
    cam->SetRotation(engine::Quaternion::LookRotation(at - cam->position()));
    engine::Physics::SyncTransforms();
    p->Attack();
    EXPECT_TRUE(p->isRaycastToBoss);
    EXPECT_EQ(boss->enemyHp, 100 - 34);
    EXPECT_EQ(p->GetBulletCount(BulletTypeEnum::Normal), 1);

    // Caught and dead: a life point spent sends her back and lets her go on.
    p->playerDied = true;
    const engine::Vector3 before = boss->transform()->position();
    options->UseLifePoint();
    EXPECT_EQ(options->lifePoint, 0);
    EXPECT_FALSE(boss->isPauseGame);
    EXPECT_GT((boss->transform()->position() - before).magnitude(), 0.5f) << "moved to the farthest spawn point";
}

}  // namespace

#include "engine/physics/Rigidbody.h"
#include "game/world/AppleWeapon.h"

namespace {

// Nothing fires it in play; its own attack throws it along the player's view.
TEST(AppleWeaponThrow, AnAttackPushesItAlongThePlayersForward) {
    Harness h;
    h.LoadScene("ItemLab");
    h.Step(2);
    auto* apple = Harness::Find("Apple")->GetComponent<Assets::Scripts::AppleWeapon>();
    ASSERT_TRUE(apple);
    auto* body = apple->GetComponent<engine::Rigidbody>();
    body->isKinematic = false;  // as it is once dropped
    h.Step(1);
    EXPECT_TRUE(apple->Attack());
    h.Step(2);
    const engine::Vector3 forward = PlayerController::Instance()->transform()->forward();
    EXPECT_GT(engine::Vector3::Dot(body->velocity(), forward), 10.0f) << "an impulse of 10 on a 0.2 kg apple";
}

}  // namespace
