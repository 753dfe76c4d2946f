#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/core/BulletTypeEnum.h"
#include "game/core/SingletonSingle.h"
#include "game/enemies/IBehavior.h"
#include "game/saveload/ISaveable.h"

namespace engine {
class AudioSource;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class BossLevelConfig;
class ChasePlayer;
class ChaseSound;
class EnemyData;
class EnemyMoverment;
class GunConfig;
class LookAround;

// The boss of the house: each frame it picks its state by a fixed order of checks and
// lets that state's behaviour act; it sees, hears, opens doors it keeps bumping into,
// laughs, switches the music, pauses with the game and takes its tuning from the mode.
class EnemyBase : public SingletonSingle<EnemyBase>, public ISaveable {
public:
    std::map<TypeBehavior, IBehavior*> dictBehavior;
    TypeBehavior currentState = TypeBehavior::Idle;
    std::shared_ptr<EnemyData> enemyData;
    std::shared_ptr<BossLevelConfig> bossLevelConfig;
    std::vector<engine::Ref<engine::GameObject>> spawnPoints;
    float runSpeed = 2;
    float partrolSpeed = 1;
    float attackRange = 2;
    float detectRange = 6;
    float timeToOpenDoor = 3;
    float viewRadius = 10;
    float viewAngle = 90;
    float minNextLaughTime = 12, maxNextLaughTime = 30;
    float startLaughTime = 0, nextLaughTime = 0;
    bool isPauseGame = false;
    bool isRunCountDownOpenDoor = false;
    float timeCountDownToOpen = 0;
    int enemyHp = 100;
    int targetMask = 0;
    engine::Ref<engine::NavMeshAgent> navComponent;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    engine::Ref<engine::AudioSource> bossAudioSource;
    engine::Ref<EnemyMoverment> enemyMoverment;
    engine::Ref<LookAround> lookAroundBehavior;
    engine::Ref<ChaseSound> chaseSoundBehavior;
    engine::Ref<ChasePlayer> chasePlayerBehavior;
    bool isChasePlayer = false, isPatrol = false, isDie = false;
    engine::Ref<engine::Transform> headBone;

    // Combat.
    std::shared_ptr<GunConfig> gunConfig;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> audioBossGetHit;
    float timeStunSpray = 30;
    float speedBossStun = 1;
    engine::Ref<engine::ParticleSystem> hitDamageParticle;

    // How long without touching a closed door before the door countdown starts over.
    float doorContactGrace = 0.5f;

    static inline engine::Event<const engine::Vector3&> OnDetectPlayer;
    static inline engine::Event<int> OnDealDamage;

    engine::Transform* Headbone() const { return headBone.Get(); }
    float SpeedBossStun() const { return speedBossStun; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void Describe(engine::Fields& f) override;

    void Decide();
    bool CheckNavMesh();
    bool CalculatePath(const engine::Vector3& position);
    bool CheckCanReachPlayer();
    bool CheckCanReachSound();
    bool CheckInAttackRange();
    bool CheckPlayerInDetectRange();
    bool CheckCanSeePlayer();
    bool CheckSight();
    void PauseEnemy();
    void ContinuesEnemy();
    void ResetPosition();
    void DisableEnemy();
    void LoadBossDataByLevel(int mode);
    // Opens the door through its use, as a person would.
    void OpenDoor(engine::GameObject* door);

    void TakeDame(BulletTypeEnum bulletType, const engine::Vector3& hitPosition);
    void SprayTakeDame();
    void HealToMaxHP() { enemyHp = 100; }
    void DealDamage();
    void TrackEventBossAndBulletGun();

    std::string GetKey() override { return "Enemy"; }
    SaveRecord OnSave() override;
    void OnLoad() override;

    IBehavior* Behavior(TypeBehavior t) const;

private:
    void UpdateSounds();
    void SwitchToNormalMusicIfChasing();
    void ApplyBase();
    double lastDoorContact_ = -1;
};

}  // namespace Assets::Scripts
