#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AnimatorController;
class PoseBinding;
struct AnimatorTransition;

// What GetCurrentAnimatorStateInfo reports.
struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0;  // whole part: passes completed
    float length = 0;          // seconds of one pass at the state's speed
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& n) const;
    void Describe(Fields& f);
};

// Plays a controller (content/animators/NAME.json) on this object and the objects
// below it. Updated once per frame after LateUpdate. An unknown parameter or state
// is a logged error naming the controller, never a crash.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    float speed = 1;

    const std::string& controllerName() const { return controllerName_; }
    void SetController(const std::string& name);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Starts the state from normalizedTime (a running state restarts).
    void Play(const std::string& stateName, float normalizedTime = 0);
    // Cross-fades into the state over duration seconds.
    void CrossFade(const std::string& stateName, float duration);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // Binds clips to the objects again and reads their rest pose.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

    // The animation phase of the frame (the runtime calls it for every enabled animator).
    void Animate(float dt);
    static const std::vector<Animator*>& Enabled();

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // Index of the named parameter of that type; -1 (and a logged error) otherwise.
    int ParamIndex(const std::string& name, int wantType, const char* op) const;
    void Error(const std::string& text) const;
    void Bind();
    void EnterState(int state, float normalizedTime);
    bool TryTransitions(double prevNormalized);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void StartTransition(const AnimatorTransition& t);
    float StateSpeed(int state) const;
    float StateLength(int state) const;
    AnimatorStateInfo InfoOf(int state, double time) const;

    std::string controllerName_;
    std::string label_;  // names this animator in error lines
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> params_;
    std::unique_ptr<PoseBinding> binding_;
    std::vector<int> stateClip_;  // binding index per state
    std::vector<float> pose_, scratch_;
    int current_ = -1;
    double time_ = 0;         // seconds into the current state (unwrapped)
    double eventCursor_ = 0;  // events up to here have fired
    int next_ = -1;
    double nextTime_ = 0, nextCursor_ = 0;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    bool listed_ = false;
    uint64_t generation_ = 0;  // bumped when the state changes
    mutable std::vector<std::string> reported_;
};

}  // namespace engine
