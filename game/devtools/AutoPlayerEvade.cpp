// Keeping off the boss before she notices: she finds the player within her detection range
// through walls, and in the harder modes she runs faster than the player. So the bot watches how
// the distance changes and, when the two close in near that range, gets under a bed it reaches
// before she comes within range of it, or else backs away along the way it came, the way a
// careful player listens to her steps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "game/devtools/AutoPlayer.h"
#include "game/enemies/EnemyBase.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "engine/ui/Text.h"

namespace Assets::Scripts::DevTools {

using engine::Vector2;
using engine::Vector3;

namespace {
// WM_KEEPOFF / WM_KOBUDGET override the two below, for tuning runs.
const float kKeepOff = std::getenv("WM_KEEPOFF") ? static_cast<float>(std::atof(std::getenv("WM_KEEPOFF"))) : 2.0f;  // metres kept beyond her detection range
const float kBudget = std::getenv("WM_KOBUDGET") ? static_cast<float>(std::atof(std::getenv("WM_KOBUDGET"))) : 120.0f;  // seconds of a step spent keeping off, hidden or backing away
constexpr float kEarly = 2.0f;          // metres beyond that at which a bed is taken while she walks this way
constexpr float kStepWork = 7.0f;       // seconds a step takes without her about (walking, aiming, pressing)
constexpr float kBudgetLeast = 10.0f;
constexpr float kWatchEvery = 0.25f;    // seconds between looks at how the distance changes
constexpr float kTrailStep = 0.5f;      // metres between the remembered places of the way walked
constexpr size_t kTrailMax = 300;
constexpr float kRetreatMax = 30.0f;    // seconds one backing-off may last
constexpr float kPredictMax = 3.0f;     // seconds her walk is carried forward when judging a way
}  // namespace

void AutoPlayer::ForgetTrail() {
    trail_.clear();
    retreating_ = false;
    watched_ = false;  // her last place was in the scene left
}

void AutoPlayer::WatchHer(EnemyBase* boss) {
    PlayerController* p = PlayerController::Instance();
    if (!p || !boss) return;
    const Vector3 me = p->transform()->position();
    const Vector3 her = boss->transform()->position();
    // The way walked, for backing off along ground known to be clear.
    if (!retreating_) {
        if (!trail_.empty() && std::abs(trail_.back().y - me.y) > 1.5f) trail_.clear();  // a ladder, a fall
        if (trail_.empty() || Flat(trail_.back(), me) > kTrailStep) {
            trail_.push_back(me);
            if (trail_.size() > kTrailMax) trail_.erase(trail_.begin());
        }
    }
    if ((watchIn_ -= opt_.dt) > 0) return;
    watchIn_ = kWatchEvery;
    const float d = (her - me).magnitude();
    if (watched_) {
        herVel_ = (her - herAgo_) * (1.0f / kWatchEvery);
        herVel_.y = 0;
        closingRate_ = (herDistAgo_ - d) / kWatchEvery;
        herRate_ = ((herAgo_ - me).magnitude() - d) / kWatchEvery;
    }
    watched_ = true;
    herAgo_ = her;
    herDistAgo_ = d;
    // Only a player she can walk to is in danger from her range (not one up a ladder she cannot climb).
    engine::NavMeshPath np;
    herReaches_ = engine::NavMesh::CalculatePath(her, me, np) && np.status == engine::NavMeshPathStatus::PathComplete;
}

// Out from under a bed only beyond the distance kept; once the step has waited long, just past
// her range.
float AutoPlayer::CautionMargin() const { return kKeepOff > 0 && holdTotal_ <= budget_ ? std::max(kKeepOff, 1.5f) : 1.5f; }

// The seconds a step may spend keeping off her. Against the dark floors' countdown on the HUD
// a player spends less of it the less time is left for the steps still to do.
void AutoPlayer::UpdateBudget() {
    if ((budgetIn_ -= opt_.dt) > 0) return;
    budgetIn_ = 1.0f;
    budget_ = kBudget;
    countdownLeft_ = -1;
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->countDownTimeTxt || !ui->countDownTimeTxt->gameObject()->activeInHierarchy()) return;
    int h = 0, m = 0, sec = 0;
    if (std::sscanf(ui->countDownTimeTxt->text.c_str(), "%d:%d:%d", &h, &m, &sec) != 3) return;
    const float left = static_cast<float>(h * 3600 + m * 60 + sec);
    countdownLeft_ = left;
    const std::string scene = ActiveSceneName();
    int steps = 0;
    for (size_t i = static_cast<size_t>(stepIndex_); i < walk_.steps().size(); ++i)
        if (walk_.steps()[i].scene == scene) ++steps;
    const float spare = left - kStepWork * static_cast<float>(steps);
    budget_ = std::clamp(0.3f * spare, kBudgetLeast, kBudget);
}

// She is within reach of noticing the player soon (walking toward it, or it toward her): under a
// bed it reaches before she could, or else back along the way it came, until she is farther off.
bool AutoPlayer::KeepOff(EnemyBase* boss) {
    PlayerController* p = PlayerController::Instance();
    const bool alive = boss && boss->gameObject()->activeInHierarchy() && boss->currentState != TypeBehavior::Die;
    if (!p || !alive || p->isHiding || !herReaches_ || kKeepOff <= 0) {
        retreating_ = false;
        return false;
    }
    const float d = (boss->transform()->position() - p->transform()->position()).magnitude();
    const float keep = boss->detectRange + kKeepOff;
    if (retreating_) {
        keepOffFor_ += opt_.dt;
        holdTotal_ += opt_.dt;
        if (d > keep + 1.5f || keepOffFor_ > kRetreatMax || holdTotal_ > budget_) {
            Story("keeping off: far enough from her");
            retreating_ = false;
            engine::Input::SetJoystick({0, 0});
            path_.clear();
            pathStatus_ = -1;
            return false;
        }
    }
    // She walks this way, still a little beyond: only a quiet bed, while the way to it is clear.
    bool early = false;
    if (!retreating_) {
        if (holdTotal_ > budget_) return false;
        if (d >= keep) {
            if (d >= keep + kEarly || herRate_ <= 0.3f) return false;
            early = true;
        } else {
            if (herRate_ <= 0.3f && closingRate_ <= 0.3f && d >= boss->detectRange + 1.0f) return false;
            bedCheckIn_ = 0;
        }
    }
    if ((bedCheckIn_ -= opt_.dt) <= 0) {
        bedCheckIn_ = 0.25f;
        float lead = 0;
        if (engine::GameObject* bed = QuietBed(boss)) {
            BeginHide(bed, "keeping off", 1e9f);
            return true;
        }
        if (early) return false;
        if (engine::GameObject* bed = ChooseBed(boss, nullptr, &lead); bed && lead >= 0.5f) {
            BeginHide(bed, "keeping off", lead);
            return true;
        }
        // No way back keeps out of her range: a bed she would reach after the player at her walk.
        if (retreating_ && !retreatSafe_)
            if (engine::GameObject* bed = ChooseBed(boss, nullptr, &lead, true); bed && lead >= 0.0f) {
                BeginHide(bed, "cornered", lead);
                return true;
            }
    }
    if (early) return false;
    if (!retreating_) {
        char line[96];
        std::snprintf(line, sizeof line, "keeping off: backing away from her (%.1f m)", d);
        StartRetreat(boss, line);
    }
    return FollowRetreat();
}

void AutoPlayer::StartRetreat(EnemyBase* boss, const std::string& why) {
    retreating_ = true;
    keepOffFor_ = 0;
    ChooseRetreat(boss);
    Story(why);
}

// The nearest she comes to a way, the player taking it at a run and staying at its end for
// `linger` seconds, her present walk carried on.
float AutoPlayer::Miss(const std::vector<Vector3>& corners, const Vector3& her, float vPlayer, float linger,
                       float predictMax) const {
    float miss = 1e9f;
    AlongWay(corners, 0.5f, false, [&](const Vector3& at, float walked) {
        miss = std::min(miss, (at - (her + herVel_ * std::min(walked / vPlayer, predictMax))).magnitude());
        return true;
    });
    float walked = 0;
    for (size_t i = 1; i < corners.size(); ++i) walked += (corners[i] - corners[i - 1]).magnitude();
    if (linger > 0 && !corners.empty())
        miss = std::min(miss, (corners.back() - (her + herVel_ * std::min(walked / vPlayer + linger, predictMax))).magnitude());
    return miss;
}

// A bed the player gets under before she comes within her range of it, by her present walk.
engine::GameObject* AutoPlayer::QuietBed(EnemyBase* boss) const {
    PlayerController* p = PlayerController::Instance();
    if (!p || !boss) return nullptr;
    const Vector3 her = boss->transform()->position();
    const float vPlayer = std::max(0.5f, p->runSpeed);
    Vector3 from = p->transform()->position();
    engine::NavMesh::SamplePosition(p->transform()->position(), from, 2.5f);
    engine::GameObject* best = nullptr;
    float bestLen = 1e9f;
    for (const auto& ref : Beds()) {
        engine::GameObject* g = ref.Get();
        if (!g || !g->activeInHierarchy()) continue;
        // No way is shorter than the straight line: a bed that far needs no path asked for.
        const Vector3 at = g->transform()->position();
        const float straight = Flat(at, from);
        if (straight >= bestLen + 2.5f || straight > 32.5f) continue;
        Vector3 goal;
        if (!engine::NavMesh::SamplePosition(at, goal, 2.5f)) continue;
        engine::NavMeshPath np;
        if (!engine::NavMesh::CalculatePath(from, goal, np) || np.status != engine::NavMeshPathStatus::PathComplete) continue;
        const float len = np.Length();
        if (len >= bestLen || len > 30.0f) continue;
        if (np.corners.size() < 2) np.corners.push_back(goal);
        if (Miss(np.corners, her, vPlayer, 1.5f, kPredictMax) > boss->detectRange + 0.3f) {
            best = g;
            bestLen = len;
        }
    }
    return best;
}

// Of the places behind the player (along the way it came) and round it, the one whose way keeps
// farthest from where she will be, by her present walk.
void AutoPlayer::ChooseRetreat(EnemyBase* boss) {
    PlayerController* p = PlayerController::Instance();
    retreatPath_.clear();
    retreatCorner_ = 0;
    retreatReplan_ = 1.0f;
    if (!p || !boss) return;
    const Vector3 me = p->transform()->position();
    const Vector3 her = boss->transform()->position();
    const float vPlayer = std::max(0.5f, p->runSpeed);
    Vector3 from = me;
    engine::NavMesh::SamplePosition(me, from, 2.5f);
    std::vector<Vector3> goals;
    {
        float want = 2.5f;
        for (size_t i = trail_.size(); i-- > 0 && want < 20.0f;)
            if (Flat(trail_[i], me) >= want) {
                goals.push_back(trail_[i]);
                want = want < 5.0f ? 5.0f : want * 1.6f;
            }
    }
    for (int k = 0; k < 12; ++k)
        for (float r : {4.0f, 8.0f}) {
            const float a = k * (2.0f * engine::Mathf::PI / 12.0f);
            goals.emplace_back(me.x + std::sin(a) * r, me.y, me.z + std::cos(a) * r);
        }
    float bestScore = -1e9f, bestMiss = -1e9f;
    bool bestSafe = false;
    for (const Vector3& g : goals) {
        Vector3 goal;
        if (!engine::NavMesh::SamplePosition(g, goal, 1.5f) || std::abs(goal.y - from.y) > 1.5f) continue;
        engine::NavMeshPath np;
        if (!engine::NavMesh::CalculatePath(from, goal, np) || np.status != engine::NavMeshPathStatus::PathComplete ||
            np.corners.size() < 2)
            continue;
        const float len = np.Length();
        if (len > 25.0f || len < 1.5f) continue;
        // Not the way the player just walked into something on.
        if (blockedAgo_ < 3.0f) {
            const Vector3 first = Vector3(np.corners[1].x - from.x, 0, np.corners[1].z - from.z).normalized();
            if (first.x * blockedDir_.x + first.z * blockedDir_.z > 0.85f) continue;
        }
        const float miss = Miss(np.corners, her, vPlayer, 0, kPredictMax);
        const Vector3 herAtEnd = her + herVel_ * std::min(len / vPlayer, kPredictMax);
        const float score = (goal - herAtEnd).magnitude() - 0.15f * len;
        const bool safe = miss > boss->detectRange + 0.5f;
        if ((safe && (!bestSafe || score > bestScore)) || (!safe && !bestSafe && miss > bestMiss)) {
            bestSafe = safe;
            bestScore = score;
            bestMiss = miss;
            retreatPath_ = np.corners;
        }
    }
    retreatSafe_ = bestSafe;
    WidenTurns(retreatPath_);
}

bool AutoPlayer::FollowRetreat() {
    PlayerController* p = PlayerController::Instance();
    EnemyBase* boss = EnemyBase::Instance();
    if (!p) return false;
    trying_ = "keep off the boss";
    // Running crouched is walking: up first, unless under a low ceiling.
    if (Crouched() && !InLowPassage(p->transform()->position(), LowPassages())) {
        engine::Input::SetJoystick({0, 0});
        if ((postureTapIn_ -= opt_.dt) <= 0)
            if (engine::Button* up = HudButton("stand")) {
                postureTapIn_ = 0.5f;
                TapButton(up);
            }
        return true;
    }
    if (OpenDoorInWay()) return true;
    const Vector3 at = p->transform()->position();
    // Walked into something: a closed door is opened, anything else sends the way elsewhere.
    const float moved = Flat(at, retreatLastAt_);
    retreatLastAt_ = at;
    retreatBlocked_ = moved < 0.2f * opt_.dt ? retreatBlocked_ + opt_.dt : 0;
    blockedAgo_ += opt_.dt;
    if (retreatBlocked_ > 0.3f)
        if (engine::GameObject* h = LookedAt(); h && h->CompareTag("Door") && !AlreadyOpen(h)) {
            doorInWay_.Reset(h);
            retreatBlocked_ = 0;
            return true;
        }
    if (retreatBlocked_ > 1.0f && retreatCorner_ < retreatPath_.size()) {
        blockedDir_ = Vector3(retreatPath_[retreatCorner_].x - at.x, 0, retreatPath_[retreatCorner_].z - at.z).normalized();
        blockedAgo_ = 0;
        retreatBlocked_ = 0;
        ChooseRetreat(boss);
    }
    while (retreatCorner_ < retreatPath_.size() && Flat(at, retreatPath_[retreatCorner_]) < 0.35f) ++retreatCorner_;
    if ((retreatReplan_ -= opt_.dt) <= 0 || retreatCorner_ >= retreatPath_.size()) ChooseRetreat(boss);
    while (retreatCorner_ < retreatPath_.size() && Flat(at, retreatPath_[retreatCorner_]) < 0.35f) ++retreatCorner_;
    if (retreatCorner_ >= retreatPath_.size()) {
        engine::Input::SetJoystick({0, 0});  // nowhere better to be
        return true;
    }
    const Vector3 next = retreatPath_[retreatCorner_];
    Vector3 dir(next.x - at.x, 0, next.z - at.z);
    if (dir.magnitude() < 1e-3f) return true;
    dir = AvoidWalls(at, dir.normalized());
    Look(Wrap180(std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg - p->yRot), -p->xRot * 0.2f);
    Vector2 stick = StickFor(dir);
    const float m = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (m > 1e-3f) stick = stick * (1.0f / m);
    engine::Input::SetJoystick(stick);
    return true;
}

}  // namespace Assets::Scripts::DevTools
