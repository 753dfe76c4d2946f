/*
 * Plays an animator controller on a game object: a state machine picks clips, and their blended
 * values are written to the bound objects. SetController loads the controller and resets the
 * parameters, and Bind connects the clips to the object and enters the default state. From then on
 * Animate, called per frame, advances time, fires clip events, then either progresses a running
 * fade or tests transitions, and finally applies the pose. Event handlers may call back into the
 * animator in the middle of a frame; generation_ rises on each state entry or fade start so that
 * Animate can notice and stop working with outdated state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

WM_REGISTER_COMPONENT(engine::Animator, "Animator");

namespace {
// Raw pointers without ownership: OnEnable adds, OnDisable and the destructor remove. Code that
// can trigger enabling or disabling should walk a copy, as the vector changes underneath.
std::vector<Animator*>& EnabledAnimators() {
    static std::vector<Animator*> v;
    return v;
}
constexpr double kStartEpsilon = 1e-6;  // so an event at a state's very start fires
}  // namespace

// Matches either the short state name or the full path, by comparing hashes and not text.
bool AnimatorStateInfo::IsName(const std::string& n) const {
    return StringToHash(n) == shortNameHash || StringToHash(n) == fullPathHash;
}

void AnimatorStateInfo::Describe(Fields& f) {
    f.Field("name", name);
    f.Field("shortNameHash", shortNameHash);
    f.Field("fullPathHash", fullPathHash);
    f.Field("normalizedTime", normalizedTime);
    f.Field("length", length);
    f.Field("speed", speed);
    f.Field("loop", loop);
}

Animator::Animator() = default;
// Covers an animator destroyed while still listed, which would otherwise leave a dangling pointer
// in the enabled list.
Animator::~Animator() {
    if (listed_) {
        auto& v = EnabledAnimators();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

const std::vector<Animator*>& Animator::Enabled() { return EnabledAnimators(); }

void Animator::OnEnable() {
    // The flag keeps a repeated call from listing the animator twice.
    if (!listed_) EnabledAnimators().push_back(this);
    listed_ = true;
}

void Animator::OnDisable() {
    auto& v = EnabledAnimators();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    listed_ = false;
}

// Binds a controller that was assigned before the object awoke; SetController binds by itself
// after that point.
void Animator::Awake() {
    if (controller_ && !binding_) Bind();
}

// Logs a given line once per animator, so a bad call made every frame does not flood the log. The
// first 64 distinct lines are remembered; new ones beyond that are logged each time they occur.
void Animator::Error(const std::string& text) const {
    std::string line = "Animator '" + controllerName_ + "' on '" + (gameObject() ? gameObject()->Path() : "?") + "': " + text;
    if (std::find(reported_.begin(), reported_.end(), line) != reported_.end()) return;
    if (reported_.size() < 64) reported_.push_back(line);
    Debug::LogError(line);
}

// Drops the old binding, state and parameter values before loading, so an empty name or a failed
// load leaves an animator for which Animate does nothing. Values set earlier with SetFloat and the
// like are lost even when the same name is set again.
void Animator::SetController(const std::string& name) {
    controllerName_ = name;
    controller_.reset();
    binding_.reset();
    current_ = next_ = -1;
    params_.clear();
    if (name.empty()) return;
    controller_ = AnimatorControllers::Get(name);
    if (!controller_) {
        Error("the controller content/animators/" + name + ".json could not be loaded");
        return;
    }
    params_.resize(controller_->parameters.size());
    for (size_t i = 0; i < params_.size(); ++i) {
        const auto& p = controller_->parameters[i];
        params_[i].f = p.defaultFloat;
        params_[i].i = p.defaultInt;
        params_[i].b = p.defaultBool;
    }
    // Before Awake the binding is left to Awake itself.
    if (Life().awoken) Bind();
}

// Rebuilds the binding and restarts in the default state at time 0, while parameters keep their
// values.
void Animator::Bind() {
    if (!controller_ || !gameObject()) return;
    label_ = "Animator '" + controllerName_ + "' on '" + gameObject()->Path() + "'";
    binding_ = std::make_unique<PoseBinding>(gameObject(), label_);
    stateClip_.clear();
    // One entry per state, in the same order, so that a state index also works in stateClip_.
    // States without a clip still get an entry, which Animate does not sample.
    for (const auto& s : controller_->states) stateClip_.push_back(binding_->AddClip(s.clip.get()));
    pose_.assign(binding_->floatCount(), 0.f);
    scratch_.assign(binding_->floatCount(), 0.f);
    EnterState(controller_->defaultState, 0);
}

void Animator::Rebind() {
    if (binding_) {
        // Back to the rest pose first, so the new rest is not a pose of the old state.
        binding_->Rest(pose_.data());
        binding_->Apply(pose_.data());
    }
    Bind();
}

// Returns the parameter's index, or -1 after logging the reason; op is the name of the public
// method for that message. A trigger may be read or set as a Bool, but a Bool is not accepted
// where a Trigger is wanted.
int Animator::ParamIndex(const std::string& name, int wantType, const char* op) const {
    if (!controller_) {
        Error(std::string(op) + "(\"" + name + "\"): no controller");
        return -1;
    }
    int i = controller_->FindParameter(name);
    if (i < 0) {
        Error(std::string(op) + ": parameter '" + name + "' does not exist");
        return -1;
    }
    const auto type = static_cast<int>(controller_->parameters[i].type);
    const bool ok = type == wantType ||
                    (wantType == static_cast<int>(AnimatorParameterType::Bool) &&
                     type == static_cast<int>(AnimatorParameterType::Trigger));
    if (!ok) {
        Error(std::string(op) + ": parameter '" + name + "' is of another type");
        return -1;
    }
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamIndex(name, int(AnimatorParameterType::Bool), "SetBool"); i >= 0) params_[i].b = value;
}
void Animator::SetTrigger(const std::string& name) {
    // A trigger shares the bool slot and stays set until a transition that tests it fires, or
    // until it is reset.
    if (int i = ParamIndex(name, int(AnimatorParameterType::Trigger), "SetTrigger"); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, int(AnimatorParameterType::Trigger), "ResetTrigger"); i >= 0) params_[i].b = false;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamIndex(name, int(AnimatorParameterType::Float), "SetFloat"); i >= 0) params_[i].f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (int i = ParamIndex(name, int(AnimatorParameterType::Int), "SetInteger"); i >= 0) params_[i].i = value;
}
bool Animator::GetBool(const std::string& name) const {
    int i = ParamIndex(name, int(AnimatorParameterType::Bool), "GetBool");
    return i >= 0 && params_[i].b;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParamIndex(name, int(AnimatorParameterType::Float), "GetFloat");
    return i >= 0 ? params_[i].f : 0.f;
}
int Animator::GetInteger(const std::string& name) const {
    int i = ParamIndex(name, int(AnimatorParameterType::Int), "GetInteger");
    return i >= 0 ? params_[i].i : 0;
}
bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// Greater than zero in every case, because callers divide by it. A state with no clip, or a clip
// of length 0, counts as one second long.
float Animator::StateLength(int s) const {
    const auto& st = controller_->states[s];
    return st.clip && st.clip->length > 0 ? st.clip->length : 1.f;
}

// The state's own speed times its optional float parameter; the animator-wide speed is applied
// separately in Animate.
float Animator::StateSpeed(int s) const {
    const auto& st = controller_->states[s];
    float sp = st.speed;
    if (st.speedParameter >= 0) sp *= params_[st.speedParameter].f;
    return sp;
}

// Makes state current at once and cancels a running fade. normalizedTime is a fraction of the
// state's length: 0.5 in a 4 s state gives time_ 2, with the event cursor a hair earlier so that
// an event at exactly 2 s still fires.
void Animator::EnterState(int state, float normalizedTime) {
    current_ = state;
    time_ = static_cast<double>(normalizedTime) * StateLength(state);
    eventCursor_ = time_ - kStartEpsilon;
    next_ = -1;
    fadeElapsed_ = fadeDuration_ = 0;
    ++generation_;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!controller_) {
        Error("Play(\"" + stateName + "\"): no controller");
        return;
    }
    int s = controller_->FindState(stateName);
    if (s < 0) {
        Error("Play: state '" + stateName + "' does not exist");
        return;
    }
    // Must come before EnterState, because Bind enters the default state and would undo the
    // requested one.
    if (!binding_) Bind();
    EnterState(s, std::isfinite(normalizedTime) ? normalizedTime : 0.f);
}

void Animator::CrossFade(const std::string& stateName, float duration) {
    if (!controller_) return Error("CrossFade(\"" + stateName + "\"): no controller");
    int s = controller_->FindState(stateName);
    if (s < 0) return Error("CrossFade: state '" + stateName + "' does not exist");
    if (!binding_) Bind();
    AnimatorTransition t;
    t.to = s;
    // A negative duration becomes 0, which StartTransition treats as an immediate switch. Calling
    // this during a fade replaces the target and starts the fade over from the current state.
    t.duration = std::max(0.f, duration);
    StartTransition(t);
}

// Every condition has to hold; an empty list counts as true.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const auto& p = params_[c.parameter];
        const auto type = controller_->parameters[c.parameter].type;
        const float v = type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.b; break;
            case AnimatorConditionMode::IfNot: ok = !p.b; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // Equality compares the integer slot with the threshold cut to an int, so 2.7 tests
            // for 2. Greater and Less compare as floats and also work on Float parameters.
            case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// With a duration, the current state stays current and keeps running until the fade ends; next_
// marks the fade as active. The offset is a fraction of the target's length, so 0.25 of a 2 s
// state starts at 0.5 s.
void Animator::StartTransition(const AnimatorTransition& t) {
    if (t.duration <= 0) {
        EnterState(t.to, t.offset);
        return;
    }
    next_ = t.to;
    nextTime_ = static_cast<double>(t.offset) * StateLength(t.to);
    nextCursor_ = nextTime_ - kStartEpsilon;
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
    ++generation_;
}

// Starts the first transition that qualifies and reports whether there was one. Any-state
// transitions are tried before the current state's own, in list order. prevNormalized is the
// state's position before this frame's step.
bool Animator::TryTransitions(double prevNormalized) {
    const double curN = time_ / StateLength(current_);
    const bool loop = controller_->states[current_].loop;
    auto fires = [&](int index) {
        const AnimatorTransition& t = controller_->transitions[index];
        if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) return false;
        if (t.hasExitTime) {
            // Normalized time keeps growing over passes, so the floors count how often the exit
            // point was passed. With exit time 0.75, a step from 1.7 to 1.8 goes from floor(0.95)
            // = 0 to floor(1.05) = 1 and qualifies; from 1.8 to 1.9 both are 1 and it does not.
            // Exit times of 1 or more, and states that don't loop, use the plain threshold below.
            if (loop && t.exitTime < 1) {
                // Once per pass, when the pass reaches the exit time.
                if (!(curN >= t.exitTime && std::floor(prevNormalized - t.exitTime) < std::floor(curN - t.exitTime)))
                    return false;
            } else if (curN < t.exitTime) {
                return false;
            }
        }
        // Checked before any trigger is cleared, so a trigger survives when another condition of
        // the same transition fails.
        if (!ConditionsHold(t)) return false;
        // The transition consumes the triggers it tested, and only those.
        for (const auto& c : t.conditions)
            if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter].b = false;
        StartTransition(t);
        return true;
    };
    for (int i : controller_->anyStateTransitions)
        if (fires(i)) return true;
    for (int i : controller_->states[current_].transitions)
        if (fires(i)) return true;
    return false;
}

// Advances by dt and writes the pose. With a step of 0 the time logic is skipped, but the pose is
// still applied, so a paused animator keeps holding its objects in place.
void Animator::Animate(float dt) {
    if (!controller_) return;
    if (!binding_) Bind();
    if (current_ < 0 || !binding_) return;
    const float step = dt * speed;
    GameObject* go = gameObject();
    if (step != 0 && std::isfinite(step)) {
        const uint64_t gen = generation_;
        const double prevN = time_ / StateLength(current_);
        time_ += static_cast<double>(step) * StateSpeed(current_);
        if (const auto& st = controller_->states[current_]; st.clip && time_ > eventCursor_) {
            const double from = eventCursor_;
            // Moved before the events fire: a handler that calls Play sets a new cursor, which a
            // later assignment would overwrite. The cursor does not go back when time runs
            // backwards, so events fire again only once time passes the furthest point reached.
            eventCursor_ = time_;
            if (!st.clip->events.empty())
                FireClipEvents(go, *st.clip, from, time_, st.loop, label_);
        }
        if (!controller_ || !binding_) return;  // an event swapped the controller
        // A changed generation means a handler entered a state or began a fade; advancing is then
        // left for the next frame, so the new state is shown from its start.
        if (gen == generation_) {
            // While a fade runs its target advances too, and no transitions are tested until it
            // has finished.
            if (next_ >= 0) {
                nextTime_ += static_cast<double>(step) * StateSpeed(next_);
                if (const auto& nst = controller_->states[next_]; nst.clip && nextTime_ > nextCursor_) {
                    const double from = nextCursor_;
                    nextCursor_ = nextTime_;
                    if (!nst.clip->events.empty())
                        FireClipEvents(go, *nst.clip, from, nextTime_, nst.loop, label_);
                }
                if (!controller_ || !binding_) return;
                if (gen == generation_) {
                    // The absolute step lets a fade finish under negative speed as well. With
                    // speed 2 and dt 0.05 the step is 0.1, so a 0.25 s fade ends on its third
                    // frame.
                    fadeElapsed_ += std::fabs(step);
                    if (fadeElapsed_ >= fadeDuration_) {
                        current_ = next_;
                        // Time and cursor carry over, so the clip goes on without a jump and
                        // events already fired are not repeated.
                        time_ = nextTime_;
                        eventCursor_ = nextCursor_;
                        next_ = -1;
                        fadeElapsed_ = fadeDuration_ = 0;
                    }
                }
            } else {
                TryTransitions(prevN);
            }
        }
    }
    // Pose: rest, then the current state's clip, blended toward the next state's while fading.
    float* pose = pose_.data();
    binding_->Rest(pose);
    const auto& cur = controller_->states[current_];
    if (cur.clip) binding_->Sample(stateClip_[current_], ClipLocalTime(*cur.clip, time_, cur.loop), pose);
    if (next_ >= 0) {
        const auto& nst = controller_->states[next_];
        float* other = scratch_.data();
        // The target starts from the rest pose as well, so a property that its clip does not drive
        // fades back to rest.
        binding_->Rest(other);
        if (nst.clip) binding_->Sample(stateClip_[next_], ClipLocalTime(*nst.clip, nextTime_, nst.loop), other);
        binding_->Blend(pose, other, fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.f);
    }
    binding_->Apply(pose);
}

AnimatorStateInfo Animator::InfoOf(int state, double time) const {
    AnimatorStateInfo info;
    // No controller or a state of -1 gives a default info, which is also what asking for the next
    // state outside a fade returns.
    if (!controller_ || state < 0) return info;
    const auto& st = controller_->states[state];
    info.name = st.name;
    info.shortNameHash = st.nameHash;
    info.fullPathHash = st.fullPathHash;
    info.normalizedTime = static_cast<float>(time / StateLength(state));
    const float sp = std::fabs(StateSpeed(state) * speed);
    info.speed = StateSpeed(state);
    // Playing time in seconds at the effective speed: a 3 s clip at state speed 2 and animator
    // speed 1 reports 1.5. At speed 0 the unscaled length is reported, avoiding a division by
    // zero. The speed member leaves out the animator's own factor.
    info.length = sp > 0 ? StateLength(state) / sp : StateLength(state);
    info.loop = st.loop;
    return info;
}

// The unnamed int argument of these three methods is ignored; there is a single state machine.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return InfoOf(current_, time_); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return InfoOf(next_, nextTime_); }
bool Animator::IsInTransition(int) const { return next_ >= 0; }

void Animator::Describe(Fields& f) {
    // Writing the property runs SetController, which resets the parameters, so assign the
    // controller before setting parameter values.
    f.Property("controller", [this] { return controllerName_; }, [this](const std::string& n) { SetController(n); });
    f.Field("speed", speed);
    f.Operation("SetBool", [this](std::string n, bool v) { SetBool(n, v); });
    f.Operation("SetTrigger", [this](std::string n) { SetTrigger(n); });
    f.Operation("ResetTrigger", [this](std::string n) { ResetTrigger(n); });
    f.Operation("SetFloat", [this](std::string n, float v) { SetFloat(n, v); });
    f.Operation("SetInteger", [this](std::string n, int v) { SetInteger(n, v); });
    f.Operation("GetBool", [this](std::string n) { return GetBool(n); });
    f.Operation("GetFloat", [this](std::string n) { return GetFloat(n); });
    f.Operation("GetInteger", [this](std::string n) { return GetInteger(n); });
    f.Operation("Play", [this](std::string s) { Play(s); });
    f.Operation("PlayAt", [this](std::string s, float t) { Play(s, t); });
    f.Operation("CrossFade", [this](std::string s, float d) { CrossFade(s, d); });
    f.Operation("GetCurrentAnimatorStateInfo", [this] { return GetCurrentAnimatorStateInfo(); });
    f.Operation("IsInTransition", [this] { return IsInTransition(); });
    f.Operation("Rebind", [this] { Rebind(); });
}

}  // namespace engine
