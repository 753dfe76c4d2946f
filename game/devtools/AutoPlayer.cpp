#include "game/devtools/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Lookup.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchField.h"
#include "engine/ui/UIInput.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/cutscenes/CutSceneBase.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/IBehavior.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/PlayerController.h"
#include "game/quests/ItemDisplayIconItem.h"
#include "game/ui/ItemName.h"
#include "game/ui/UIManager.h"
#include "game/world/DesignMarker.h"
#include "game/world/DoorController.h"
#include "game/world/LockPassWheel.h"
#include "game/world/puzzles/house/WoodStair.h"

namespace Assets::Scripts::DevTools {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr int kFinger = 9;                 // a finger of its own, apart from any a device uses
constexpr float kTurnRate = 540.0f;        // degrees a second the bot turns at most
constexpr float kArrive = 1.5f;            // how near an object the bot walks before aiming
constexpr float kStepTimeout = 600.0f;     // game seconds one step may take
constexpr float kCutsceneTimeout = 300.0f;
constexpr float kSceneTimeout = 120.0f;
constexpr float kLadderWaitMax = 120.0f;   // longest wait at a ladder's top for the boss to go
constexpr float kCalmBeforeLeaving = 6.0f;  // seconds without a chase before leaving a hiding place
constexpr float kCalmUnnoticed = 1.5f;      // ... when she never gave chase (she passed by, not searching)
// Where round an object the bot may stand: at it, then the four sides, then the corners.
constexpr float kAround[][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
constexpr float kPlayerRadius = 0.4f;       // the player's capsule
constexpr float kMeshRadius = 0.35f;        // the body the navigation mesh is baked for (the boss's)

const char* const kModes[] = {"Practice", "Easy", "Normal", "Hard", "Extreme"};

bool IsAncestor(const GameObject* a, const GameObject* b) {  // a is b or above it
    for (const GameObject* g = b; g; g = g->parent())
        if (g == a) return true;
    return false;
}
std::string Clock(double seconds) {
    char buf[32];
    const long s = static_cast<long>(seconds);
    std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}
bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

void Walk(GameObject* g, const std::function<void(GameObject*)>& fn) {
    fn(g);
    for (size_t i = 0; i < g->childCount(); ++i) Walk(g->GetChild(i), fn);
}
}  // namespace

AutoPlayer::AutoPlayer(engine::Runtime& runtime, Options opt) : runtime_(runtime), opt_(opt) {}

AutoPlayer::~AutoPlayer() { ReleaseInput(); }

const char* AutoPlayer::ModeName(int mode) { return mode >= 0 && mode < 5 ? kModes[mode] : "?"; }

int AutoPlayer::ParseMode(const std::string& name) {
    for (int i = 0; i < 5; ++i) {
        std::string a = kModes[i], b = name;
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        if (a == b || name == std::to_string(i)) return i;
    }
    return -1;
}

std::string AutoPlayer::ProgressFile() { return engine::Paths::PersistentDataPath() + "/autoplay.json"; }

// ---------------------------------------------------------------------------------------------
// The run

int AutoPlayer::Begin() {
    t0_ = std::chrono::steady_clock::now();
    frame0_ = engine::Time::frameCount;
    time0_ = engine::Time::timeAsDouble;
    std::string why, text;
    if (!opt_.walkthroughFile.empty() && !engine::ReadTextFile(opt_.walkthroughFile, text)) {
        Fail("cannot read the walkthrough " + opt_.walkthroughFile);
        return 1;
    }
    if (opt_.walkthroughFile.empty() ? !walk_.Load(&why) : !walk_.Parse(text, &why)) {
        Fail(why);
        return 1;
    }
    lastStep_ = static_cast<int>(walk_.steps().size());
    if (opt_.until > 0) lastStep_ = std::min(lastStep_, opt_.until);
    if (opt_.resume) {
        std::string text;
        int saved = 0;
        if (engine::ReadTextFile(ProgressFile(), text)) {
            try {
                engine::Value v = engine::Value::Parse(text);
                saved = static_cast<int>(v["step"].AsInt());
                if (v.Has("mode")) opt_.mode = static_cast<int>(v["mode"].AsInt());
            } catch (const std::exception&) {
                saved = 0;
            }
        }
        if (saved <= 0 || saved >= static_cast<int>(walk_.steps().size())) {
            Fail("nothing to continue: " + ProgressFile() + " holds no step of a saved game");
            return 1;
        }
        stepIndex_ = saved;  // the next one
        continuing_ = true;
        Report("continuing after step " + std::to_string(saved) + " in " + ModeName(opt_.mode));
    } else if (opt_.from > 1) {
        if (std::string why = DevStartRefusal(); !why.empty()) {
            over_ = true;
            summary_.failure = why;
            Report("wraithmoor: " + why);
            return 2;  // a bad option, as for an unknown mode
        }
        devStarting_ = true;
        Report(std::string("new game in ") + ModeName(opt_.mode) + ", steps " + std::to_string(opt_.from) + " to " +
               std::to_string(lastStep_));
    } else {
        Report(std::string("new game in ") + ModeName(opt_.mode) + ", " + std::to_string(lastStep_) + " steps");
    }
    return 0;
}

int AutoPlayer::Run() {
    if (const int rc = Begin(); rc != 0) return rc;
    while (Tick()) {
    }
    return End();
}

int AutoPlayer::RunWindowed(engine::Window& window) {
    if (const int rc = Begin(); rc != 0) return rc;
    engine::WindowedRunOptions wr;
    wr.fixedDt = opt_.dt;
    wr.pace = opt_.pace;
    wr.beforeStep = [this] { return BeforeFrame(); };
    engine::RunWindowed(runtime_, window, wr);
    if (!over_) Fail("the window was closed");
    return End();
}

int AutoPlayer::End() {
    summary_.frames = engine::Time::frameCount - frame0_;
    summary_.gameSeconds = engine::Time::timeAsDouble - time0_;
    summary_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
    summary_.lastStep = stepIndex_;
    // Another walkthrough than the game's succeeds when all its steps were done.
    const bool labDone = !opt_.walkthroughFile.empty() && stepIndex_ >= static_cast<int>(walk_.steps().size()) &&
                         summary_.failure.empty();
    const double ratio = summary_.wallSeconds > 0 ? summary_.gameSeconds / summary_.wallSeconds : 0;
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s in %s: score time %s, deaths %d, life points used %d, sprays %d, hid %d times; "
                  "%lld frames, %.1f s of game in %.2f s (%.0fx real time)",
                  summary_.creditsReached ? "credits reached"
                  : summary_.stoppedAtUntil ? (opt_.saveAtUntil ? "stopped and saved" : "stopped")
                  : labDone                 ? "walkthrough finished"
                                            : "failed",
                  ModeName(opt_.mode), Clock(summary_.scoreTime).c_str(), summary_.deaths, summary_.lifePointsUsed,
                  summary_.spraysUsed, summary_.hides, static_cast<long long>(summary_.frames), summary_.gameSeconds,
                  summary_.wallSeconds, ratio);
    Report(line);
    return summary_.creditsReached || summary_.stoppedAtUntil || labDone ? 0 : 1;
}

bool AutoPlayer::BeforeFrame() {
    if (over_) return false;
    if (ranFrame_) {
        phaseTime_ += opt_.dt;
        stepTime_ += opt_.dt;
        if (engine::Time::timeAsDouble > opt_.maxGameSeconds) Fail("the game ran past its time limit");
    }
    ranFrame_ = true;
    if (!over_) Think();
    return !over_;
}

bool AutoPlayer::Tick() {
    if (!BeforeFrame()) return false;
    runtime_.Step(opt_.dt);
    return true;
}

void AutoPlayer::Report(const std::string& line) {
    if (opt_.out)
        *opt_.out << line << '\n' << std::flush;
    else
        engine::Debug::Log(line);
}

void AutoPlayer::Story(const std::string& line) {
    if (opt_.story) Report("  " + line);
}

void AutoPlayer::Fail(const std::string& what) {
    if (over_) return;
    over_ = true;
    ReleaseInput();
    std::ostringstream s;
    if (stepIndex_ < static_cast<int>(walk_.steps().size())) {
        const WalkStep& st = walk_.steps()[stepIndex_];
        s << "FAILED at step " << st.number << " (" << st.scene << " " << st.action << " " << st.object;
        if (!st.item.empty()) s << " with " << st.item;
        s << "): " << what;
    } else {
        s << "FAILED: " << what;
    }
    if (!trying_.empty()) s << "\n  trying: " << trying_;
    s << "\n  saw: " << Seen();
    summary_.failure = s.str();
    Report(summary_.failure);
}

// ---------------------------------------------------------------------------------------------
// What the bot sees

engine::Scene* AutoPlayer::ActiveScene() const { return engine::SceneManager::GetActiveScene(); }

std::string AutoPlayer::ActiveSceneName() const {
    engine::Scene* s = ActiveScene();
    return s ? s->name() : std::string();
}

// Which scene instance is up: what the bot looked up once a scene is looked up again after
// a change (a reload of the same scene included).
std::string AutoPlayer::SceneKey() const {
    engine::Scene* s = ActiveScene();
    return s ? s->name() + "@" + std::to_string(reinterpret_cast<uintptr_t>(s)) : std::string();
}

// The scene's mended and broken ladders; they neither come nor go while it is up.
const std::vector<engine::Ref<WoodStair>>& AutoPlayer::Stairs() {
    if (const std::string key = SceneKey(); key != stairsScene_) {
        stairsScene_ = key;
        stairs_.clear();
        for (WoodStair* ws : engine::FindObjectsOfType<WoodStair>()) stairs_.emplace_back(ws);
    }
    return stairs_;
}

// The beds to hide under, looked up again on a scene change and every few seconds (one can show
// later), not on every choice.
const std::vector<engine::Ref<GameObject>>& AutoPlayer::Beds() const {
    const std::string key = SceneKey();
    const double now = engine::Time::timeAsDouble;
    if (key != bedsScene_ || now - bedsAt_ > 5.0 || now < bedsAt_) {
        bedsScene_ = key;
        bedsAt_ = now;
        beds_.clear();
        for (GameObject* g : engine::GameObject::FindGameObjectsWithTag("Bed")) beds_.emplace_back(g);
    }
    return beds_;
}

GameObject* AutoPlayer::FindObject(const std::string& name) {
    engine::Scene* s = ActiveScene();
    if (!s) return nullptr;
    if (const std::string key = SceneKey(); namesScene_ != key) {
        names_.clear();
        namesScene_ = key;
        for (GameObject* root : s->GetRootGameObjects())
            Walk(root, [this](GameObject* g) {
                if (!names_.count(g->name)) names_[g->name].Reset(g);
            });
    }
    auto it = names_.find(name);
    if (it != names_.end() && it->second) return it->second.Get();
    // Objects made since (a spawned item, a pooled one): one more look.
    for (GameObject* root : s->GetRootGameObjects()) {
        GameObject* found = nullptr;
        Walk(root, [&](GameObject* g) {
            if (!found && g->name == name) found = g;
        });
        if (found) {
            names_[name].Reset(found);
            return found;
        }
    }
    return nullptr;
}

GameObject* AutoPlayer::FindUI(const std::string& path) const {
    engine::Scene* s = ActiveScene();
    return s ? s->FindPath(path) : nullptr;
}

bool AutoPlayer::Reachable(engine::Component* widget) const {
    if (!widget || !widget->gameObject()->activeInHierarchy()) return false;
    const engine::Rect r = engine::UIInput::ScreenRectOf(widget, engine::Rect());
    if (r.width <= 0 || r.height <= 0) return false;
    const Vector2 c = r.center();
    engine::Component* top = engine::UIInput::HitTest(c);
    return top && (top == widget || IsAncestor(widget->gameObject(), top->gameObject()));
}

engine::Button* AutoPlayer::HudButton(const char* which) const {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    const std::string w = which;
    engine::Ref<GameObject>* slot = w == "use"       ? &ui->useBtn
                                    : w == "hide"    ? &ui->hideBtn
                                    : w == "getout"  ? &ui->getoutBtn
                                    : w == "drop"    ? &ui->dropBtn
                                    : w == "crouch"  ? &ui->crouchBtn
                                    : w == "stand"   ? &ui->standBtn
                                                     : nullptr;
    if (!slot || !*slot) return nullptr;
    return (*slot)->GetComponent<engine::Button>();
}

bool AutoPlayer::PlayReady() const {
    PlayerController* p = PlayerController::Instance();
    UIManager* ui = UIManager::Instance();
    return p && ui && p->gameObject()->scene() == ActiveScene() && p->cameraMain;
}

bool AutoPlayer::IsCarried(GameObject* item) const {
    PlayerController* p = PlayerController::Instance();
    if (!p || !item) return false;
    for (auto& [key, ref] : p->listItemCaring)
        if (ref.Get() == item) return true;
    return false;
}

GameObject* AutoPlayer::LookedAt() const {
    PlayerController* p = PlayerController::Instance();
    return p && p->hit.any ? p->hit.object.Get() : nullptr;
}

bool AutoPlayer::LooksAt(GameObject* target) const {
    GameObject* h = LookedAt();
    return h && target && (IsAncestor(target, h) || IsAncestor(h, target));
}

std::string AutoPlayer::SeenHud() const {
    std::string out;
    UIManager* ui = UIManager::Instance();
    if (!ui) return "no HUD";
    for (const char* b : {"use", "hide", "getout", "drop", "crouch", "stand"}) {
        engine::Button* btn = HudButton(b);
        if (btn && btn->gameObject()->activeInHierarchy()) {
            if (!out.empty()) out += ",";
            out += b;
            if (std::string(b) == "use" && ui->useOrGrabTxt) out += "(" + ui->useOrGrabTxt->text + ")";
        }
    }
    return out.empty() ? "none" : out;
}

std::string AutoPlayer::Seen() const {
    std::ostringstream s;
    s << "scene " << (ActiveSceneName().empty() ? "none" : ActiveSceneName());
    if (PlayerController* p = PlayerController::Instance()) {
        const Vector3 at = p->transform()->position();
        char buf[96];
        std::snprintf(buf, sizeof buf, "; player at (%.1f, %.1f, %.1f) yaw %.0f pitch %.0f", at.x, at.y, at.z,
                      p->yRot, p->xRot);
        s << buf;
        GameObject* h = LookedAt();
        s << "; looking at " << (h ? h->Path() : std::string("nothing"));
        s << "; HUD buttons " << SeenHud();
        s << "; carrying ";
        if (p->listItemCaring.empty()) s << "nothing";
        for (size_t i = 0; i < p->listItemCaring.size(); ++i)
            s << (i ? "," : "") << p->listItemCaring[i].first
              << (p->listItemCaring[i].second.Get() == p->ItemCaring() ? "(in hand)" : "");
        if (p->isHiding) s << "; hiding";
        if (p->playerDied) s << "; dead";
    }
    s << "; nav path " << (pathStatus_ < 0 ? "none" : engine::NavMeshPathStatusName(static_cast<engine::NavMeshPathStatus>(pathStatus_)));
    if (pathStatus_ >= 0) s << " (" << path_.size() << " corners)";
    if (corner_ < path_.size()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, ", next corner (%.1f, %.1f, %.1f)", path_[corner_].x, path_[corner_].y,
                      path_[corner_].z);
        s << buf;
    }
    if (CutscenePlaying()) s << "; in a cutscene";
    if (EnemyBase* e = EnemyBase::Instance(); e && e->gameObject()->activeInHierarchy()) {
        static const char* kStates[] = {"attack", "patrol", "idle", "chasing the player", "after a sound", "howling", "looking about", "dying"};
        const int st = static_cast<int>(e->currentState);
        const Vector3 b = e->transform()->position();
        char buf[120];
        std::snprintf(buf, sizeof buf, "; the boss %s at (%.1f, %.1f, %.1f)", st >= 0 && st < 8 ? kStates[st] : "?", b.x, b.y, b.z);
        s << buf;
    }
    s << "; game time " << engine::Time::timeAsDouble;
    return s.str();
}

// Where to look on an object: the middle of its solid colliders, or of its trigger
// ones, else its position; later variants try nearer its top and its bottom.
Vector3 AutoPlayer::AimPoint(GameObject* target, int variant) const {
    bool any = false;
    Vector3 lo, hi;
    const engine::Collider* nearestVolume = NearestVolume(target);
    for (bool triggers : {false, true}) {
        for (engine::Collider* c : target->GetComponentsInChildren<engine::Collider>(false)) {
            if (c->isTrigger != triggers || !c->enabled()) continue;
            if (nearestVolume && c != nearestVolume) continue;
            const engine::Bounds b = c->bounds();
            if (!any) {
                lo = b.min();
                hi = b.max();
                any = true;
            } else {
                lo = Vector3(std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), std::min(lo.z, b.min().z));
                hi = Vector3(std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), std::max(hi.z, b.max().z));
            }
        }
        if (any) break;
    }
    if (!any) return target->transform()->position();
    const Vector3 c = (lo + hi) * 0.5f;
    if (variant % 5 == 1) {
        // The face turned to the eye, a little in from its edge: what shows of a thing set in another.
        PlayerController* p = PlayerController::Instance();
        if (p && p->cameraMain) {
            const Vector3 e = p->cameraMain->position();
            const Vector3 near(engine::Mathf::Clamp(e.x, lo.x, hi.x), engine::Mathf::Clamp(e.y, lo.y, hi.y),
                               engine::Mathf::Clamp(e.z, lo.z, hi.z));
            return near + (c - near) * 0.15f;
        }
    }
    const float h = (hi.y - lo.y) * 0.5f;
    static const float kDy[] = {0.0f, 0.0f, 0.35f, -0.35f, 0.6f};
    return Vector3(c.x, c.y + h * kDy[variant % 5], c.z);
}

void AutoPlayer::WatchCutscenes() {
    cutsceneSubs_.clear();
    engine::Scene* s = ActiveScene();
    if (!s) return;
    for (GameObject* root : s->GetRootGameObjects())
        for (CutSceneBase* cs : root->GetComponentsInChildren<CutSceneBase>(true)) {
            const std::string name = cs->gameObject()->name;
            const std::string key = s->name() + "/" + name;
            cutsceneSubs_.push_back(cs->finished.Subscribe([this, name, key](CutSceneBase*) {
                // Kept across the scene change a cutscene may end in.
                finishedCutscenes_.insert(key);
                Story("cutscene " + name + " played");
            }));
        }
}

// ---------------------------------------------------------------------------------------------
// Input

void AutoPlayer::ReleaseInput() {
    engine::Input::SetJoystick({0, 0});
    if (tap_.active && tap_.frame == 1) engine::Input::SetTouch(kFinger, {0, 0}, false);
    tap_.active = false;
}

bool AutoPlayer::TapButton(engine::Component* widget) {
    if (tap_.active) return true;
    if (!Reachable(widget)) return false;
    const engine::Rect r = engine::UIInput::ScreenRectOf(widget, engine::Rect());
    tap_.widget.Reset(widget);
    tap_.frame = 0;
    tap_.active = true;
    engine::Input::SetTouch(kFinger, r.center(), true);
    return true;
}

// Turns the view by a drag, as a finger on the look area would, at most kTurnRate a second.
void AutoPlayer::Look(float yawDeg, float pitchDeg) {
    PlayerController* p = PlayerController::Instance();
    UIManager* ui = UIManager::Instance();
    if (!p || !ui) return;
    const float maxStep = kTurnRate * opt_.dt;
    yawDeg = engine::Mathf::Clamp(yawDeg, -maxStep, maxStep);
    pitchDeg = engine::Mathf::Clamp(pitchDeg, -maxStep, maxStep);
    float scale = p->sensitivity;
    if (engine::TouchField* t = ui->touchField.Get()) scale *= t->mouseScale;
    if (std::abs(scale) < 1e-4f) return;
    float dy = pitchDeg / scale;
    if (p->invertLook) dy = -dy;
    engine::Input::AddLook({yawDeg / scale, dy});
}

// ---------------------------------------------------------------------------------------------
// The frame's decision

void AutoPlayer::Think() {
    // A tap lifts the frame after it went down, so the button sees a whole press.
    if (tap_.active) {
        if (tap_.frame == 0) {
            tap_.frame = 1;
            const engine::Rect r = engine::UIInput::ScreenRectOf(tap_.widget.Get(), engine::Rect());
            engine::Input::SetTouch(kFinger, tap_.widget ? r.center() : Vector2(), false);
            tap_.active = false;
        }
        return;
    }
    const std::string scene = ActiveSceneName();
    if (scene != lastScene_) {
        lastScene_ = scene;
        WatchCutscenes();
        if (!scene.empty()) Story("scene " + scene);
        if (!opt_.shotsDir.empty() && !scene.empty()) shotIn_ = 0.4f;
        path_.clear();
        pathStatus_ = -1;
        evading_ = hidden_ = false;
        ForgetTrail();
    }
    if (UIManager* ui = UIManager::Instance(); ui && ui->helper && ui->helper->activeInHierarchy() && ui->helperTxt) {
        if (ui->helperTxt->text != lastHelp_) {
            lastHelp_ = ui->helperTxt->text;
            Story("\"" + lastHelp_ + "\"");
        }
    } else {
        lastHelp_.clear();
    }
    if (continuing_) {
        if (RunContinue() == Status::Done) {
            continuing_ = false;
            // A scene that keeps no save was left for the last saved one: its first step.
            const std::string now = ActiveSceneName();
            if (stepIndex_ < lastStep_ && walk_.steps()[stepIndex_].scene != now)
                for (int i = 0; i < lastStep_; ++i)
                    if (walk_.steps()[i].scene == now) {
                        stepIndex_ = i;
                        break;
                    }
            Report("continued in " + now + " at step " + std::to_string(stepIndex_ + 1));
            ResetPhase();
        }
        return;
    }
    if (devStarting_) {
        RunDevStart();
        return;
    }
    if (shotIn_ >= 0 && (shotIn_ -= opt_.dt) < 0) {
        char name[64];
        std::snprintf(name, sizeof name, "/%02d-%s.png", ++shots_, scene.c_str());
        std::string why;
        auto* rs = engine::RenderSystem::Current();
        if (!rs || !rs->Screenshot(opt_.shotsDir + name, &why))
            Report("no picture of " + scene + ": " + (rs ? why : std::string("no renderer")));
        else
            Story(std::string("picture ") + (name + 1));
    }
    if (stepIndex_ >= lastStep_) {
        if (opt_.until > 0 && !opt_.saveAtUntil) {
            summary_.stoppedAtUntil = true;
            over_ = true;
            return;
        }
        if (opt_.until > 0 && !summary_.creditsReached && stepIndex_ < static_cast<int>(walk_.steps().size())) {
            if (!saving_) {
                saving_ = true;
                ResetPhase();
            }
            if (RunSaveAndQuit() == Status::Done) over_ = true;
            return;
        }
        over_ = true;
        return;
    }
    // Hiding, dying and cutscenes count toward the step's time too: a bot that hides for ever fails.
    if (stepStarted_ && stepTime_ > kStepTimeout) {
        Fail("the step took longer than its time limit");
        return;
    }
    if (HandleInterrupts()) return;
    if (!stepStarted_) StartStep();
    Status s = RunStep();
    if (s == Status::Done) FinishStep();
    else if (s == Status::Running && stepTime_ > kStepTimeout) Fail("the step took longer than its time limit");
}

void AutoPlayer::StartStep() {
    stepStarted_ = true;
    ResetPhase();
    stucks_ = 0;
    aimVariant_ = 0;
    aimTime_ = 0;
    closer_ = 0;
    side_ = 0;
    standTried_ = false;
    holdTotal_ = 0;
    const WalkStep& st = walk_.steps()[stepIndex_];
    crouchWanted_ = StartsWith(st.object, "low_passage");
    trying_ = st.action + " " + st.object;
}

void AutoPlayer::FinishStep() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    char buf[300];
    std::snprintf(buf, sizeof buf, "[%3d/%zu] %-14s %-11s %-24s%s t=%.1f", st.number, walk_.steps().size(),
                  st.scene.c_str(), st.action.c_str(), st.object.c_str(),
                  st.item.empty() ? "" : (" with " + st.item).c_str(), engine::Time::timeAsDouble);
    Report(buf);
    ++summary_.stepsDone;
    ReleaseInput();
    stepStarted_ = false;
    ++stepIndex_;
    if (st.action == "changeScene" && st.to == "MainMenu" && ActiveSceneName() == "MainMenu") {
        summary_.creditsReached = true;
        summary_.scoreTime = Prefs::GetFloat(PlayerPrefsKey::ScoreTime);
    }
}

void AutoPlayer::ResetPhase() {
    phase_ = 0;
    subPhase_ = 0;
    phaseTime_ = 0;
    stepTime_ = 0;
    attempts_ = 0;
    path_.clear();
    pathStatus_ = -1;
}

// ---------------------------------------------------------------------------------------------
// Interrupts: the spray prompt, the death screen, the boss

bool AutoPlayer::HandleInterrupts() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !PlayReady()) return false;
    // The spray prompt: tap it while it shows.
    if (ui->GuestUsePepperSprayUI && ui->GuestUsePepperSprayUI->activeInHierarchy()) {
        ReleaseInput();
        if (GameObject* b = ui->GuestUsePepperSprayUI->FindChild("SafeArea/Use"))
            if (auto* btn = b->GetComponent<engine::Button>(); btn && TapButton(btn)) {
                ++summary_.spraysUsed;
                Story("caught: pepper spray");
                return true;
            }
        return true;
    }
    // The death screen: spend a life point, or ask for one, as the mode allows.
    if (ui->DeadUI && ui->DeadUI->activeInHierarchy()) {
        ReleaseInput();
        if (!wasDead_) {
            wasDead_ = true;
            ++summary_.deaths;
            Story("caught: dead" + std::string(getenv("WM_BOTDEBUG") ? " " + Seen() : ""));
        }
        deadFor_ += opt_.dt;
        // A tap that did not take the screen away spent nothing: then ask for a point.
        if (deadTapAt_ < 0 || deadFor_ - deadTapAt_ > 1.0f) {
            const bool askFirst = deadTapAt_ >= 0 && lastDeadTap_ == 1;
            if (!askFirst && ui->useLifePointBtn && TapButton(ui->useLifePointBtn.Get())) {
                deadTapAt_ = deadFor_;
                lastDeadTap_ = 1;
                return true;
            }
            if (ui->getLifePointBtn && ui->getLifePointBtn->interactable && TapButton(ui->getLifePointBtn.Get())) {
                Story("a life point requested");
                deadTapAt_ = deadFor_;
                lastDeadTap_ = 2;
                return true;
            }
        }
        if (deadFor_ > 6.0f) Fail("dead with no life point left to spend or request");
        return true;
    }
    const bool overScreen = ui->EndGameUI && ui->EndGameUI->activeInHierarchy();
    PlayerController* alive = PlayerController::Instance();
    if (wasDead_ && deadTapAt_ >= 0 && !overScreen && alive && !alive->playerDied) {
        ++summary_.lifePointsUsed;
        Story("a life point spent; play goes on");
        // Back on its feet the bot looks about afresh: the boss was sent elsewhere.
        evading_ = hidden_ = false;
        bed_.Reset();
        path_.clear();
        pathStatus_ = -1;
    }
    wasDead_ = false;
    deadFor_ = 0;
    deadTapAt_ = -1;
    lastDeadTap_ = 0;
    // The end screen: no life point was left to spend, the game is over.
    if (overScreen) {
        const std::string tally =
            " (" + std::to_string(summary_.deaths) + " deaths, " + std::to_string(summary_.lifePointsUsed) + " life points used)";
        // The HUD's countdown last read at nothing left: time ran out, nobody caught the player.
        if (countdownLeft_ >= 0 && countdownLeft_ < 3.0f) Fail("the countdown ran out: the game is over" + tally);
        else Fail("caught with no life point left: the game is over" + tally);
        return true;
    }
    // Dead and the screens not up yet (the catch's cutscene): nothing to do but wait.
    if (PlayerController* p = PlayerController::Instance(); p && p->playerDied) {
        ReleaseInput();
        return true;
    }
    if (CutscenePlaying()) {
        engine::Input::SetJoystick({0, 0});
        const WalkStep& st = walk_.steps()[stepIndex_];
        // A cutscene the step waits for is the step's business (it may skip it).
        if (st.action == "wait") return false;
        return true;
    }
    return HandleBoss();
}

// The bed to run for: of those the player reaches before her, the nearest; else the one
// that keeps the player furthest ahead of her. A bed past her is no refuge.
GameObject* AutoPlayer::ChooseBed(EnemyBase* boss, GameObject* except, float* leadOut, bool walking) const {
    PlayerController* p = PlayerController::Instance();
    if (!p) return nullptr;
    const Vector3 from = p->transform()->position();
    const bool bossOn = boss && boss->gameObject()->activeInHierarchy();
    const Vector3 her = bossOn ? boss->transform()->position() : Vector3();
    const float vPlayer = std::max(0.5f, p->runSpeed);
    const float vBoss = bossOn ? std::max(0.5f, walking ? boss->partrolSpeed : boss->runSpeed) : 1.0f;
    GameObject* best = nullptr;
    float bestLen = 1e9f, bestLead = -1e9f;
    bool bestSafe = false;
    for (const auto& ref : Beds()) {
        GameObject* g = ref.Get();
        if (!g || !g->activeInHierarchy() || g == except) continue;
        engine::NavMeshPath np, hp;
        Vector3 goal;
        if (!engine::NavMesh::SamplePosition(g->transform()->position(), goal, 2.5f)) continue;
        engine::NavMesh::CalculatePath(from, goal, np);
        if (np.status != engine::NavMeshPathStatus::PathComplete) continue;
        const float len = np.Length();
        float lead = 1e9f;
        if (bossOn) {
            engine::NavMesh::CalculatePath(her, goal, hp);
            const float herLen = hp.status == engine::NavMeshPathStatus::PathComplete ? hp.Length() : 1e9f;
            // Seconds she arrives after the player, less the time to get under it.
            lead = herLen / vBoss - len / vPlayer - 1.0f;
            // A way that runs past her is cut short by her reach (nearer her than the player is
            // now, within her arm; a stunned boss is still a body in the way).
            const float now = Flat(from, her);
            if (lead > -5.0f)
                AlongWay(np.corners, 0.5f, true, [&](const Vector3& q, float) {
                    const float dq = Flat(q, her);
                    if (dq < 2.5f && dq < now - 0.2f && std::abs(q.y - her.y) < 2.0f) lead = -5.0f;
                    return lead > -5.0f;
                });
        }
        const bool safe = lead > 0;
        if ((safe && (!bestSafe || len < bestLen)) || (!safe && !bestSafe && lead > bestLead)) {
            best = g;
            bestLen = len;
            bestLead = lead;
            bestSafe = safe;
        }
    }
    if (leadOut) *leadOut = bestLead;
    return best;
}

// Off to a bed, the step left where it was.
void AutoPlayer::BeginHide(GameObject* bed, const std::string& why, float lead) {
    PlayerController* p = PlayerController::Instance();
    bed_.Reset(bed);
    unnoticed_ = why == "keeping off" || why == "cornered";
    retreating_ = false;
    bedTimer_ = 0;
    bedFrom_ = p ? p->transform()->position() : Vector3();
    evading_ = true;
    calm_ = 0;
    path_.clear();
    pathStatus_ = -1;
    char ahead[48] = "";
    if (lead < 1e8f) std::snprintf(ahead, sizeof ahead, " (%.1f s ahead of her)", lead);
    Story(why + ": running for " + bed->name + ahead);
}

// A chase breaks the step off: the bot runs for the nearest bed, hides under it, waits
// until the boss has gone quiet a while, and gets out.
bool AutoPlayer::HandleBoss() {
    EnemyBase* boss = EnemyBase::Instance();
    PlayerController* p = PlayerController::Instance();
    if (!p) return false;
    const bool bossOn = boss && boss->gameObject()->activeInHierarchy();
    // After the player: chasing, or about to attack.
    const bool chasing = bossOn && (boss->isChasePlayer || boss->currentState == TypeBehavior::ChasePlayer ||
                                    boss->currentState == TypeBehavior::Attack);
    const float bossDist = bossOn ? (boss->transform()->position() - p->transform()->position()).magnitude() : 1e9f;
    // WM_BOTTRACE: where both stand, twice a game second (for reading a catch afterwards).
    static const bool trace = std::getenv("WM_BOTTRACE") != nullptr;
    if (trace && bossOn && (traceIn_ -= opt_.dt) <= 0) {
        traceIn_ = 0.5f;
        const Vector3 me = p->transform()->position(), her = boss->transform()->position();
        char line[200];
        std::snprintf(line, sizeof line, "  . me (%.1f %.1f %.1f) her (%.1f %.1f %.1f) %.1f m, state %d, stick (%.1f %.1f)%s%s%s%s", me.x,
                      me.y, me.z, her.x, her.y, her.z, bossDist, static_cast<int>(boss->currentState),
                      engine::Input::joystick().x, engine::Input::joystick().y,
                      p->movermentState == PlayerController::MovementState::Ladder ? " ladder" : "", p->isHiding ? " hidden" : "",
                      evading_ ? " evading" : "", bed_ ? (" " + bed_->name).c_str() : "");
        Story(std::string(line) + " [" + trying_ + (Crouched() ? ", crouched" : "") + "]");
    }
    if (bossOn) WatchHer(boss);
    UpdateBudget();
    // Half-way up a ladder there is nowhere to run but on.
    if ((ladder_ && ladderPhase_ >= 2) || p->movermentState == PlayerController::MovementState::Ladder) return false;
    if (p->isHiding) {
        ReleaseInput();
        // Out only once she has gone quiet and is beyond her detection range by the distance the
        // bot keeps (her sight reaches no farther), and not walking this way from a little beyond.
        // After a long wait, out anyway.
        const float senses = bossOn ? std::max(6.0f, boss->detectRange + CautionMargin()) : 6.0f;
        const bool seen = bossOn && (bossDist < senses || (herRate_ > 0.3f && bossDist < senses + 4.0f));
        hiddenFor_ += opt_.dt;
        holdTotal_ += opt_.dt;  // waiting under a bed spends the step's patience too
        calm_ = chasing || seen ? 0 : calm_ + opt_.dt;
        // A long wait lowers the bar: out once she is just past her detection range, and at last
        // whenever she is not after the player (her round may pass the bed for ever).
        const bool waitedLong = !chasing && ((hiddenFor_ > 90.0f && bossDist > (bossOn ? boss->detectRange + 0.5f : 0)) ||
                                             hiddenFor_ > 180.0f);
        if (chasing) unnoticed_ = false;
        if (calm_ >= (unnoticed_ ? kCalmUnnoticed : kCalmBeforeLeaving) || waitedLong) {
            if (engine::Button* out = HudButton("getout"); out && TapButton(out)) {
                Story("out of the hiding place");
                sinceOut_ = 0;
                evading_ = hidden_ = false;
                path_.clear();
                pathStatus_ = -1;
            }
        }
        return true;
    }
    // Coming closer and near her detection range (within it she finds the player, seen or not):
    // under a bed she will not reach first, before she notices.
    // (Her own step toward the player counts, not the player's: getting out of a bed is no sign.)
    const Vector3 herNow = bossOn ? boss->transform()->position() : Vector3();
    const bool comes = bossOn && (herNow - p->transform()->position()).magnitude() <
                                     (lastHerAt_ - p->transform()->position()).magnitude() - 0.005f;
    lastHerAt_ = herNow;
    sinceOut_ += opt_.dt;
    const bool closing = bossOn && !chasing && comes && sinceOut_ > 10.0f && boss->currentState != TypeBehavior::Die &&
                         std::abs(herNow.y - p->transform()->position().y) < 2.0f && bossDist < boss->detectRange + 3.0f;
    // Down beside the player (the spray): off to a bed that does not lie past her, or else away
    // from her, before she gets up.
    if (bossOn && boss->currentState == TypeBehavior::Die && !evading_ && bossDist < boss->detectRange + 2.0f) {
        float lead = 0;
        if (GameObject* bed = ChooseBed(boss, nullptr, &lead); bed && lead > -5.0f) {
            BeginHide(bed, "she is down", lead);
        } else {
            if (!retreating_) StartRetreat(boss, "she is down: away from her");
            return FollowRetreat();
        }
    }
    if (!chasing && !closing && !evading_) return KeepOff(boss);
    if (!evading_) {
        float lead = 0;
        bed_.Reset(ChooseBed(boss, nullptr, &lead));
        if (!bed_) return chasing ? false : KeepOff(boss);  // nowhere to hide: keep going
        if (!chasing && lead < 0.5f) {
            bed_.Reset();  // no bed to reach unseen: keep off her instead
            return KeepOff(boss);
        }
        BeginHide(bed_.Get(), chasing ? "chased" : "she comes near", lead);
    }
    if (!bed_) {
        evading_ = false;
        return false;
    }
    // Held up on the way (she stands in a narrow flight, a door will not give): another bed.
    bedTimer_ += opt_.dt;
    if (bedTimer_ >= 3.0f) {
        const bool held = Flat(p->transform()->position(), bedFrom_) < 0.3f;
        bedFrom_ = p->transform()->position();
        bedTimer_ = 0;
        if (held)
            if (GameObject* other = ChooseBed(boss, bed_.Get()); other && other != bed_.Get()) {
                bed_.Reset(other);
                path_.clear();
                pathStatus_ = -1;
                Story("held up: running for " + other->name);
            }
    }
    const std::string before = trying_;
    trying_ = "hide under " + bed_->name;
    // The last metres with the eyes on the bed: under it the moment the ray finds it.
    faceTarget_ = true;
    Status w = WalkTo(bed_.Get(), kArrive);
    faceTarget_ = false;
    if (w == Status::Failed) {
        evading_ = false;
        trying_ = before;
        return false;
    }
    const bool ready = LooksAt(bed_.Get()) && !Crouched();
    if (w == Status::Running && !ready) return true;
    if (!ready) {
        engine::Input::SetJoystick({0, 0});
        if (AimAt(bed_.Get()) != Status::Done) return true;
    }
    // Nobody gets under a bed crouching: up first.
    if (Crouched()) {
        if (engine::Button* up = HudButton("stand")) TapButton(up);
        return true;
    }
    if (engine::Button* hide = HudButton("hide"); hide && TapButton(hide)) {
        ++summary_.hides;
        Story("hiding under " + bed_->name);
        hidden_ = true;
        hiddenFor_ = 0;
    }
    trying_ = before;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Skills

// Along a navigation path by the stick, facing the way it goes; stuck against a closed
// door, it opens the door.
AutoPlayer::Status AutoPlayer::WalkTo(GameObject* target, float arrive, bool toTrigger) {
    PlayerController* p = PlayerController::Instance();
    if (!p || !target) return Status::Failed;
    const Vector3 at = p->transform()->position();
    const Vector3 aim = AimPoint(target, 0);
    float want = std::max(0.25f, arrive - closer_);
    if (walkTarget_.Get() != target) {
        walkTarget_.Reset(target);
        path_.clear();
        pathStatus_ = -1;
        stucks_ = 0;
        bestDist_ = 1e9f;
        sinceNearer_ = 0;
    }
    if (OpenDoorInWay()) return Status::Running;
    // On a ladder already (a use step put the player on it): climb on toward the object's storey.
    if (!ladder_ && p->movermentState == PlayerController::MovementState::Ladder) {
        // Toward the end whose floor is the object's (a player stands about a metre above it).
        bool up = aim.y > at.y;
        for (const auto& ref : Stairs())
            if (WoodStair* ws = ref.Get(); ws && ws->finishPositionUp && ws->finishPositionDown &&
                Flat(ws->finishPositionUp->position(), at) < 1.5f)
                up = std::abs(ws->finishPositionUp->position().y - (aim.y + 1.0f)) <
                     std::abs(ws->finishPositionDown->position().y - (aim.y + 1.0f));
        engine::Input::SetJoystick({0, up ? 1.0f : -1.0f});
        return Status::Running;
    }
    if (ladder_ && !ladderWalk_) {
        const Status s = ClimbLadder();
        if (s == Status::Running) return s;
        ladder_.Reset();
        walkTarget_.Reset(target);
        path_.clear();
        pathStatus_ = -1;
        if (s == Status::Failed) return s;
    }
    if (CrawlPosture()) return Status::Running;
    // Sent round to one side of it: arrived only there.
    Vector3 arriveAt = aim;
    if (side_ > 0) {
        arriveAt = aim + Vector3(kAround[side_][0], 0, kAround[side_][1]) * 1.0f;
        want = 0.35f;
    }
    float dist = Flat(at, arriveAt);
    const float dy = std::abs((aim.y) - (at.y));
    // Arrived: near it, and on its storey (standing on the floor above, a thing can be within
    // reach by height and still out of sight).
    const bool onItsStorey = dy < 2.2f && aim.y > at.y - 1.3f;
    // Held short of it by its own body (a hand on a statue): as near as a player gets.
    const bool heldShort = !toTrigger && dist <= want + 0.8f && sinceNearer_ > 3.0f && corner_ >= path_.size() &&
                           pathStatus_ == static_cast<int>(engine::NavMeshPathStatus::PathComplete);
    if ((dist <= want || heldShort) && (toTrigger || onItsStorey)) {
        engine::Input::SetJoystick({0, 0});
        return Status::Done;
    }
    repathIn_ -= opt_.dt;
    if (pathStatus_ < 0 || repathIn_ <= 0) {
        repathIn_ = 1.0f;
        Vector3 from = at;
        engine::NavMesh::SamplePosition(at, from, 2.5f);
        // The nearest mesh point to an object may lie behind a wall: of the points round
        // it, the way that ends nearest the object wins, then the shortest.
        engine::NavMeshPath np, best;
        float bestEnd = 1e9f, bestLen = 1e9f;
        // What the object stands on (a floor, a table, a mantel): its own storey's mesh is found
        // from there, not the floor of the storey above it.
        float standY = aim.y;
        bool stands = false;
        {
            static const int ground = engine::LayerMask::GetMask({"Default", "Ground", "Wall"});
            engine::RaycastHit down;
            if (engine::Physics::Raycast(aim, Vector3(0, -1, 0), down, 4.0f, ground, engine::QueryTriggerInteraction::Ignore))
                standY = down.point.y + 0.1f, stands = true;
        }
        for (size_t k = 0; k < std::size(kAround); ++k) {
            // Sent round to a side: only the places on that side.
            if (side_ > 0 && k != static_cast<size_t>(side_)) continue;
            const auto& o = kAround[k];
            const float r = side_ > 0 ? std::max(1.0f, want) : std::max(0.6f, want * 0.8f);
            Vector3 goal;
            const float gy = stands ? standY : at.y < aim.y - 1.5f ? aim.y : std::min(aim.y, at.y);
            if (!engine::NavMesh::SamplePosition(Vector3(aim.x + o[0] * r, gy, aim.z + o[1] * r), goal, 2.0f))
                continue;
            engine::NavMesh::CalculatePath(from, goal, np);
            if (np.status == engine::NavMeshPathStatus::PathInvalid || np.corners.empty()) continue;
            float end = Flat(np.corners.back(), aim) + std::abs(np.corners.back().y - aim.y) * 0.3f;
            // A floor above the object is the storey over it: no place to reach it from.
            if (np.corners.back().y > aim.y + 0.3f) end += 5.0f;
            const float len = np.Length();
            if (end < bestEnd - 0.3f || (end < bestEnd + 0.3f && len < bestLen)) {
                bestEnd = std::min(bestEnd, end);
                bestLen = len;
                best = np;
            }
        }
        np = best;
        // The way ends on another storey than the object: perhaps a ladder goes there.
        const bool otherStorey = np.corners.empty() || np.status != engine::NavMeshPathStatus::PathComplete ||
                                 std::abs(np.corners.back().y - aim.y) > 1.5f;
        if (!ladderWalk_ && otherStorey && std::abs(at.y - aim.y) > 1.5f && FindLadderWay(from, aim, bestEnd))
            return Status::Running;
        CrawlIfShorter(at, aim, np);
        pathStatus_ = static_cast<int>(np.status);
        path_ = np.corners;
        WidenTurns(path_);
        corner_ = 0;
        if (np.status == engine::NavMeshPathStatus::PathInvalid) {
            if (++attempts_ > 5) return Status::Failed;
            path_.clear();
        }
    }
    // The next corner not yet reached.
    while (corner_ < path_.size() && Flat(at, path_[corner_]) < 0.35f) ++corner_;
    // Past the end of a partial path (the mesh is the boss's: a door's hole in it is no wall
    // to a player) the bot walks straight on; only the bodies in the way stop it.
    Vector3 next = corner_ < path_.size() ? path_[corner_] : aim;
    if (corner_ >= path_.size() && pathStatus_ == static_cast<int>(engine::NavMeshPathStatus::PathPartial) &&
        dist > want + 1.0f && stucks_ > 5)
        return Status::Failed;
    Vector3 dir(next.x - at.x, 0, next.z - at.z);
    const float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    if (len < 1e-3f) {
        engine::Input::SetJoystick({0, 0});
        return Status::Running;
    }
    dir = dir * (1.0f / len);
    dir = AvoidWalls(at, dir);
    // Face the way: the view turns toward it, level.
    if (faceTarget_ && dist < kArrive + 1.5f) {
        // Eyes on the target while the stick still follows the way.
        const Vector3 eye = p->cameraMain ? p->cameraMain->position() : at;
        const Vector3 d = AimPoint(target, 0) - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        Look(Wrap180(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg - p->yRot),
             std::atan2(d.y, std::max(flat, 1e-3f)) * engine::Mathf::Rad2Deg - p->xRot);
    } else {
        const float yawWant = std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg;
        const float yawErr = Wrap180(yawWant - p->yRot);
        Look(yawErr, -p->xRot * 0.2f);
    }
    Vector2 stick = StickFor(dir);
    if (sidestep_ > 0) {
        sidestep_ -= opt_.dt;
        stick = Vector2((stucks_ % 2) ? 1.0f : -1.0f, -0.3f);
    }
    const float m = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (m > 1e-3f) stick = stick * (1.0f / m);
    // Slower on the last half metre, so it does not run past a small trigger.
    if (dist < want + 0.5f) stick = stick * 0.5f;
    engine::Input::SetJoystick(stick);
    // The boss standing in the way (stunned, searching) is waited out, not a dead end.
    EnemyBase* boss = EnemyBase::Instance();
    const bool bossInWay = boss && boss->gameObject()->activeInHierarchy() &&
                           Flat(boss->transform()->position(), at) < 2.5f;
    const bool held = bossInWay || HeldByShutDoor(dir);
    if (held) sinceNearer_ = 0;
    // No nearer for a long while: there is no way a player could find either.
    if (dist < bestDist_ - 0.5f) {
        bestDist_ = dist;
        sinceNearer_ = 0;
    } else if ((sinceNearer_ += opt_.dt) > 40.0f) {
        return Status::Failed;
    }
    // Walked into a closed door: open it at once (a chase leaves no time to wait for a stuck).
    const float moved = Flat(at, lastAt_);
    lastAt_ = at;
    blockedFor_ = moved < 0.2f * opt_.dt ? blockedFor_ + opt_.dt : 0;
    if (blockedFor_ > 0.3f)
        if (GameObject* h = LookedAt(); h && h->CompareTag("Door") && h != target && !AlreadyOpen(h)) {
            doorInWay_.Reset(h);
            blockedFor_ = 0;
        }
    // Stuck: the same place for a while with the stick pushed.
    stuckTimer_ += opt_.dt;
    if (stuckTimer_ >= 1.5f) {
        if (Flat(at, stuckFrom_) < 0.15f) {
            ++stucks_;
            repathIn_ = 0;
            // A closed door ahead: open it, as a player would.
            if (GameObject* h = LookedAt(); h && h->CompareTag("Door") && h != target && !AlreadyOpen(h)) {
                doorInWay_.Reset(h);
            } else {
                sidestep_ = 0.6f;
            }
            if (held) stucks_ = std::min(stucks_, 4);
            if (stucks_ > 8) return Status::Failed;
        } else {
            stucks_ = std::max(0, stucks_ - 1);
        }
        stuckFrom_ = at;
        stuckTimer_ = 0;
    }
    return Status::Running;
}

// Whiskers: the mesh is cut for the boss's narrower body, so a thin rail or a post the
// path brushes would catch the player; a wall close at one side pushes the way off it.
Vector3 AutoPlayer::AvoidWalls(const Vector3& at, Vector3 dir) const {
    static const int mask = engine::LayerMask::GetMask({"Default", "Wall", "Door", "Interact"});
    const Vector3 side(dir.z, 0, -dir.x);
    Vector3 push;
    for (float sgn : {1.0f, -1.0f})
        for (float ahead : {0.0f, 0.35f}) {
            engine::RaycastHit wh;
            const Vector3 ray = (side * sgn + dir * ahead).normalized();
            if (engine::Physics::Raycast(at + Vector3(0, -0.4f, 0), ray, wh, 0.7f, mask, engine::QueryTriggerInteraction::Ignore))
                push = push - ray * (0.7f - wh.distance);
        }
    push.y = 0;
    if (push.magnitude() > 1e-3f) {
        dir = (dir + push * 1.5f);
        dir.y = 0;
        if (dir.magnitude() > 1e-3f) dir = dir.normalized();
    }
    return dir;
}

// A way on the floor as the stick in the body's frame.
Vector2 AutoPlayer::StickFor(const Vector3& dir) const {
    PlayerController* p = PlayerController::Instance();
    if (!p) return {};
    const Vector3 fwd = p->transform()->forward();
    const Vector3 right = p->transform()->right();
    return {dir.x * right.x + dir.z * right.z, dir.x * fwd.x + dir.z * fwd.z};
}

// The mesh keeps the boss's narrower body off the walls: where the way turns round a post or
// the end of a balustrade, the player's wider one would catch on it. Each turning corner moves
// out, away from what it turns round, as far as the room beside it allows.
void AutoPlayer::WidenTurns(std::vector<Vector3>& corners) const {
    static const int mask = engine::LayerMask::GetMask({"Default", "Wall", "Door"});
    const float want = kPlayerRadius - kMeshRadius + 0.1f;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        Vector3 d1(corners[i].x - corners[i - 1].x, 0, corners[i].z - corners[i - 1].z);
        Vector3 d2(corners[i + 1].x - corners[i].x, 0, corners[i + 1].z - corners[i].z);
        if (d1.magnitude() < 0.05f || d2.magnitude() < 0.05f) continue;
        d1 = d1.normalized();
        d2 = d2.normalized();
        Vector3 out = d1 - d2;
        if (out.magnitude() < 0.3f) continue;  // nearly straight on
        out = out.normalized();
        float move = want;
        const Vector3 from = corners[i] + Vector3(0, 0.5f, 0);
        engine::RaycastHit h;
        if (engine::Physics::Raycast(from, out, h, want + kPlayerRadius, mask, engine::QueryTriggerInteraction::Ignore))
            move = std::max(0.0f, h.distance - kPlayerRadius);
        corners[i] = corners[i] + out * move;
    }
}

// Of the mended ladders, one whose end here the mesh reaches and whose other end leads nearer
// the object than the way on this storey does.
bool AutoPlayer::FindLadderWay(const Vector3& from, const Vector3& aim, float directEnd) {
    Vector3 goal;
    if (!engine::NavMesh::SamplePosition(aim, goal, 2.5f)) return false;
    for (const auto& ref : Stairs()) {
        WoodStair* ws = ref.Get();
        if (!ws || !ws->isComplete || !ws->finishPositionUp || !ws->finishPositionDown) continue;
        for (bool down : {true, false}) {
            engine::Transform* here = down ? ws->finishPositionUp.Get() : ws->finishPositionDown.Get();
            engine::Transform* there = down ? ws->finishPositionDown.Get() : ws->finishPositionUp.Get();
            if (std::abs(here->position().y - from.y) > 1.5f) continue;
            engine::NavMeshPath a, b;
            Vector3 h, t;
            if (!engine::NavMesh::SamplePosition(here->position(), h, 1.5f) ||
                !engine::NavMesh::SamplePosition(there->position(), t, 1.5f))
                continue;
            if (!engine::NavMesh::CalculatePath(from, h, a)) continue;
            engine::NavMesh::CalculatePath(t, goal, b);
            if (b.corners.empty()) continue;
            const float end = Flat(b.corners.back(), aim) + std::abs(b.corners.back().y - aim.y) * 0.3f;
            if (end > directEnd - 1.0f) continue;
            ladder_.Reset(ws->gameObject());
            ladderFoot_.Reset(here->gameObject());
            ladderDown_ = down;
            ladderPhase_ = 0;
            ladderTime_ = 0;
            ladderWait_ = 0;
            Story(std::string("to the ladder ") + ws->gameObject()->name + (down ? " (down)" : " (up)"));
            return true;
        }
    }
    return false;
}

// To the ladder's end, look at it, Use, and the stick up or down till it lets go at the far end.
AutoPlayer::Status AutoPlayer::ClimbLadder() {
    PlayerController* p = PlayerController::Instance();
    if (!p || !ladder_ || !ladderFoot_) return Status::Failed;
    ladderTime_ += opt_.dt;
    const std::string stair = ladder_->name;
    switch (ladderPhase_) {
    case 0: {
        trying_ = "walk to the ladder " + stair;
        // The foot is on another storey now (the player went up or down meanwhile): plan again.
        if (std::abs(ladderFoot_->transform()->position().y - p->transform()->position().y) > 1.5f) return Status::Done;
        ladderWalk_ = true;
        const Status s = WalkTo(ladderFoot_.Get(), 0.45f);
        ladderWalk_ = false;
        if (s != Status::Done) return s;
        engine::Input::SetJoystick({0, 0});
        ladderPhase_ = 1;
        aimTime_ = 0;
        aimVariant_ = 0;
        return Status::Running;
    }
    case 1:
        trying_ = "look at the ladder " + stair;
        engine::Input::SetJoystick({0, 0});
        // Down into her reach: a player looks first, and waits up here, where she cannot follow,
        // while she is about the ladder's foot or walking toward it.
        if (ladderDown_ && ladderWait_ < kLadderWaitMax)
            if (auto* ws = ladder_->GetComponent<WoodStair>(); ws && ws->finishPositionDown)
                if (EnemyBase* boss = EnemyBase::Instance();
                    boss && boss->gameObject()->activeInHierarchy() && boss->currentState != TypeBehavior::Die) {
                    const Vector3 foot = ws->finishPositionDown->position();
                    const Vector3 her = boss->transform()->position();
                    const float d = (her - foot).magnitude();
                    const bool comes = d < (lastHerAt_ - foot).magnitude() - 0.005f;
                    lastHerAt_ = her;
                    if (d < boss->detectRange + 4.0f || (comes && d < boss->detectRange + 9.0f)) {
                        if (ladderWait_ == 0) Story("waiting at the top of " + stair + ": she is near its foot");
                        ladderWait_ += opt_.dt;
                        ladderTime_ = 0;
                        trying_ = "wait at the top of " + stair;
                        return Status::Running;
                    }
                }
        if (AimAt(ladder_.Get()) == Status::Done)
            if (engine::Button* use = HudButton("use"); use && TapButton(use)) {
                ladderPhase_ = 2;
                ladderTime_ = 0;
            }
        // Something stands between (the boss, stunned at its foot): plan the way afresh.
        if (ladderTime_ > 12.0f) return Status::Done;
        return Status::Running;
    case 2:
        trying_ = std::string("climb ") + (ladderDown_ ? "down " : "up ") + stair;
        if (p->movermentState == PlayerController::MovementState::Ladder) {
            engine::Input::SetJoystick({0, ladderDown_ ? -1.0f : 1.0f});
            ladderPhase_ = 3;
        } else if (ladderTime_ > 2.0f) {
            ladderPhase_ = 1;  // the press missed: look again
            ladderTime_ = 0;
        }
        return Status::Running;
    case 3:
        if (p->movermentState == PlayerController::MovementState::Ladder) {
            engine::Input::SetJoystick({0, ladderDown_ ? -1.0f : 1.0f});
            // Held (she stands stunned at its foot): it waits on the ladder; the step's own time
            // limit is the bound.
            return Status::Running;
        }
        // Let go: the game walks the player off onto the floor.
        engine::Input::SetJoystick({0, 0});
        ladderPhase_ = 4;
        ladderTime_ = 0;
        return Status::Running;
    default:
        if (ladderTime_ < 0.8f) return Status::Running;
        Story(std::string("climbed ") + (ladderDown_ ? "down " : "up ") + stair);
        return Status::Done;
    }
}

// A closed door the bot walked into: look at it and press Use, as a player would.
bool AutoPlayer::OpenDoorInWay() {
    if (!doorInWay_) return false;
    engine::Input::SetJoystick({0, 0});
    trying_ = "open " + doorInWay_->name + " on the way";
    if (AimAt(doorInWay_.Get()) == Status::Done) {
        if (engine::Button* use = HudButton("use"); use && TapButton(use)) {
            Story("opened " + doorInWay_->name + " on the way");
            doorInWay_.Reset();
            stuckTimer_ = 0;
        }
    } else if (aimTime_ > 3.0f) {
        doorInWay_.Reset();
        aimTime_ = 0;
    }
    return true;
}

// Turns the view until the interaction ray rests on the object.
AutoPlayer::Status AutoPlayer::AimAt(GameObject* target) {
    PlayerController* p = PlayerController::Instance();
    if (!p || !p->cameraMain || !target) return Status::Failed;
    aimTime_ += opt_.dt;
    if (StepBackToSee(target)) return Status::Running;
    const Vector3 eye = p->cameraMain->position();
    const Vector3 pt = AimPoint(target, aimVariant_);
    const Vector3 d = pt - eye;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    const float yawWant = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float pitchWant = std::atan2(d.y, std::max(flat, 1e-3f)) * engine::Mathf::Rad2Deg;
    const float yawErr = Wrap180(yawWant - p->yRot);
    const float pitchErr = pitchWant - p->xRot;
    Look(yawErr, pitchErr);
    // Settled: the view has caught up with the drag.
    const float bodyYaw = p->transform()->eulerAngles().y;
    const bool settled = std::abs(yawErr) < 2.0f && std::abs(pitchErr) < 2.0f &&
                         std::abs(Wrap180(bodyYaw - p->yRot)) < 3.0f;
    if (settled && LooksAt(target)) {
        aimTime_ = 0;
        return Status::Done;
    }
    if (aimTime_ > 1.5f) {
        aimTime_ = 0;
        ++aimVariant_;
    }
    return Status::Running;
}

// The item the step needs goes into the hand by a tap on its slot in the carried-item bar.
AutoPlayer::Status AutoPlayer::EnsureInHand(const std::string& itemObject) {
    PlayerController* p = PlayerController::Instance();
    UIManager* ui = UIManager::Instance();
    if (!p || !ui) return Status::Failed;
    GameObject* item = Carried(itemObject);
    if (!item) return Status::Failed;
    if (InHand(item)) return Status::Done;
    std::string key;
    for (auto& [k, ref] : p->listItemCaring)
        if (ref.Get() == item) key = k;
    if (!ui->listItemCaringUI) return Status::Failed;
    for (ItemDisplayIconItem* slot : ui->listItemCaringUI->GetComponentsInChildren<ItemDisplayIconItem>(false)) {
        if (slot->itemName != key) continue;
        engine::Component* w = slot->toggle ? static_cast<engine::Component*>(slot->toggle.Get())
                                            : slot->gameObject()->GetComponent<engine::Toggle>();
        if (TapButton(w)) return Status::Running;
    }
    return phaseTime_ > 3.0f ? Status::Failed : Status::Running;
}

// ---------------------------------------------------------------------------------------------
// Steps

AutoPlayer::Status AutoPlayer::RunStep() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    if (st.action == "changeScene") return RunChangeScene();
    if (st.action == "wait") return RunWait();
    // Play steps need their scene up and the player in it.
    if (ActiveSceneName() != st.scene || !PlayReady()) {
        trying_ = "waiting for the scene " + st.scene;
        if (stepTime_ > kSceneTimeout) Fail("the scene " + st.scene + " is not there");
        return Status::Running;
    }
    // Posture first: crouch for a low passage, stand up again after.
    if (crouchWanted_ && !Crouched()) {
        if (engine::Button* c = HudButton("crouch"); c && TapButton(c)) return Status::Running;
    } else if (!crouchWanted_ && Crouched() && !standTried_) {
        standTried_ = true;
        if (engine::Button* s = HudButton("stand"); s && TapButton(s)) return Status::Running;
    }
    if (st.action == "use" || st.action == "take") {
        if (!st.code.empty()) return RunWheels();
        return RunInteract();
    }
    if (st.action == "drop") return RunDrop();
    if (st.action == "enter") return RunEnter();
    if (st.action == "goto") return RunGoto();
    Fail("the bot knows no action \"" + st.action + "\"");
    return Status::Failed;
}

bool AutoPlayer::Crouched() const {
    PlayerController* p = PlayerController::Instance();
    return p && p->isCrouch;
}

// A design object whose class the game does not have yet cannot be played.
std::string AutoPlayer::NotBuilt(GameObject* obj) const {
    if (!obj) return {};
    auto* marker = obj->GetComponent<World::DesignMarker>();
    if (!marker || marker->className.empty()) return {};
    if (obj->GetComponentByTypeName(marker->className)) return {};
    return obj->name + " is still a design marker: its class " + marker->className + " is not in the game yet";
}

// New game: Play, the mode, skip-intro off, Start, and the brightness screen the first time.
// Continue: the menu's Continue.
AutoPlayer::Status AutoPlayer::RunMenu() {
    if (ActiveSceneName() != "MainMenu") {
        trying_ = "waiting for the main menu";
        return stepTime_ > kSceneTimeout ? (Fail("the main menu did not open"), Status::Failed) : Status::Running;
    }
    auto button = [this](const std::string& path) -> engine::Component* {
        GameObject* g = FindUI(path);
        if (!g) return nullptr;
        if (auto* b = g->GetComponent<engine::Button>()) return b;
        return g->GetComponent<engine::Toggle>();
    };
    const std::string panel = "MainMenuCanvas/GameMode/SafeArea/Panel/";
    GameObject* modeScreen = FindUI("MainMenuCanvas/GameMode");
    GameObject* bright = FindUI("MainMenuCanvas/Brightness");
    if (bright && bright->activeInHierarchy()) {
        trying_ = "the brightness screen: Done";
        if (TapButton(button("MainMenuCanvas/Brightness/SafeArea/Panel/Done"))) Story("brightness: kept as shown");
        return Status::Running;
    }
    if (subPhase_ >= 4) {
        trying_ = "waiting for the first scene after the menu";
        return Status::Running;  // the scene change finishes the step
    }
    if (!modeScreen || !modeScreen->activeInHierarchy()) {
        trying_ = "the main menu: Play";
        if (phaseTime_ > 0.5f && TapButton(button("MainMenuCanvas/Menu/SafeArea/Left/Play"))) phaseTime_ = 0;
        return Status::Running;
    }
    if (phaseTime_ < 0.3f) return Status::Running;  // the screen opens
    const std::string mode = ModeName(opt_.mode);
    if (subPhase_ == 0) {
        trying_ = "the game-mode screen: " + mode;
        GameObject* t = FindUI(panel + "Modes/" + mode);
        auto* toggle = t ? t->GetComponent<engine::Toggle>() : nullptr;
        if (!toggle) {
            Fail("the game-mode screen has no " + mode + " toggle");
            return Status::Failed;
        }
        if (toggle->isOn()) {
            subPhase_ = 1;
            phaseTime_ = 0;
        } else if (!TapButton(toggle) && phaseTime_ > 3) {
            Fail("cannot tap the " + mode + " toggle");
        }
        return Status::Running;
    }
    if (subPhase_ == 1) {
        trying_ = "the game-mode screen: skip-intro off";
        GameObject* t = FindUI(panel + "Options/SkipIntro");
        auto* toggle = t ? t->GetComponent<engine::Toggle>() : nullptr;
        if (!toggle || !toggle->isOn()) {
            subPhase_ = 2;
            phaseTime_ = 0;
        } else if (phaseTime_ > 0.3f) {
            TapButton(toggle);
            phaseTime_ = 0;
        }
        return Status::Running;
    }
    trying_ = "the game-mode screen: Start";
    if (TapButton(button(panel + "Start"))) {
        Story(std::string("new game: ") + mode);
        subPhase_ = 4;
    }
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::RunChangeScene() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    const std::string now = ActiveSceneName();
    if (now == st.to && (st.to == "MainMenu" || st.to == "CUTSCENE_INTRO" || st.to == "CREDITscene" || PlayReady()) &&
        (phaseTime_ > 0.5f || subPhase_ >= 4)) {
        if (phase_ == 0) {  // the new scene gets half a second to start
            phase_ = 1;
            phaseTime_ = 0;
        }
        if (phaseTime_ > 0.5f) return Status::Done;
        return Status::Running;
    }
    if (stepTime_ > kSceneTimeout + (StartsWith(st.object, "cs_") ? kCutsceneTimeout : 0)) {
        Fail("the scene " + st.to + " did not open");
        return Status::Failed;
    }
    if (now == "MainMenu" && st.scene == "MainMenu") return RunMenu();
    if (StartsWith(st.object, "cs_") || now != st.scene) {
        trying_ = "waiting for " + st.to;
        return Status::Running;
    }
    if (!PlayReady()) return Status::Running;
    // A door or passage that leads on: walk there and use it.
    GameObject* obj = FindObject(st.object);
    if (!obj) {
        Fail("no object " + st.object + " in " + now);
        return Status::Failed;
    }
    if (std::string m = NotBuilt(obj); !m.empty()) {
        Fail(m);
        return Status::Failed;
    }
    // Used: the scene change is the game's to make; pressed again if nothing came of it.
    if (phase_ >= 4 && phaseTime_ > 0.6f) {
        trying_ = "waiting for " + st.to + " after using " + st.object;
        if (phaseTime_ > 8.0f) {
            if (attempts_ >= 3) {
                Fail("used " + st.object + " " + std::to_string(attempts_) + " times but " + st.to + " did not open");
                return Status::Failed;
            }
            phase_ = 2;
        }
        return Status::Running;
    }
    RunInteract();
    return Status::Running;
}

// A cutscene the step waits for: it must play and finish (or be skipped where the step says).
AutoPlayer::Status AutoPlayer::RunWait() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    trying_ = "waiting for the cutscene " + st.object;
    if (finishedCutscenes_.count(st.scene + "/" + st.object)) return Status::Done;
    const std::string now = ActiveSceneName();
    if (now != st.scene) {
        // The cutscene may lead out of its scene on its own.
        if (phase_ == 1) return Status::Done;
        if (stepTime_ > kSceneTimeout) Fail("the scene " + st.scene + " is not there");
        return Status::Running;
    }
    GameObject* obj = FindObject(st.object);
    CutSceneBase* cs = obj ? obj->GetComponent<CutSceneBase>() : nullptr;
    if (!cs) {
        // By the component the design names, where the scene calls it otherwise.
        const std::string type = walk_.CutsceneComponent(st.object);
        if (engine::Scene* s = ActiveScene(); s && !type.empty())
            for (GameObject* root : s->GetRootGameObjects())
                Walk(root, [&](GameObject* g) {
                    if (!cs) cs = dynamic_cast<CutSceneBase*>(g->GetComponentByTypeName(type));
                });
        if (cs && finishedCutscenes_.count(st.scene + "/" + cs->gameObject()->name)) return Status::Done;
    }
    if (!cs) {
        // A scene that is a cutscene of its own (a stand-in) plays without one: it ends with the scene.
        if (st.scene == "CUTSCENE_INTRO" || st.scene == "CREDITscene") {
            if (phase_ == 0) Story("cutscene " + st.object + ": the scene plays it");
            phase_ = 1;
            return Status::Done;
        }
        Fail("no cutscene " + st.object + " in " + now);
        return Status::Failed;
    }
    if (!cs->cutScene) {
        Fail("the cutscene " + cs->gameObject()->name + " has no timeline; it does not play");
        return Status::Failed;
    }
    if (cs->gameObject()->activeInHierarchy()) {
        phase_ = 1;
        if (st.note.find("skip") != std::string::npos && cs->skipButton && TapButton(cs->skipButton.Get()))
            Story("cutscene " + st.object + " skipped");
    }
    if (stepTime_ > kCutsceneTimeout) Fail("the cutscene " + st.object + " did not start or end");
    return Status::Running;
}

AutoPlayer::Status AutoPlayer::RunInteract() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    GameObject* obj = FindObject(st.object);
    if (!obj) {
        Fail("no object " + st.object + " in " + ActiveSceneName());
        return Status::Failed;
    }
    if (std::string m = NotBuilt(obj); !m.empty()) {
        Fail(m);
        return Status::Failed;
    }
    const bool take = st.action == "take";
    if (take && IsCarried(obj)) return Status::Done;
    if (st.action == "use" && st.item.empty() && phase_ < 4 && AlreadyOpen(obj)) return Status::Done;
    switch (phase_) {
    case 0:  // the right item in hand
        if (!st.item.empty()) {
            trying_ = "put " + st.item + " in hand";
            Status s = EnsureInHand(st.item);
            if (s == Status::Failed) {
                Fail(st.item + " is not carried, or its slot cannot be tapped");
                return s;
            }
            if (s == Status::Running) return s;
        }
        phase_ = 1;
        phaseTime_ = 0;
        [[fallthrough]];
    case 1: {
        trying_ = "walk to " + st.object;
        if (!obj->activeInHierarchy()) {
            trying_ = "waiting for " + st.object + " to show";
            if (phaseTime_ > 10) Fail(st.object + " is not shown");
            return Status::Running;
        }
        Status s = WalkTo(obj, kArrive);
        if (s == Status::Failed) {
            Fail("no way to " + st.object);
            return s;
        }
        if (s == Status::Running) return s;
        phase_ = 2;
        phaseTime_ = 0;
        aimTime_ = 0;
        [[fallthrough]];
    }
    case 2: {
        trying_ = "look at " + st.object;
        engine::Input::SetJoystick({0, 0});
        Status s = AimAt(obj);
        if (s == Status::Running) {
            if (aimVariant_ >= 5) {  // nearer, and look again
                aimVariant_ = 0;
                closer_ += 0.5f;
                if (closer_ > 1.3f) {
                    // Not from this side (its own box hides the part to use): round to another.
                    if (++side_ > 4) {
                        Fail("the interaction ray does not reach " + st.object + " from any side");
                        return Status::Failed;
                    }
                    closer_ = 0;
                    walkTarget_.Reset();
                }
                phase_ = 1;
            }
            return s;
        }
        phase_ = 3;
        phaseTime_ = 0;
        [[fallthrough]];
    }
    case 3: {
        // A catch or the spray on the way can leave another thing in hand: the right one first.
        if (!st.item.empty())
            if (GameObject* item = Carried(st.item); item && !InHand(item)) {
                phase_ = 0;
                phaseTime_ = 0;
                return Status::Running;
            }
        trying_ = std::string("press ") + (take ? "Grab" : "Use") + " on " + st.object;
        engine::Button* use = HudButton(obj->CompareTag("Bed") ? "hide" : "use");
        if (!LooksAt(obj)) {
            phase_ = 2;
            return Status::Running;
        }
        if (TapButton(use)) {
            phase_ = 4;
            phaseTime_ = 0;
            ++attempts_;
            helpAtPress_ = lastHelp_;
            collidersAtPress_ = EnabledColliders(obj);
        } else if (phaseTime_ > 1.0f) {
            Fail("no button to press on " + st.object);
            return Status::Failed;
        }
        return Status::Running;
    }
    default:
        // The game's refusal ("It's locked.") is an answer: the step cannot be done so.
        if (!lastHelp_.empty() && lastHelp_ != helpAtPress_)
            for (const char* key : {"InteractiveLockDoor", "InteractiveStoneDoor"})
                if (lastHelp_ == LanguageManager::Instance().GetResourceByKey(key)) {
                    Fail("used " + st.object + (st.item.empty() ? "" : " with " + st.item) + "; the game said \"" +
                         lastHelp_ + "\"");
                    return Status::Failed;
                }
        if (take) {
            if (IsCarried(obj)) return Status::Done;
            if (phaseTime_ > 1.0f) {
                if (attempts_ >= 3) {
                    Fail("pressed Grab on " + st.object + " but it was not taken");
                    return Status::Failed;
                }
                phase_ = 2;
            }
            return Status::Running;
        }
        if (phaseTime_ <= 0.6f) return Status::Running;
        // Used with a tool it keeps (a screwdriver on a screw): a press that changed nothing, the
        // tool still in hand, the ray still on it and its colliders as they were, did not land
        // (the HUD was still coming back after a hiding place). Once more.
        if (!st.item.empty() && attempts_ < 2 && LooksAt(obj) && EnabledColliders(obj) == collidersAtPress_ &&
            collidersAtPress_ > 0 && InHand(Carried(st.item))) {
            phase_ = 3;
            phaseTime_ = 0;
            return Status::Running;
        }
        return Status::Done;
    }
}

GameObject* AutoPlayer::Carried(const std::string& itemObject) {
    GameObject* item = FindObject(itemObject);
    return item && IsCarried(item) ? item : nullptr;
}

bool AutoPlayer::InHand(const GameObject* item) const {
    PlayerController* p = PlayerController::Instance();
    return p && item && p->ItemCaring() == item;
}

int AutoPlayer::EnabledColliders(GameObject* obj) {
    int n = 0;
    for (engine::Collider* c : obj->GetComponents<engine::Collider>()) n += c->enabled() ? 1 : 0;
    return n;
}

AutoPlayer::Status AutoPlayer::RunDrop() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    GameObject* obj = FindObject(st.object);
    trying_ = "drop " + st.object;
    if (!obj || !IsCarried(obj)) return phase_ > 0 ? Status::Done : (Fail(st.object + " is not carried"), Status::Failed);
    if (phase_ == 0) {
        Status s = EnsureInHand(st.object);
        if (s == Status::Failed) {
            Fail("cannot put " + st.object + " in hand");
            return s;
        }
        if (s == Status::Done) {
            phase_ = 1;
            phaseTime_ = 0;
        }
        return Status::Running;
    }
    if (phase_ == 1 && TapButton(HudButton("drop"))) {
        phase_ = 2;
        phaseTime_ = 0;
    }
    if (phaseTime_ > 2.0f) Fail("pressed Drop but " + st.object + " stayed carried");
    return Status::Running;
}

// Into a trigger's volume: done when the player stands in it (or it has gone off).
AutoPlayer::Status AutoPlayer::RunEnter() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    GameObject* obj = FindObject(st.object);
    trying_ = "walk into " + st.object;
    if (!obj) {
        Fail("no trigger " + st.object + " in " + ActiveSceneName());
        return Status::Failed;
    }
    PlayerController* p = PlayerController::Instance();
    const Vector3 at = p->transform()->position();
    for (engine::Collider* c : obj->GetComponentsInChildren<engine::Collider>(false)) {
        const engine::Bounds b = c->bounds();
        if (at.x >= b.min().x && at.x <= b.max().x && at.z >= b.min().z && at.z <= b.max().z &&
            at.y >= b.min().y - 1.5f && at.y <= b.max().y + 1.5f) {
            engine::Input::SetJoystick({0, 0});
            return phaseTime_ > 0.3f || phase_ == 1 ? Status::Done : (phase_ = 1, phaseTime_ = 0, Status::Running);
        }
    }
    if (!obj->activeInHierarchy() && phase_ == 0 && stepTime_ > 0.2f) return Status::Done;  // already gone off
    if (WentOff(obj)) return Status::Done;
    Status s = WalkTo(obj, 0.3f, true);
    if (s == Status::Failed) Fail("no way into " + st.object);
    if (s == Status::Done) return Status::Done;
    return s;
}

AutoPlayer::Status AutoPlayer::RunGoto() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    GameObject* obj = FindObject(st.object);
    trying_ = "walk to " + st.object;
    if (!obj) {
        Fail("no object " + st.object + " in " + ActiveSceneName());
        return Status::Failed;
    }
    Status s = WalkTo(obj, 0.6f, true);
    if (s == Status::Failed) Fail("no way to " + st.object);
    return s;
}

// A code lock: each wheel turned by uses until it shows its digit.
AutoPlayer::Status AutoPlayer::RunWheels() {
    const WalkStep& st = walk_.steps()[stepIndex_];
    GameObject* obj = FindObject(st.object);
    if (!obj) {
        Fail("no object " + st.object);
        return Status::Failed;
    }
    if (wheels_.empty() || phase_ == 0) {
        wheels_.clear();
        for (LockPassWheel* w : obj->GetComponentsInChildren<LockPassWheel>(true)) wheels_.emplace_back(w->gameObject());
        if (wheels_.size() < st.code.size()) {
            Fail(st.object + " has " + std::to_string(wheels_.size()) + " code wheels for the code " + st.code);
            return Status::Failed;
        }
        wheel_ = 0;
        phase_ = 1;
        subPhase_ = 0;
    }
    if (wheel_ >= static_cast<int>(st.code.size())) return phaseTime_ > 1.0f ? Status::Done : Status::Running;
    GameObject* w = wheels_[wheel_].Get();
    auto* lock = w ? w->GetComponent<LockPassWheel>() : nullptr;
    if (!lock) return Status::Failed;
    const int digit = st.code[wheel_] - '0';
    trying_ = "turn wheel " + std::to_string(wheel_ + 1) + " of " + st.object + " to " + std::to_string(digit) +
              " (shows " + std::to_string(lock->NumberShown()) + ")";
    if (lock->NumberShown() == digit) {
        ++wheel_;
        phaseTime_ = 0;
        return Status::Running;
    }
    if (subPhase_ == 0) {
        if (WalkTo(w, kArrive) != Status::Done) return Status::Running;
        subPhase_ = 1;
    }
    engine::Input::SetJoystick({0, 0});
    if (AimAt(w) != Status::Done) return Status::Running;
    if (phaseTime_ > 0.25f && TapButton(HudButton("use"))) phaseTime_ = 0;
    if (stepTime_ > 60) Fail("the wheel does not turn");
    return Status::Running;
}

// --until: the pause menu's quit saves the game; the bot notes the step it reached.
AutoPlayer::Status AutoPlayer::RunSaveAndQuit() {
    trying_ = "save and quit through the pause menu";
    UIManager* ui = UIManager::Instance();
    const std::string now = ActiveSceneName();
    if (now == "MainMenu" && subPhase_ >= 3) {
        engine::Value v = engine::Value::MakeObject();
        v.Set("step", stepIndex_);
        v.Set("mode", opt_.mode);
        v.Set("scene", savedScene_);
        std::ofstream out(ProgressFile(), std::ios::trunc);
        out << v.Dump() << '\n';
        if (!out) {
            Fail("cannot write " + ProgressFile());
            return Status::Failed;
        }
        Report("saved after step " + std::to_string(stepIndex_) + " (" + savedScene_ + ")");
        summary_.stoppedAtUntil = true;
        return Status::Done;
    }
    if (!ui) {
        if (stepTime_ > kSceneTimeout) Fail("no way back to the menu");
        return Status::Running;
    }
    if (subPhase_ == 0) {
        if (phaseTime_ < 1.0f) return Status::Running;  // the scene settles first
        savedScene_ = now;
        if (now != "GamePlay" && now != "DARKFLOORS")
            Report("note: " + now + " keeps no save; a continue starts from the last saved scene");
        GameObject* pause = FindUI("HUD/SafeArea/GamePlayUI/Pause");
        if (pause && TapButton(pause->GetComponent<engine::Button>())) subPhase_ = 1;
    } else if (subPhase_ == 1) {
        GameObject* quit = FindUI("HUD/PauseGameUI/SafeArea/Quit");
        if (quit && TapButton(quit->GetComponent<engine::Button>())) subPhase_ = 2;
    } else if (subPhase_ == 2) {
        GameObject* yes = FindUI("HUD/PauseGameUI/SafeArea/Confirm/Yes");
        if (yes && TapButton(yes->GetComponent<engine::Button>())) subPhase_ = 3;
    }
    if (stepTime_ > kSceneTimeout) Fail("the pause menu did not take the bot back to the menu");
    return Status::Running;
}

// --continue: the menu's Continue, then the saved scene.
AutoPlayer::Status AutoPlayer::RunContinue() {
    trying_ = "the main menu: Continue";
    const std::string now = ActiveSceneName();
    if (subPhase_ >= 1 && (now == "GamePlay" || now == "DARKFLOORS" || now == "OUTDOOR") && PlayReady()) {
        if (phaseTime_ > 0.5f) return Status::Done;
        return Status::Running;
    }
    if (now == "MainMenu" && subPhase_ == 0 && stepTime_ > 0.5f) {
        GameObject* c = FindUI("MainMenuCanvas/Menu/SafeArea/Left/Continue");
        if (c && TapButton(c->GetComponent<engine::Button>())) {
            subPhase_ = 1;
            phaseTime_ = 0;
        }
    }
    if (stepTime_ > kSceneTimeout) Fail("Continue did not open the saved game");
    return Status::Running;
}

}  // namespace Assets::Scripts::DevTools
