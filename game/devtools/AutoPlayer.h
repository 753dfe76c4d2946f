#pragma once
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/devtools/Walkthrough.h"

namespace engine {
class Button;
class Collider;
class NavMeshPath;
class Component;
class GameObject;
class Runtime;
class Scene;
class Window;
}  // namespace engine

namespace Assets::Scripts {
class EnemyBase;
class WoodStair;
}

namespace Assets::Scripts::DevTools {

// The game's own player bot: starts a new game from the main menu and follows the
// walkthrough with nothing but a player's input (the stick, the look drag, taps on
// the HUD's and menus' buttons). What it sees it reads from the screen's state: the
// looked-at object, which buttons show, where things stand.
class AutoPlayer {
public:
    struct Options {
        int mode = 0;                 // GameModeEnum: 0 Practice … 4 Extreme
        int until = 0;                // stop after this step and save (0: play to the end)
        bool saveAtUntil = true;      // false: just stop there (a story jump of the cheat panel)
        bool resume = false;          // --continue: press Continue and go on from the saved step
        int from = 0;                 // --from: a new game that enters this step's scene as the story does
        float dt = 1.0f / 90.0f;      // frame time
        double maxGameSeconds = 6 * 3600.0;
        std::ostream* out = nullptr;  // progress lines; nullptr: as info log lines
        bool story = true;            // also the story as it goes (scenes, cutscenes, help texts)
        std::string walkthroughFile;  // another walkthrough than the game's (tests, labs)
        bool pace = true;             // windowed runs keep to the frame rate
        std::string shotsDir;         // a picture shortly after each scene change (windowed runs)
    };
    struct Summary {
        bool creditsReached = false;
        bool stoppedAtUntil = false;
        int stepsDone = 0;
        int lastStep = 0;
        int deaths = 0;
        int lifePointsUsed = 0;
        int spraysUsed = 0;
        int hides = 0;
        double gameSeconds = 0;
        double wallSeconds = 0;
        int64_t frames = 0;
        float scoreTime = 0;
        std::string failure;  // empty when it did not fail
    };

    AutoPlayer(engine::Runtime& runtime, Options opt);
    ~AutoPlayer();

    static const char* ModeName(int mode);
    // "Practice" / "practice" / "0" -> 0; -1 for none.
    static int ParseMode(const std::string& name);
    // The file that --until writes and --continue reads, in the data folder.
    static std::string ProgressFile();
    // The steps of the walkthrough that begin a scene (the ones --from accepts).
    static std::vector<int> SceneStarts(const std::vector<WalkStep>& steps);

    // Plays until the credits, the --until step or a failure. The exit code is 0 only
    // when the credits were reached (or the --until step was saved).
    int Run();
    // The same in a window, paced to the frame rate so a person can watch.
    int RunWindowed(engine::Window& window);
    // One frame: decides the input, then steps the game. False when over.
    bool Tick();
    // The decision half of a frame, for a loop that steps the game itself. False when over.
    bool BeforeFrame();
    // For such a loop: Start before the first frame (false when it cannot), Finish after the last
    // (prints the summary; returns the exit code); SetFrameTime when its frames differ.
    bool Start() { return Begin() == 0; }
    int Finish() { return End(); }
    void SetFrameTime(float dt) {
        if (dt > 0) opt_.dt = dt;
    }

    const Summary& summary() const { return summary_; }
    // The step being worked on (1-based).
    int currentStep() const { return stepIndex_ + 1; }

private:
    enum class Status { Running, Done, Failed };
    struct Tap {
        engine::Ref<engine::Component> widget;
        int frame = 0;  // 0 down, 1 up
        bool active = false;
    };

    int Begin();
    int End();

    // --- the step machine ---
    void Think();
    void StartStep();
    Status RunStep();
    Status RunMenu();
    Status RunChangeScene();
    Status RunWait();
    Status RunInteract();  // use, take
    Status RunDrop();
    Status RunEnter();
    Status RunGoto();
    Status RunWheels();
    Status RunSaveAndQuit();
    Status RunContinue();
    // --from: the menu's new game, then the scene entered as the story enters it.
    std::string DevStartRefusal() const;
    Status RunDevStart();

    // --- low passages (off the navigation mesh) ---
    struct CrawlBox {
        engine::Vector3 lo, hi;
    };
    // The scene's low passages; looked up once a scene (they do not move), not every frame.
    const std::vector<CrawlBox>& LowPassages();
    static bool InLowPassage(const engine::Vector3& p, const std::vector<CrawlBox>& boxes);
    void CrawlIfShorter(const engine::Vector3& at, const engine::Vector3& aim, engine::NavMeshPath& best);
    bool CrawlPosture();
    bool StepBackToSee(engine::GameObject* target);
    // A cutscene as the player sees one: the manager's flag with the game paused or the play
    // controls away (the flag alone can outlast a catch the player got up from).
    bool CutscenePlaying() const;
    bool AlreadyOpen(engine::GameObject* door) const;
    bool WentOff(engine::GameObject* trigger) const;
    bool HeldByShutDoor(const engine::Vector3& dir);
    // Of a volume made of several boxes (a passage round a corner), the one nearest the player.
    const engine::Collider* NearestVolume(engine::GameObject* target) const;
    bool Crouched() const;
    std::string NotBuilt(engine::GameObject* obj) const;
    void ResetPhase();
    void FinishStep();
    void Fail(const std::string& what);
    void Report(const std::string& line);
    void Story(const std::string& line);

    // --- interrupts a player answers first ---
    bool HandleInterrupts();
    bool HandleBoss();
    // The bed reached soonest ahead of her; `walking`: she is on her round, not running yet.
    engine::GameObject* ChooseBed(EnemyBase* boss, engine::GameObject* except = nullptr, float* lead = nullptr,
                                  bool walking = false) const;
    // Before she notices: how the distance changes, backing off, waiting for her to pass.
    void WatchHer(EnemyBase* boss);
    bool KeepOff(EnemyBase* boss);
    void ChooseRetreat(EnemyBase* boss);
    float Miss(const std::vector<engine::Vector3>& corners, const engine::Vector3& her, float vPlayer, float linger,
               float predictMax) const;
    engine::GameObject* QuietBed(EnemyBase* boss) const;
    void StartRetreat(EnemyBase* boss, const std::string& why);
    bool FollowRetreat();
    void ForgetTrail();
    void BeginHide(engine::GameObject* bed, const std::string& why, float lead);
    // Metres beyond her detection range the bot waits for under a bed.
    float CautionMargin() const;
    void UpdateBudget();

    // --- skills (one frame each) ---
    Status WalkTo(engine::GameObject* target, float arrive, bool toTrigger = false);
    Status AimAt(engine::GameObject* target);
    bool OpenDoorInWay();
    void WidenTurns(std::vector<engine::Vector3>& corners) const;
    engine::Vector3 AvoidWalls(const engine::Vector3& at, engine::Vector3 dir) const;
    engine::Vector2 StickFor(const engine::Vector3& dir) const;
    // A mended ladder joins storeys the navigation mesh does not.
    bool FindLadderWay(const engine::Vector3& from, const engine::Vector3& aim, float directEnd);
    Status ClimbLadder();
    Status EnsureInHand(const std::string& itemObject);
    bool TapButton(engine::Component* widget);  // true while a tap is under way or started
    bool TapReady() const { return !tap_.active; }
    void Look(float yawDeg, float pitchDeg);
    void ReleaseInput();

    // An angle in degrees brought into -180..180.
    static float Wrap180(float a) {
        a = std::fmod(a + 180.0f, 360.0f);
        if (a < 0) a += 360.0f;
        return a - 180.0f;
    }
    // The distance on the floor plan, heights left out.
    static float Flat(const engine::Vector3& a, const engine::Vector3& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    }
    // Points `step` metres apart along a way's corners (metres on the floor plan when `flat`),
    // with the metres walked to each; `visit` returns false to stop there.
    template <class Visit>
    static void AlongWay(const std::vector<engine::Vector3>& corners, float step, bool flat, Visit&& visit) {
        float walked = 0;
        for (size_t i = 1; i < corners.size(); ++i) {
            const engine::Vector3 a = corners[i - 1], b = corners[i];
            const float seg = flat ? Flat(a, b) : (b - a).magnitude();
            for (float s = 0; s <= seg; s += step)
                if (!visit(a + (b - a) * (seg > 1e-3f ? s / seg : 0.0f), walked + s)) return;
            walked += seg;
        }
    }

    // --- what the bot sees ---
    engine::Scene* ActiveScene() const;
    std::string ActiveSceneName() const;
    std::string SceneKey() const;
    const std::vector<engine::Ref<WoodStair>>& Stairs();
    const std::vector<engine::Ref<engine::GameObject>>& Beds() const;
    engine::GameObject* FindObject(const std::string& name);
    engine::GameObject* FindUI(const std::string& path) const;
    bool Reachable(engine::Component* widget) const;
    engine::Button* HudButton(const char* which) const;
    bool PlayReady() const;
    bool IsCarried(engine::GameObject* item) const;
    // The walkthrough's item when the player carries it, else nullptr; and whether it is in hand.
    engine::GameObject* Carried(const std::string& itemObject);
    bool InHand(const engine::GameObject* item) const;
    static int EnabledColliders(engine::GameObject* obj);
    engine::GameObject* LookedAt() const;
    bool LooksAt(engine::GameObject* target) const;
    std::string SeenHud() const;
    std::string Seen() const;
    engine::Vector3 AimPoint(engine::GameObject* target, int variant) const;
    void WatchCutscenes();

    engine::Runtime& runtime_;
    Options opt_;
    Walkthrough walk_;
    Summary summary_;
    int stepIndex_ = 0;
    int lastStep_ = 0;  // index past the last step to play
    bool over_ = false;
    bool stepStarted_ = false;
    int phase_ = 0;
    float phaseTime_ = 0;  // game seconds in this phase
    float stepTime_ = 0;
    int attempts_ = 0;
    int subPhase_ = 0;
    Tap tap_;
    std::string trying_;  // what the bot is doing, for a failure report
    std::string lastScene_;
    std::map<std::string, engine::Ref<engine::GameObject>> names_;
    std::string namesScene_;
    std::vector<engine::Subscription> cutsceneSubs_;
    std::set<std::string> finishedCutscenes_;
    std::set<std::string> startedCutscenes_;
    std::string lastHelp_;
    std::string helpAtPress_;
    int collidersAtPress_ = 0;
    bool wasInCutscene_ = false;

    // walking
    std::vector<engine::Vector3> path_;
    int pathStatus_ = -1;  // NavMeshPathStatus, -1 none yet
    size_t corner_ = 0;
    float repathIn_ = 0;
    engine::Vector3 stuckFrom_;
    float stuckTimer_ = 0;
    int stucks_ = 0;
    float sidestep_ = 0;
    engine::Vector3 lastAt_;
    float blockedFor_ = 0;
    float bestDist_ = 1e9f;
    float sinceNearer_ = 0;
    engine::Ref<engine::GameObject> walkTarget_;
    mutable std::vector<engine::Ref<engine::GameObject>> beds_;
    mutable std::string bedsScene_;
    mutable double bedsAt_ = 0;
    std::vector<engine::Ref<WoodStair>> stairs_;
    std::string stairsScene_;
    std::vector<CrawlBox> crawlBoxes_;
    std::string crawlScene_;  // the scene (name and instance) the boxes belong to
    int aimVariant_ = 0;
    float aimTime_ = 0;
    float closer_ = 0;  // how much nearer than asked the bot goes after a missed aim
    int side_ = 0;      // 0: the nearest way; 1-4: from that side of the object (after missed aims)
    engine::Ref<engine::GameObject> doorInWay_;
    engine::Ref<engine::GameObject> ladder_;     // the stair to climb on the way, if any
    engine::Ref<engine::GameObject> ladderFoot_;  // its finish point on this storey
    bool ladderDown_ = false;
    bool ladderWalk_ = false;  // walking to the ladder's foot (no ladder search inside)
    int ladderPhase_ = 0;
    float ladderTime_ = 0;
    float ladderWait_ = 0;  // seconds waited at a ladder's top for the boss to move off
    int pressesLeft_ = 0;
    int wheel_ = 0;
    std::vector<engine::Ref<engine::GameObject>> wheels_;
    std::vector<int> wheelTurns_;

    // boss
    bool evading_ = false;
    bool hidden_ = false;
    float calm_ = 0;
    engine::Ref<engine::GameObject> bed_;
    bool faceTarget_ = false;
    float bedTimer_ = 0;
    float hiddenFor_ = 0;
    engine::Vector3 lastHerAt_;
    float traceIn_ = 0;
    float sinceOut_ = 1e9f;  // seconds since the bot last left a hiding place
    engine::Vector3 bedFrom_;  // walking with the eyes on the target (the last metres to a bed)
    bool wasDead_ = false;
    float deadFor_ = 0;
    float deadTapAt_ = -1;
    int lastDeadTap_ = 0;  // 1 use a life point, 2 ask for one
    // keeping off
    std::vector<engine::Vector3> trail_;  // where the player walked lately, oldest first
    bool retreating_ = false;
    float bedCheckIn_ = 0;
    bool unnoticed_ = false;  // under a bed she never gave chase to
    bool retreatSafe_ = false;  // the way backing off keeps out of her range
    float keepOffFor_ = 0;
    float holdTotal_ = 0;  // seconds this step has waited for her to move on
    float budget_ = 120.0f;  // seconds this step may wait so
    float budgetIn_ = 0;
    float countdownLeft_ = -1;  // seconds the HUD's countdown showed at the last look; -1: none shown
    std::vector<engine::Vector3> retreatPath_;
    size_t retreatCorner_ = 0;
    float retreatReplan_ = 0;
    engine::Vector3 retreatLastAt_;
    float retreatBlocked_ = 0;
    engine::Vector3 blockedDir_;
    float blockedAgo_ = 1e9f;
    float watchIn_ = 0;
    bool watched_ = false;
    engine::Vector3 herAgo_;
    float herDistAgo_ = 0;
    engine::Vector3 herVel_;
    float closingRate_ = 0;  // m/s the two close in, both walking
    float herRate_ = 0;      // m/s she closes in by her own walk
    bool herReaches_ = false;
    bool crouchWanted_ = false;
    bool standTried_ = false;

    bool continuing_ = false;
    bool devStarting_ = false;
    int devStage_ = 0;
    float postureTapIn_ = 0;
    float shotIn_ = -1;
    int shots_ = 0;
    bool ranFrame_ = false;
    std::chrono::steady_clock::time_point t0_;
    int64_t frame0_ = 0;
    double time0_ = 0;
    bool saving_ = false;
    std::string savedScene_;
};

}  // namespace Assets::Scripts::DevTools
