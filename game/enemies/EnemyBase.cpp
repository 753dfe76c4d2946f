/*
 * Runs the boss: each frame it picks a state from health, the player, sight and sound, then lets
 * the matching IBehavior component act. Awake collects those components and loads the tuning;
 * Start finds the three whose flags Decide reads. Sight and range checks raise OnDetectPlayer,
 * ChasePlayer stores the position, and that memory feeds the next decision. Bullets and spray
 * bring enemyHp to zero or below, which means stunned, and schedule HealToMaxHP by name. Doors are
 * timed between OnTriggerStay, which notes the contact, and Update, which counts the time.
 */
#include "game/enemies/EnemyBase.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/AssignAudio.h"
#include "game/audio/AudioBackGround.h"
#include "game/core/BossLevelConfig.h"
#include "game/core/EnemyData.h"
#include "game/core/GameConstant.h"
#include "game/core/GameManager.h"
#include "game/core/GunConfig.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/SceneLookup.h"
#include "game/enemies/BossBehaviours.h"
#include "game/enemies/BossFootsteps.h"
#include "game/enemies/EnemyMoverment.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"
#include "game/services/MyFireBaseTracking.h"
#include "game/ui/UIManager.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

using engine::Vector3;

namespace {
PlayerController* Player() { return PlayerController::Instance(); }

// Fills only the first {0}: "{0} shots" with "3" becomes "3 shots". A pattern without the mark
// comes back unchanged.
std::string Format1(const std::string& pattern, const std::string& arg) {
    std::string out = pattern;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, arg);
    return out;
}

void ShowHelp(const std::string& key, const std::string& arg) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowHelpText(Format1(LanguageManager::Instance().GetResourceByKey(key), arg));
}

// A door answers whether it stands open through its described state.
bool DoorIsOpen(engine::GameObject* door) {
    // The first component with a boolean isDoorOpen decides. If none has one, the door counts as
    // closed and the boss will try to open it.
    for (auto& c : door->Components()) {
        engine::Value v;
        if (engine::GetField(*c, "isDoorOpen", v) && v.IsBool()) return v.AsBool();
    }
    return false;
}
}  // namespace

void EnemyBase::Awake() {
    SingletonSingle<EnemyBase>::Awake();
    // Holds plain pointers to components of this same object and owns none of them.
    dictBehavior.clear();
    for (auto& c : gameObject()->Components())
        if (auto* b = dynamic_cast<IBehavior*>(c.get())) {
            // The first component found for a state stays in charge; a later one is reported and
            // never driven.
            if (dictBehavior.count(b->GetType()))
                engine::Debug::LogError("EnemyBase: two behaviours for state " + std::to_string(static_cast<int>(b->GetType())));
            else
                dictBehavior[b->GetType()] = b;
        }
    isRunCountDownOpenDoor = false;
    currentState = TypeBehavior::Idle;
    if (!navComponent) navComponent.Reset(GetComponent<engine::NavMeshAgent>());
    if (!enemyMoverment) enemyMoverment.Reset(GetComponent<EnemyMoverment>());
    LoadBossDataByLevel(engine::PlayerPrefs::GetInt(PlayerPrefsKey::Current_Game_Mode, 0));
    gunConfig = engine::Resources::Load<GunConfig>("GunConfig");
    // TakeDame and SprayTakeDame schedule the heal by this exact string, so the names must stay in
    // step or the boss would not be woken.
    RegisterInvokable("HealToMaxHP", [this] { HealToMaxHP(); });
    RegisterInvokable("DealDamage", [this] { DealDamage(); });
}

void EnemyBase::Start() {
    lookAroundBehavior.Reset(GetComponent<LookAround>());
    chaseSoundBehavior.Reset(GetComponent<ChaseSound>());
    chasePlayerBehavior.Reset(GetComponent<ChasePlayer>());
}

// The base numbers without a game mode's multipliers, for when the level asset cannot be loaded.
// With no base entry the fields keep the values they have.
void EnemyBase::ApplyBase() {
    const EnemyDataBase* base = enemyData ? enemyData->First() : nullptr;
    if (!base) return;
    runSpeed = base->chasingSpeed;
    partrolSpeed = base->walkSpeed;
    viewRadius = base->vision;
    detectRange = base->detectionRange;
    attackRange = base->range;
    timeToOpenDoor = base->timeToOpenDoor;
}

void EnemyBase::LoadBossDataByLevel(int mode) {
    if (!enemyData) enemyData = engine::Resources::Load<EnemyData>("EnemyData");
    bossLevelConfig = engine::Resources::Load<BossLevelConfig>("BossLevelConfig");
    const EnemyDataBase* base = enemyData ? enemyData->First() : nullptr;
    if (!bossLevelConfig) {
        engine::Debug::LogError("EnemyBase: the boss tuning asset 'BossLevelConfig' was not found; base values apply");
        ApplyBase();
        return;
    }
    // With multipliers but no base entry there is nothing to scale, so the current values stay.
    if (!base) return;
    const LevelBossInfo& m = bossLevelConfig->GetLevelBossInfo(mode);
    // Each value is the base times the mode's factor: a chasing speed of 4 with factor 1.5 gives
    // 6. The base is read from the asset each time, so loading twice does not multiply twice.
    runSpeed = base->chasingSpeed * m.chasingSpeed;
    partrolSpeed = base->walkSpeed * m.walkSpeed;
    viewRadius = base->vision * m.vision;
    detectRange = base->detectionRange * m.detectionRange;
    attackRange = base->range * m.range;
    timeToOpenDoor = base->timeToOpenDoor * m.timeToOpenDoor;
}

IBehavior* EnemyBase::Behavior(TypeBehavior t) const {
    auto it = dictBehavior.find(t);
    return it == dictBehavior.end() ? nullptr : it->second;
}

void EnemyBase::Update() {
    // A pause borrows Idle to hold the boss still but leaves currentState as it is. The door
    // timer, the laugh and the music changes wait too, because the rest of Update is skipped.
    if (isPauseGame) {
        if (IBehavior* idle = Behavior(TypeBehavior::Idle)) idle->UpdateBehaviorState();
        return;
    }
    // Deciding comes first, so a new state acts in the same frame and a chase gets the position
    // just raised by the checks.
    Decide();
    if (isRunCountDownOpenDoor) {
        timeCountDownToOpen += engine::Time::deltaTime;
        // Time away from closed doors does not count toward the next one.
        if (lastDoorContact_ >= 0 && engine::Time::timeAsDouble - lastDoorContact_ > doorContactGrace) {
            isRunCountDownOpenDoor = false;
            timeCountDownToOpen = 0;
        }
    }
    if (IBehavior* b = Behavior(currentState)) b->UpdateBehaviorState();
    UpdateSounds();
}

// The first true test wins, so the order is the priority: stunned, player dead, attack, look
// around, chase, sound, patrol. Losing all reach of the player during a chase leads to LookAround,
// whose cooldown then holds the state. The tests are not free of effects: the range and sight
// checks raise OnDetectPlayer when they succeed.
void EnemyBase::Decide() {
    const TypeBehavior old = currentState;
    TypeBehavior next;
    PlayerController* p = Player();
    // These three treat an absent component as a plain no, so a boss lacking one of them can still
    // decide.
    auto holdsPlayer = [&] { return chasePlayerBehavior && chasePlayerBehavior->isHasPlayerPosition; };
    auto holdsSound = [&] { return chaseSoundBehavior && chaseSoundBehavior->isHasSound; };
    auto lookingAround = [&] { return lookAroundBehavior && lookAroundBehavior->LookAroundCoolDown() > 0; };
    if (enemyHp <= 0)
        next = TypeBehavior::Die;
    else if (p && p->IsDead())
        next = TypeBehavior::Howl;
    else if (CheckInAttackRange() && CheckCanReachPlayer())
        next = TypeBehavior::Attack;
    else if ((!CheckCanReachPlayer() && old == TypeBehavior::ChasePlayer) || lookingAround())
        next = TypeBehavior::LookAround;
    else if ((CheckPlayerInDetectRange() || CheckCanSeePlayer() || holdsPlayer()) && CheckCanReachPlayer())
        next = TypeBehavior::ChasePlayer;
    else if (holdsSound() && CheckCanReachSound())
        next = TypeBehavior::ChaseSound;
    else
        next = TypeBehavior::Pantrol;
    currentState = next;
    // The reset goes to the behaviour being left, which readies it for its next visit. The old
    // state was read at the top, so one set by OnTriggerStay since the last frame counts as the
    // one being left.
    if (next != old) {
        if (IBehavior* b = Behavior(old)) b->ResetBehavior();
        // BossDying stopped the mover, so only waking from Die restarts it.
        if (old == TypeBehavior::Die && enemyMoverment) enemyMoverment->Restart();
    }
}

// Only a complete path counts; one that ends short of the position is a failure. The search starts
// from the agent's own position when there is an agent, else from the transform.
bool EnemyBase::CalculatePath(const Vector3& position) {
    engine::NavMeshPath path;
    Vector3 from = navComponent ? navComponent->nextPosition() : transform()->position();
    return engine::NavMesh::CalculatePath(from, position, path) && path.status == engine::NavMeshPathStatus::PathComplete;
}

// A hiding or dead player counts as out of reach however near, which rules out attack, detection
// and chase in one place.
bool EnemyBase::CheckCanReachPlayer() {
    PlayerController* p = Player();
    if (!p || p->IsHiding() || p->IsDead()) return false;
    return CalculatePath(p->transform()->position());
}

bool EnemyBase::CheckCanReachSound() {
    return chaseSoundBehavior && CalculatePath(chaseSoundBehavior->soundPosition);
}

// More than a test: a partial path is dropped and the agent is given a complete one to the player.
// The answer is false when there is no agent, no player or no such path. A path that is already
// complete is left alone.
bool EnemyBase::CheckNavMesh() {
    if (!navComponent) return false;
    if (navComponent->pathStatus() == engine::NavMeshPathStatus::PathPartial) {
        navComponent->ResetPath();
        PlayerController* p = Player();
        if (!p) return false;
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(navComponent->nextPosition(), p->transform()->position(), path) ||
            path.status != engine::NavMeshPathStatus::PathComplete)
            return false;
        return navComponent->SetPath(path);
    }
    return navComponent->pathStatus() == engine::NavMeshPathStatus::PathComplete;
}

// Being near is not enough: the player must be closer than attackRange and CheckSight must succeed
// as well.
bool EnemyBase::CheckInAttackRange() {
    PlayerController* p = Player();
    if (!p) return false;
    return Vector3::Distance(p->transform()->position(), transform()->position()) < attackRange && CheckSight();
}

// No line of sight is needed here: a player within detectRange is noticed if a complete path leads
// there. Success raises OnDetectPlayer, which is how ChasePlayer learns the position.
bool EnemyBase::CheckPlayerInDetectRange() {
    PlayerController* p = Player();
    if (!p) return false;
    Vector3 at = p->transform()->position();
    if (Vector3::Distance(at, transform()->position()) > detectRange || !CheckCanReachPlayer()) return false;
    OnDetectPlayer.Invoke(at);
    return true;
}

// Raises the same event as the range check, so a player seen from further away also becomes a
// chase target.
bool EnemyBase::CheckCanSeePlayer() {
    if (!CheckSight() || !CheckCanReachPlayer()) return false;
    if (PlayerController* p = Player()) OnDetectPlayer.Invoke(p->transform()->position());
    return true;
}

bool EnemyBase::CheckSight() {
    const Vector3 me = transform()->position();
    const Vector3 up = Vector3::up();
    // Only colliders in targetMask within viewRadius are considered, and one that passes both
    // tests below is enough.
    for (engine::Collider* c : engine::Physics::OverlapSphere(me, viewRadius, targetMask)) {
        Vector3 dir = (c->transform()->position() - me).normalized();
        // Adding up to both vectors narrows the angle between them: two level directions 90
        // degrees apart compare as 60. A viewAngle of 120 therefore takes in just under 90 degrees
        // to each side, not 60. The ray starts one unit up and must hit something in targetMask
        // within detectRange.
        if (Vector3::Angle(transform()->forward() + up, dir + up) < viewAngle * 0.5f &&
            engine::Physics::Raycast(me + up, dir, detectRange, targetMask))
            return true;
    }
    return false;
}

void EnemyBase::OnTriggerStay(engine::Collider* other) {
    // A stunned or paused boss opens no doors, even while she is touching one.
    if (currentState == TypeBehavior::Die || !other || isPauseGame) return;
    // An error thrown while handling the door is logged here and does not leave the physics
    // callback.
    try {
        engine::GameObject* go = other->gameObject();
        if (go->tag == "Door") {
            if (DoorIsOpen(go)) return;
            // Renewed on each contact with a closed door; Update clears the timer once this is
            // older than doorContactGrace.
            lastDoorContact_ = engine::Time::timeAsDouble;
            isRunCountDownOpenDoor = true;
            // Update adds the time and this line only reads it. With timeToOpenDoor at 3, the door
            // opens at the first contact after more than three seconds, and breaks shorter than
            // the grace do not restart the count.
            if (timeCountDownToOpen > timeToOpenDoor) {
                OpenDoor(go);
                return;
            }
            isRunCountDownOpenDoor = true;
            // An upper limit for slow settings: with timeToOpenDoor at 20 the door still opens
            // once the timer has passed 15.
            if (timeCountDownToOpen > 15) OpenDoor(go);
        } else if (go->tag == "Closet") {
            currentState = TypeBehavior::LookAround;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("EnemyBase door rule: ") + e.what());
    }
}

void EnemyBase::OpenDoor(engine::GameObject* door) {
    engine::GameObject* body = door;
    IUse* use = nullptr;
    // The leaf collider may sit below the object that answers the use.
    for (; body && !use; body = body->parent()) use = body->GetComponent<IUse>();
    // The boss's own transform goes along as the third argument, the only sign of who is opening.
    if (use) use->Use(nullptr, nullptr, transform());
    BossNoise::OnCue.Invoke(door->transform()->position(), NoiseCue::Door);
    // The timer starts over even if no IUse was found, so a door that stays shut gets another full
    // wait before the next try.
    isRunCountDownOpenDoor = false;
    timeCountDownToOpen = 0;
}

void EnemyBase::UpdateSounds() {
    const double now = engine::Time::timeAsDouble;
    // A new gap is drawn after each laugh. One that falls due in another state is held back until
    // the boss patrols or chases again.
    if (now - startLaughTime > nextLaughTime &&
        (currentState == TypeBehavior::Pantrol || currentState == TypeBehavior::ChasePlayer)) {
        nextLaughTime = engine::Random::Range(minNextLaughTime, maxNextLaughTime);
        startLaughTime = static_cast<float>(now);
        if (assignAudio && bossAudioSource) assignAudio->Play();
        // Raised even without an audio source, so the visual indicator still shows the laugh.
        BossNoise::OnCue.Invoke(transform()->position(), NoiseCue::Laugh);
    }
    auto* music = Tallowby::AudioSystem::AudioBackGround::Instance();
    // The flags remember which music was chosen last, so a track is started on a change and not
    // each frame. Patrol music needs a chase before it, and in states such as LookAround the chase
    // music plays on.
    if (currentState == TypeBehavior::Pantrol && isChasePlayer && !isPatrol) {
        if (music) music->PlayBackGroundMusicInGamePlay();
        isChasePlayer = false;
        isPatrol = true;
        isDie = false;
    } else if (currentState == TypeBehavior::ChasePlayer && !isChasePlayer) {
        if (music) music->PLayAudioBossChase();
        isChasePlayer = true;
        isPatrol = false;
        isDie = false;
    }
}

void EnemyBase::PauseEnemy() {
    // Only the flag is set here; the next Update brings the boss to a stop through Idle.
    isPauseGame = true;
    if (bossAudioSource) bossAudioSource->SetEnabled(false);
}

void EnemyBase::ContinuesEnemy() {
    isPauseGame = false;
    if (bossAudioSource) bossAudioSource->SetEnabled(true);
}

// Moves the boss to the spawn point farthest from where she stands now: of distances 4, 12 and 7
// the second wins.
void EnemyBase::ResetPosition() {
    if (spawnPoints.empty()) return;
    size_t best = 0;
    // Starting below zero lets even a point at distance 0 be chosen.
    float bestDist = -1;
    for (size_t i = 0; i < spawnPoints.size(); ++i) {
        if (!spawnPoints[i]) continue;
        float d = Vector3::Distance(spawnPoints[i]->transform()->position(), transform()->position());
        if (d > bestDist) {
            bestDist = d;
            best = i;
        }
    }
    // If all references were empty, best is still 0 and this test ends the method without a move.
    if (!spawnPoints[best]) return;
    Vector3 at = spawnPoints[best]->transform()->position();
    if (navComponent) {
        // The agent is off while the transform moves and is warped afterwards, so both end up at
        // the same place.
        navComponent->SetEnabled(false);
        transform()->SetPosition(at);
        navComponent->SetEnabled(true);
        navComponent->Warp(at);
    } else {
        transform()->SetPosition(at);
    }
}

void EnemyBase::DisableEnemy() { gameObject()->SetActive(false); }

// Calms the music when the boss goes down in a chase. Clearing isChasePlayer makes this happen
// once, and lets UpdateSounds start the chase music again if she wakes into another chase.
void EnemyBase::SwitchToNormalMusicIfChasing() {
    if (!isPatrol && isChasePlayer && !isDie) {
        if (auto* music = Tallowby::AudioSystem::AudioBackGround::Instance()) music->PlayBackGroundMusicInGamePlay();
        isChasePlayer = false;
        isDie = true;
    }
}

void EnemyBase::TakeDame(BulletTypeEnum bulletType, const Vector3& hitPosition) {
    try {
        if (hitDamageParticle) {
            // Detached from its parent, so the effect stays where the bullet struck while the boss
            // moves on.
            hitDamageParticle->transform()->SetParent(nullptr, true);
            hitDamageParticle->transform()->SetPosition(hitPosition);
            hitDamageParticle->Play();
        }
        // A boss already down shows the hit effect but loses no health, and no second heal is
        // scheduled.
        if (enemyHp <= 0) return;
        if (audioBossGetHit) audioBossGetHit->Play();
        // Without the gun asset both numbers are 0, so a hit takes no health.
        int damage = gunConfig ? gunConfig->GetDameByKey(bulletType) : 0;
        float heal = gunConfig ? gunConfig->GetTimeToHeal(bulletType) : 0;
        enemyHp -= damage;
        if (enemyHp > 0) {
            // With no damage configured there is no count of shots left to give.
            if (damage > 0) ShowHelp("CountTimeToDameBoss", std::to_string(enemyHp / damage + 1));
            return;
        }
        // to_string writes six decimals, so the tail is trimmed: "7.500000" becomes "7.5". For
        // "10.000000" the zeros go only as far as the point, which is then removed, leaving "10".
        std::string healText = std::to_string(heal);
        healText.erase(healText.find_last_not_of('0') + 1);
        if (!healText.empty() && healText.back() == '.') healText.pop_back();
        ShowHelp("TimeToBossWakeUp", healText);
        // Set before the next Decide enters Die, because BossDying multiplies the animator speed
        // by it on entry.
        speedBossStun = 2;
        Invoke("HealToMaxHP", heal);
        TrackEventBossAndBulletGun();
        SwitchToNormalMusicIfChasing();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("EnemyBase.TakeDame: ") + e.what());
    }
}

// Puts the boss down at once whatever her health, since -1 makes Decide choose Die. The stun lasts
// timeStunSpray, and the factor of 1 leaves the animation at its normal speed, where a bullet stun
// doubles it.
void EnemyBase::SprayTakeDame() {
    try {
        speedBossStun = 1;
        enemyHp = -1;
        SwitchToNormalMusicIfChasing();
        Invoke("HealToMaxHP", timeStunSpray);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("EnemyBase.SprayTakeDame: ") + e.what());
    }
}

void EnemyBase::DealDamage() {
    if (OnDealDamage.SubscriberCount() > 0) OnDealDamage.Invoke(100);
}

void EnemyBase::TrackEventBossAndBulletGun() {
    MyFireBaseTracking::TrackEvent("BossStun", {{"Bullet_mini_gun_fire", GameConstant::Bullet_mini_gun_fire},
                                                {"Bullet_Magnum_gun_fire", GameConstant::Bullet_Magnum_gun_fire}});
}

// Only the game mode is stored; position, health and state are not. OnLoad works the tuning out
// again from the mode.
SaveRecord EnemyBase::OnSave() {
    SaveRecord r;
    r.Set("GameMode", engine::PlayerPrefs::GetInt(PlayerPrefsKey::Current_Game_Mode, 0));
    return r;
}

void EnemyBase::OnLoad() {
    // Checked first because without the level asset the saved mode has nothing to select.
    if (!engine::Resources::Load<BossLevelConfig>("BossLevelConfig")) {
        engine::Debug::LogError("EnemyBase: the boss tuning asset 'BossLevelConfig' was not found; base values apply");
        ApplyBase();
        return;
    }
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    auto r = handle ? handle->LoadGameDataByKey(GetKey()) : std::nullopt;
    // With no handle or no record, the tuning loaded in Awake stays in force.
    if (!r) return;
    LoadBossDataByLevel(r->Get("GameMode", 0));
}

void EnemyBase::Describe(engine::Fields& f) {
    f.Field("currentState", currentState);
    f.Field("spawnPoints", spawnPoints);
    f.Field("runSpeed", runSpeed);
    f.Field("partrolSpeed", partrolSpeed);
    f.Field("attackRange", attackRange);
    f.Field("detectRange", detectRange);
    f.Field("timeToOpenDoor", timeToOpenDoor);
    f.Field("viewRadius", viewRadius);
    f.Field("viewAngle", viewAngle);
    f.Field("minNextLaughTime", minNextLaughTime);
    f.Field("maxNextLaughTime", maxNextLaughTime);
    f.Field("isPauseGame", isPauseGame);
    f.Field("isRunCountDownOpenDoor", isRunCountDownOpenDoor);
    f.Field("timeCountDownToOpen", timeCountDownToOpen);
    f.Field("enemyHp", enemyHp);
    f.Field("targetMask", targetMask);
    f.Field("navComponent", navComponent);
    f.Field("assignAudio", assignAudio);
    f.Field("bossAudioSource", bossAudioSource);
    // The text is the name that lookups by string use, as DoorIsOpen does with a door. Here it
    // differs from the member by its capital letter, so the two should not be confused.
    f.Field("EnemyMoverment", enemyMoverment);
    f.Field("headBone", headBone);
    f.Field("audioBossGetHit", audioBossGetHit);
    f.Field("timeStunSpray", timeStunSpray);
    f.Field("speedBossStun", speedBossStun);
    f.Field("hitDamageParticle", hitDamageParticle);
    f.Field("doorContactGrace", doorContactGrace);
    f.Field("isChasePlayer", isChasePlayer);
    f.Field("isPatrol", isPatrol);
    f.Field("isDie", isDie);
    f.Operation("PauseEnemy", [this] { PauseEnemy(); });
    f.Operation("ContinuesEnemy", [this] { ContinuesEnemy(); });
    f.Operation("ResetPosition", [this] { ResetPosition(); });
    f.Operation("DisableEnemy", [this] { DisableEnemy(); });
    f.Operation("SprayTakeDame", [this] { SprayTakeDame(); });
    f.Operation("HealToMaxHP", [this] { HealToMaxHP(); });
    f.Operation("DealDamage", [this] { DealDamage(); });
    // The bullet type arrives as a plain number and is cast to the enum before the call.
    f.Operation("TakeDame", [this](int type, Vector3 at) { TakeDame(static_cast<BulletTypeEnum>(type), at); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::EnemyBase, "EnemyBase");
