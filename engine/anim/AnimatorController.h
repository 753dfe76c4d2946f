#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;        // normalised time of the source state
    float duration = 0;        // cross-fade, seconds
    float offset = 0;          // normalised start time in the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::string clipName;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    bool loop = false;
    int speedParameter = -1;  // a float parameter multiplying speed
    int nameHash = 0;
    int fullPathHash = 0;
    std::vector<int> transitions;  // indices into AnimatorController::transitions, in order
};

// A state machine from content/animators/NAME.json (see the README for the format).
class AnimatorController {
public:
    std::string name;
    std::string layerName = "Base Layer";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Reads a controller; clips are looked up through loadClip (null: AnimationClips::Get).
    // On failure returns null and sets error, which starts with label.
    using ClipLoader = std::shared_ptr<const AnimationClip> (*)(const std::string&);
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, const std::string& label,
                                                     std::string_view text, std::string& error,
                                                     ClipLoader loadClip = nullptr);
};

class AnimatorControllers {
public:
    // content/animators/NAME.json, read once; null (and a logged error naming the file) when bad.
    static std::shared_ptr<const AnimatorController> Get(const std::string& name);
    static void ClearCache();
};

// The engine's name hash (state and parameter names).
int StringToHash(std::string_view s);

}  // namespace engine
