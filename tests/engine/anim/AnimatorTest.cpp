// Clips and animator controllers: curves, state machine rules, events, bad files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimTestUtil.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

// Scene files and curve properties such as TestAnimProbe.amount name the probe by this string. The
// timeline tests use the same name without registering it, so they rely on this line being linked
// in.
WM_REGISTER_COMPONENT(wmtest::AnimProbe, "TestAnimProbe");

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Vector3;

// Sets a bool in LateUpdate, which must reach the animator in the same frame.
class LateSetter : public engine::Component {
public:
    bool armed = false;
    void LateUpdate() override {
        if (!armed) return;
        if (auto* a = GetComponent<Animator>()) a->SetBool("go", true);
        armed = false;
    }
};
}  // namespace
WM_REGISTER_COMPONENT(LateSetter, "TestLateSetter");

namespace {

// Reads one component of the first curve only. The buffer starts zeroed, so a component the curve
// does not write reads 0.
float Eval(const engine::AnimationClip& c, float t, int dim = 0) {
    float v[4] = {};
    c.curves[0].Evaluate(t, v);
    return v[dim];
}

TEST(AnimationCurve, InterpolationModes) {
    struct Case {
        const char* interp;
        float t;
        float expected;
    } cases[] = {
        {"constant", 0.25f, 0.f}, {"constant", 0.99f, 0.f}, {"constant", 1.f, 1.f},
        {"linear", 0.25f, 0.25f}, {"linear", 0.5f, 0.5f},   {"linear", 2.f, 1.f},
        // Flat ends: the smooth curve eases out of and into its keys.
        {"smooth", 0.25f, 0.15625f}, {"smooth", 0.5f, 0.5f}, {"smooth", 0.75f, 0.84375f},
        {"linear", -1.f, 0.f},
    };
    for (const auto& c : cases) {
        std::string err;
        auto clip = engine::AnimationClip::Parse(
            "c", "test",
            std::string(R"({"curves": [{"property": "Light.intensity", "interpolation": ")") + c.interp +
                R"(", "keys": [[0, 0], [1, 1]]}]})",
            err);
        ASSERT_NE(clip, nullptr) << err;
        EXPECT_NEAR(Eval(*clip, c.t), c.expected, 1e-5f) << c.interp << " at " << c.t;
    }
}

// The last key equals the first, so the value already matches at the seam and only the slope is in
// question. Across the seam the neighbours are -1 at 1.5 and 1 at 2.5 (0.5 of the next pass), a
// slope of about 2.
TEST(AnimationCurve, SmoothLoopHasNoKinkAtTheSeam) {
    std::string err;
    auto clip = engine::AnimationClip::Parse("c", "test", R"({"wrap": "loop", "curves": [{"property": "Light.intensity",
        "interpolation": "smooth", "keys": [[0, 0], [0.5, 1], [1, 0], [1.5, -1], [2, 0]]}]})",
                                             err);
    ASSERT_NE(clip, nullptr) << err;
    // Slope just before the end equals the slope just after the start of the next pass.
    const float before = (Eval(*clip, 2.f) - Eval(*clip, 1.99f)) / 0.01f;
    const float after = (Eval(*clip, 0.01f) - Eval(*clip, 0.f)) / 0.01f;
    // Flat ends would give slopes near 0 on both sides, and the comparison below would then pass
    // without proving anything.
    EXPECT_GT(after, 1.f);
    EXPECT_NEAR(before, after, 0.1f);
}

// Tests write the clips and the controller first, then call Figure, which fills fig and arm; Probe
// is valid only after that.
struct AnimatorFixture : wmtest::AnimFixture {
    // One object "Fig" with an animator and an arm below it.
    Animator* Figure(const std::string& controller, const std::string& extraComponents = "") {
        // extraComponents is spliced into the component array as it stands, so it must begin with
        // a comma. The root and the arm each carry a probe, which tells curves with a path from
        // curves without one.
        Scene(R"([{"name": "Fig", "components": [{"type": "Animator", "fields": {"controller": ")" + controller +
              R"("}}, {"type": "TestAnimProbe"})" + extraComponents +
              R"(], "children": [{"name": "Arm", "transform": {"position": [0, 2, 0]},
                  "components": [{"type": "MeshRenderer"}, {"type": "Light"}, {"type": "TestAnimProbe"}]}]}])");
        fig = wmtest::Harness::Find("Fig");
        arm = wmtest::Harness::Find("Fig/Arm");
        return fig->GetComponent<Animator>();
    }
    wmtest::AnimProbe* Probe() { return fig->GetComponent<wmtest::AnimProbe>(); }
    GameObject* fig = nullptr;
    GameObject* arm = nullptr;
};

// The 1 s clip is read at 0.5 s, so an interpolated curve must be half-way: position 0 to 2 gives
// 1, rotation 0 to 90 degrees gives 45, scale 1 to 3 gives 2. A curve without a path drives the
// animator's own object, here the probe on Fig.
TEST_F(AnimatorFixture, ClipDrivesEveryKindOfProperty) {
    Clip("all", R"({"length": 1, "curves": [
      {"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [2, 0, 0]]]},
      {"path": "Arm", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
      {"path": "Arm", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [3, 3, 3]]]},
      {"path": "Arm", "property": "material._EmissionColor", "keys": [[0, [0, 0, 0, 1]], [1, [1, 0.5, 0, 1]]]},
      {"path": "Arm", "property": "Light.intensity", "keys": [[0, 0], [1, 4]]},
      {"path": "Arm", "property": "TestAnimProbe.amount", "keys": [[0, 0], [1, 10]]},
      {"path": "Arm", "property": "TestAnimProbe.level", "keys": [[0, 0], [1, 1]]},
      {"path": "Arm", "property": "Light.enabled", "keys": [[0, true], [0.8, false]]},
      {"property": "TestAnimProbe.amount", "relative": true, "keys": [[0, 0], [1, 5]]}
    ]})");
    Controller("c", R"({"states": [{"name": "S", "clip": "all"}]})");
    Figure("c");
    h.RunFor(0.5f, 0.05f);
    auto* t = arm->transform();
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(t->localEulerAngles().y, 45.f, 0.05f);
    EXPECT_NEAR(t->localScale().x, 2.f, 1e-3f);
    auto emission = arm->GetComponent<engine::MeshRenderer>()->drawnMaterial().GetColor("_EmissionColor");
    EXPECT_NEAR(emission.r, 0.5f, 1e-3f);
    EXPECT_NEAR(emission.g, 0.25f, 1e-3f);
    EXPECT_NEAR(arm->GetComponent<engine::Light>()->intensity, 2.f, 1e-3f);
    auto* armProbe = arm->GetComponent<wmtest::AnimProbe>();
    EXPECT_NEAR(armProbe->amount, 5.f, 1e-3f);
    EXPECT_NEAR(armProbe->level, 0.5f, 1e-3f);
    EXPECT_GT(armProbe->levelWrites, 0) << "a computed field goes through its setter";
    // Boolean keys do not blend: the light keeps true until the key at 0.8 is reached.
    EXPECT_TRUE(arm->GetComponent<engine::Light>()->enabled());
    EXPECT_NEAR(Probe()->amount, 2.5f, 1e-3f) << "relative curve adds to the rest value (0)";
    h.RunFor(0.6f, 0.05f);  // past the end: a clamped clip holds its last frame
    EXPECT_NEAR(t->localPosition().x, 2.f, 1e-4f);
    EXPECT_FALSE(arm->GetComponent<engine::Light>()->enabled());
    EXPECT_EQ(h.log().CountErrors(), 0);
}

// The clip gives no length, so a pass ends at the last key, 1 s. After 1.3 s the playhead is at
// 0.3, where the arm is on; after 1.6 s it is at 0.6, past the key that switches it off.
TEST_F(AnimatorFixture, LoopWrapsAndActiveFlagFollowsKeys) {
    Clip("blink", R"({"wrap": "loop", "curves": [
      {"path": "Arm", "property": "active", "keys": [[0, true], [0.5, false], [1, true]]},
      {"property": "TestAnimProbe.amount", "keys": [[0, 0], [1, 1]]}]})");
    Controller("c", R"({"states": [{"name": "S", "clip": "blink"}]})");
    Figure("c");
    h.RunFor(1.3f, 0.05f);
    EXPECT_NEAR(Probe()->amount, 0.3f, 0.02f) << "loops";
    EXPECT_TRUE(arm->activeSelf());
    // The animator sits on the parent, so switching the arm off does not stop the curves that must
    // switch it on again.
    h.RunFor(0.3f, 0.05f);
    EXPECT_FALSE(arm->activeSelf()) << "off between 0.5 and 1 of each pass";
}

// The arm's x tells the states apart: Closed is 0, Opening and Moved are both 1, and Far is 2.
// Since two states share pose1, a test that expects either must check the name as well.
constexpr const char* kDoor = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Kick", "type": "trigger"},
                 {"name": "go", "type": "bool"}, {"name": "speed", "type": "float"}, {"name": "mode", "type": "int"}],
  "defaultState": "Closed",
  "states": [{"name": "Closed", "clip": "pose0"}, {"name": "Opening", "clip": "pose1"},
             {"name": "Far", "clip": "pose2"}, {"name": "Moved", "clip": "pose1"}],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open"}]},
    {"from": "Opening", "to": "Far", "conditions": [{"parameter": "Kick"}]},
    {"from": "Closed", "to": "Moved", "conditions": [{"parameter": "go"}]},
    {"from": "Closed", "to": "Far", "conditions": [{"parameter": "mode", "mode": "equals", "value": 3}]}
  ]})";

// The single key spans no time, so the length is given outright. A pose that does not change makes
// x depend on the state alone, not on how long it has run.
void WritePoses(wmtest::AnimFixture& f) {
    for (int i = 0; i < 3; ++i)
        f.Clip("pose" + std::to_string(i), R"({"length": 1, "curves": [{"path": "Arm", "property": "localPosition",
            "keys": [[0, [)" + std::to_string(i) + R"(, 0, 0]]]}]})");
}

TEST_F(AnimatorFixture, TriggerIsConsumedOnlyByTheTransitionItFires) {
    WritePoses(*this);
    Controller("door", kDoor);
    Animator* a = Figure("door");
    h.Step(2);
    a->SetTrigger("Kick");  // no transition out of Closed tests Kick: it waits
    h.Step(3);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Closed");
    EXPECT_TRUE(a->GetBool("Kick")) << "not consumed by a transition that did not fire";
    a->SetTrigger("Open");
    // A step takes one transition here. Kick is already waiting when Open moves the figure to
    // Opening, yet Far is reached only on the step after.
    h.Step(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Opening");
    EXPECT_FALSE(a->GetBool("Open")) << "consumed by its transition";
    h.Step(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Far") << "the waiting Kick fires once its transition is reachable";
    EXPECT_FALSE(a->GetBool("Kick"));
    EXPECT_NEAR(arm->transform()->localPosition().x, 2.f, 1e-5f);
    // Set and reset with no step between, so the state machine has no chance to act on it. Play
    // then returns to Closed, the state whose transition tests Open; elsewhere the check would
    // prove nothing.
    a->SetTrigger("Open");
    a->ResetTrigger("Open");
    a->Play("Closed");
    h.Step(2);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Closed") << "a reset trigger fires nothing";
    a->SetInteger("mode", 3);
    h.Step(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Far");
}

TEST_F(AnimatorFixture, BoolSetInLateUpdateActsInTheSameFrame) {
    WritePoses(*this);
    Controller("door", kDoor);
    Animator* a = Figure("door", R"(, {"type": "TestLateSetter"})");
    h.Step(1);
    // Armed between frames, so the bool is set in the LateUpdate of the next step. Were
    // transitions evaluated before LateUpdate, the figure would still be in Closed when that step
    // ends.
    fig->GetComponent<LateSetter>()->armed = true;
    h.Step(1);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Moved");
    EXPECT_NEAR(arm->transform()->localPosition().x, 1.f, 1e-5f) << "and the pose of the new state is applied";
}

// No default state is named, and the tests expect the first one, Idle. The four states share one
// looping clip, and Once turns the loop off for itself.
constexpr const char* kWalker = R"({
  "parameters": [{"name": "walk", "type": "bool"}, {"name": "Stun", "type": "bool"}],
  "states": [{"name": "Idle", "clip": "cycle", "loop": true}, {"name": "Walk", "clip": "cycle"},
             {"name": "Stunned", "clip": "cycle", "loop": true}, {"name": "Once", "clip": "cycle", "loop": false}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "exitTime": 0.5, "conditions": [{"parameter": "walk"}]},
    {"from": "Once", "to": "Idle", "exitTime": 1},
    {"from": "*", "to": "Stunned", "duration": 0.4, "conditions": [{"parameter": "Stun"}]}
  ]})";

// Over the 1 s pass the arm's x equals the time within the pass, so a position check is also a
// time check. Step counts passes begun, and Hit counts half-way points crossed.
void WriteCycle(wmtest::AnimFixture& f) {
    f.Clip("cycle", R"({"wrap": "loop", "curves": [{"path": "Arm", "property": "localPosition",
        "keys": [[0, [0, 0, 0]], [1, [1, 0, 0]]]}],
        "events": [{"time": 0, "function": "Step"}, {"time": 0.5, "function": "Hit", "argument": 7}]})");
}

TEST_F(AnimatorFixture, ExitTimeWaitsForItsPointInThePass) {
    WriteCycle(*this);
    Controller("w", kWalker);
    Animator* a = Figure("w");
    h.RunFor(0.7f, 0.05f);  // past this pass's exit point with the condition false
    a->SetBool("walk", true);
    h.RunFor(0.6f, 0.05f);  // normalised 1.3: waits for 1.5
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Idle");
    // 1.3 + 0.25 = 1.55, just past the exit point of the second pass at 1.5.
    h.RunFor(0.25f, 0.05f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Walk");

    a->Play("Once");
    h.RunFor(0.9f, 0.05f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Once") << "exit time 1 of a clamped state";
    h.RunFor(0.15f, 0.05f);
    // The bool walk is still true, but Idle has only just begun and is far from its own exit point
    // at 0.5, so it has not moved on to Walk.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(AnimatorFixture, PlayRestartsAndSpeedZeroFreezes) {
    WriteCycle(*this);
    Controller("w", kWalker);
    Animator* a = Figure("w");
    h.RunFor(0.6f, 0.05f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 0.03f);
    // The layer prefix is accepted in front of the state name. Without a restart the next step
    // would read about 0.65 instead of 0.05.
    a->Play("Base Layer.Idle");
    h.Step(1, 0.05f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.05f, 0.01f) << "Play restarts a running state";
    EXPECT_NEAR(arm->transform()->localPosition().x, 0.05f, 0.01f);

    // Stun is raised while the animator is frozen and stays set, so the first step after the speed
    // returns takes the transition.
    a->speed = 0;
    const float x = arm->transform()->localPosition().x;
    const int steps = Probe()->steps;
    a->SetBool("Stun", true);
    h.RunFor(2.f, 0.05f);
    EXPECT_EQ(arm->transform()->localPosition().x, x);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Idle") << "a frozen animator takes no transition";
    EXPECT_EQ(Probe()->steps, steps) << "nor fires events";
    a->speed = 2;
    h.Step(1, 0.05f);
    // During the fade the source state stays current and the target is reported as next. The 0.4 s
    // fade outlasts this one step even at double speed.
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "Stunned");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().length, 0.5f, 1e-5f) << "length at twice the speed";
}

// Both clips hold a constant position, so x measures the blend weight alone. 0.2 s into a 0.4 s
// fade the weight is 0.5, and x is half-way from 0 to 4.
TEST_F(AnimatorFixture, CrossFadeBlendsAndAnyStateDoesNotRestartItself) {
    Clip("left", R"({"length": 1, "curves": [{"path": "Arm", "property": "localPosition", "keys": [[0, [0, 0, 0]]]}]})");
    Clip("right", R"({"length": 1, "wrap": "loop", "curves": [{"path": "Arm", "property": "localPosition", "keys": [[0, [4, 0, 0]]]}]})");
    Controller("f", R"({"parameters": [{"name": "Stun", "type": "bool"}],
      "states": [{"name": "A", "clip": "left"}, {"name": "B", "clip": "right"}],
      "transitions": [{"from": "*", "to": "B", "duration": 0.4, "conditions": [{"parameter": "Stun"}]}]})");
    Animator* a = Figure("f");
    h.Step(1, 0.05f);
    a->SetBool("Stun", true);
    h.Step(1, 0.05f);  // transition starts
    h.Step(4, 0.05f);  // half-way through the fade
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(arm->transform()->localPosition().x, 2.f, 0.01f);
    h.RunFor(0.3f, 0.05f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "B");
    EXPECT_NEAR(arm->transform()->localPosition().x, 4.f, 1e-5f);
    // Re-entering B would set its time back to 0. B loops a 1 s clip and normalizedTime counts
    // whole passes, so a value above 2 shows it ran on undisturbed.
    h.RunFor(2.f, 0.05f);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 2.f) << "the bool holds, but B is not re-entered";
}

// An event fires once for each pass in which a frame reaches or crosses its time. In 2.95 s and in
// 2.7 s the times 0, 1, 2 and 0.5, 1.5, 2.5 are crossed, three of each. In 7.5 s they are 0 to 7
// and 0.5 to 7.5, eight of each, so an event exactly at the end counts.
TEST_F(AnimatorFixture, EventsFireOncePerPassEvenWhenAFrameSkipsThem) {
    WriteCycle(*this);
    Controller("w", kWalker);
    struct Case {
        float speed, dt;
        int frames, steps, hits;  // events at 0 and 0.5 of a 1 s loop
    } cases[] = {
        {1, 0.05f, 59, 3, 3},  // 2.95 s
        {1, 0.3f, 9, 3, 3},    // 2.7 s in big frames
        {10, 0.25f, 3, 8, 8},  // 7.5 s of clip in three frames: several passes per frame
    };
    for (const auto& c : cases) {
        Animator* a = Figure("w");
        a->speed = c.speed;
        h.Step(c.frames, c.dt);
        EXPECT_EQ(Probe()->steps, c.steps) << "speed " << c.speed << " dt " << c.dt;
        EXPECT_EQ(static_cast<int>(Probe()->hits.size()), c.hits) << "speed " << c.speed << " dt " << c.dt;
        if (!Probe()->hits.empty()) {
            EXPECT_EQ(Probe()->hits.front(), 7) << "the event argument";
        }
        // Removes this case's figure before the next one loads another Fig; fig and arm must not
        // be used until Figure sets them again.
        engine::Object::DestroyImmediate(fig);
    }
    EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(AnimatorFixture, UnknownNamesAreLoggedWithTheController) {
    WriteCycle(*this);
    Controller("w", kWalker);
    Animator* a = Figure("w");
    h.Step(1);
    a->SetBool("isWalk", true);
    a->SetTrigger("walk");  // a bool, not a trigger
    EXPECT_FALSE(a->GetBool("nothing"));
    a->Play("Nowhere");
    h.Step(2);
    EXPECT_TRUE(h.log().ContainsError("Animator 'w'"));
    EXPECT_TRUE(h.log().ContainsError("parameter 'isWalk' does not exist"));
    EXPECT_TRUE(h.log().ContainsError("parameter 'walk' is of another type"));
    EXPECT_TRUE(h.log().ContainsError("state 'Nowhere' does not exist"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(AnimatorFixture, ConsoleStyleCallsReachTheAnimator) {
    WritePoses(*this);
    Controller("door", kDoor);
    Animator* a = Figure("door");
    h.Step(1);
    engine::CallOperation(*a, "SetTrigger", {engine::Value("Open")});
    h.Step(1);
    engine::Value info = engine::CallOperation(*a, "GetCurrentAnimatorStateInfo", {});
    EXPECT_EQ(info["name"].AsString(), "Opening");
    // The hash is taken over the full path, layer included, so hashing "Opening" alone would not
    // match.
    EXPECT_EQ(info["fullPathHash"].AsInt(), engine::StringToHash("Base Layer.Opening"));
    engine::SetField(*a, "controller", engine::Value("missing"));
    h.Step(1);
    EXPECT_TRUE(h.log().ContainsError("content/animators/missing.json"));
}

TEST_F(AnimatorFixture, DamagedFilesNameTheFileAndTheFault) {
    struct Case {
        const char* folder;
        const char* text;
        const char* fragment;
    } cases[] = {
        {"anim", "{\"curves\": [", "not valid JSON"},
        {"anim", R"({"curves": [{"property": "localPosition", "keys": [[0, [1, 2]]]}]})", "array of 3 numbers"},
        {"anim", R"({"curves": [{"property": "spin", "keys": [[0, 1]]}]})", "unknown property 'spin'"},
        {"anim", R"({"curves": [{"property": "Light.intensity", "keys": [[1, 0], [0, 1]]}]})", "time order"},
        {"anim", R"({"curves": [{"property": "Light.intensity", "interpolation": "cubic", "keys": [[0, 1]]}]})", "unknown interpolation"},
        {"anim", R"({"length": 1, "curves": [{"property": "Light.intensity", "keys": [[0, 1]]}], "events": [{"time": 2, "function": "Step"}]})", "within the clip"},
        {"animators", R"({"states": []})", "\"states\" must be a non-empty array"},
        {"animators", R"({"states": [{"name": "A", "clip": "nope"}]})", "clip 'nope' could not be loaded"},
        {"animators", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "'B' is not a state"},
        {"animators", R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "t", "mode": "greater", "value": 1}]}]})", "does not apply to trigger"},
        {"animators", R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})", "needs conditions or an exit time"},
        {"timelines", R"({"tracks": [{"type": "lights"}]})", "unknown type 'lights'"},
        {"timelines", R"({"tracks": [{"type": "activation", "items": [{"start": 0, "duration": 1}]}]})", "needs a \"binding\""},
        {"timelines", R"({"tracks": [{"type": "signal", "signals": [{"time": 1, "call": "Boss.DealDamage"}]}]})", "PATH#Component.Operation"},
        {"timelines", R"({"tracks": [{"type": "transform", "binding": "Cam", "keys": [{"time": 1, "position": [0, 0, 0]}, {"time": 0, "position": [1, 0, 0]}]}]})", "time order"},
        {"timelines", R"({"duration": -2, "tracks": []})", "\"duration\""},
    };
    for (const auto& c : cases) {
        // The cases share the file name "bad", so a cached result or an old log line from the case
        // before could decide this one.
        ClearCaches();
        h.log().Clear();
        content.Write(std::string(c.folder) + "/bad.json", c.text);
        const std::string folder = c.folder;
        // A folder other than anim and animators is read as a timeline, so a new folder in the
        // table needs its own branch.
        bool loaded = folder == "anim"        ? engine::AnimationClips::Get("bad") != nullptr
                      : folder == "animators" ? engine::AnimatorControllers::Get("bad") != nullptr
                                              : engine::TimelineAssets::Get("bad") != nullptr;
        EXPECT_FALSE(loaded) << c.text;
        EXPECT_TRUE(h.log().ContainsError("content/" + folder + "/bad.json")) << c.text;
        EXPECT_TRUE(h.log().ContainsError(c.fragment)) << c.text << " -> "
                                                       << (h.log().Lines().empty() ? "" : h.log().Lines().back().text);
    }
    // An animator whose controller is bad does nothing, and says so once.
    Animator* a = Figure("bad");
    // The file animators/bad.json still holds the last animators case, the transition without
    // conditions. Stepping this figure and setting a parameter on it must not bring the test down.
    h.Step(3);
    a->SetBool("x", true);
    EXPECT_TRUE(h.log().ContainsError("Animator 'bad'"));
}

}  // namespace
