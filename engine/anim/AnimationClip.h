#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

enum class CurveInterpolation { Constant, Linear, Smooth };
enum class ClipWrap { Clamp, Loop };

// What a curve drives on the object at its path.
enum class CurveProperty {
    LocalPosition,  // 3 values
    LocalRotation,  // 3 values, Euler degrees
    LocalScale,     // 3 values
    Active,         // 1 value, on above 0.5
    MaterialColor,  // 4 values, a named colour of the object's renderer material
    ComponentField, // 1 value, a float (or bool/int) field of a described component
    ComponentEnabled,
};

// Keyframes of one property of one object, below the animated object by relative path.
struct AnimationCurve {
    std::string path;       // "" is the animated object itself
    CurveProperty property = CurveProperty::LocalPosition;
    std::string component;  // ComponentField / ComponentEnabled: registered type name
    std::string field;      // ComponentField: field name; MaterialColor: colour name
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    bool relative = false;  // values are offsets from the object's rest pose
    int dims = 1;
    bool cyclic = false;    // smooth tangents wrap around (looping clip, first key equals last)
    std::vector<float> times;
    std::vector<float> values;    // dims per key
    std::vector<float> tangents;  // dims per key (smooth only)

    // Writes dims values at time t (clamped to the keys).
    void Evaluate(float t, float* out) const;
    // Fills tangents for smooth curves; length is the clip length (for cyclic ones).
    void Prepare(float length);
};

// A named operation called on the animated object's components when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string function;
    Value argument;  // null: called without an argument
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    ClipWrap wrap = ClipWrap::Clamp;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // Reads a clip description; on failure returns null and sets error (without the label).
    static std::shared_ptr<AnimationClip> FromValue(const std::string& name, const Value& v, std::string& error);
    // Parses JSON text; errors start with label ("content/anim/x.json: ...").
    static std::shared_ptr<AnimationClip> Parse(const std::string& name, const std::string& label,
                                                std::string_view text, std::string& error);
};

// Clips from content/anim/NAME.json, read once. A missing or damaged file is
// logged with its path and gives null.
class AnimationClips {
public:
    static std::shared_ptr<const AnimationClip> Get(const std::string& name);
    static void ClearCache();
};

// Parses a property name as clip files write it: "localPosition", "localRotation",
// "localScale", "active", "material._MainColor", "Light.intensity", "Light.enabled".
bool ParseCurveProperty(const std::string& text, AnimationCurve& curve, std::string& error);

}  // namespace engine
