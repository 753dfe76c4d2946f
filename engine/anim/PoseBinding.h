#pragma once
// Internal to the animation module: clips bound to the objects of one hierarchy.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// One animated property of one object. Values are four floats: a vector, a
// rotation as a quaternion (x, y, z, w), a colour, or a single number.
struct PoseChannel {
    CurveProperty property = CurveProperty::LocalPosition;
    Ref<GameObject> object;
    Ref<Transform> transform;
    Ref<Component> component;
    void* direct = nullptr;  // plain float or bool field written in place
    char directKind = 0;     // 'f' float, 'b' bool, 0 through the description
    std::string name;        // colour or field name
    std::string key;
    float rest[4] = {0, 0, 0, 1};
    bool failed = false;
};

// The channels that a set of clips drive below one root object. Every clip maps
// its curves onto these channels; channels a clip does not drive keep their rest
// values, so switching clips never leaves a bone where the last one put it.
class PoseBinding {
public:
    // owner names the animator or director in error lines.
    PoseBinding(GameObject* root, std::string owner);

    // Returns the clip's index for Sample.
    int AddClip(const AnimationClip* clip);
    size_t channelCount() const { return channels_.size(); }
    size_t floatCount() const { return channels_.size() * 4; }

    void Rest(float* buf) const;
    void Sample(int clipIndex, float clipTime, float* buf) const;
    // a = a blended toward b by w (0 keeps a).
    void Blend(float* a, const float* b, float w) const;
    void Apply(const float* buf);
    // Reads the current values as the rest pose.
    void CaptureRest();
    GameObject* root() const { return root_.Get(); }

private:
    int Channel(const AnimationCurve& c, const AnimationClip& clip);
    Ref<GameObject> root_;
    std::string owner_;
    std::vector<PoseChannel> channels_;
    std::vector<std::vector<int>> curveChannels_;  // per clip, per curve; -1 unbound
    std::vector<const AnimationClip*> clips_;
    std::vector<float> rest_;
};

// Calls the clip's events whose times fall in (from, to] of unwrapped clip time
// (seconds since the clip started; a looping clip passes each event once per pass).
// Receivers are the components of target with an operation or delayed call of that name.
void FireClipEvents(GameObject* target, const AnimationClip& clip, double from, double to, bool loop,
                    const std::string& owner);

// Local clip time from unwrapped time.
float ClipLocalTime(const AnimationClip& clip, double t, bool loop);

}  // namespace engine
