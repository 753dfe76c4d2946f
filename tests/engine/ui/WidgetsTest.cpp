/*
 * Checks buttons, sliders and toggles through the calls a scene binds to their events. A recorder
 * component registered here appends a line of text for each operation run on it, and the scene
 * names it as the target, so comparing its list shows what ran, with which argument and in what
 * order. The fixture loads the scene, runs a frame and then finds the recorder. Tests act on the
 * widgets directly or through console lines against the same runtime. The last test loads a
 * smaller scene with a binding that lacks its argument.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/runtime/Console.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/Harness.h"

namespace {

using engine::Button;
using engine::Slider;
using engine::Toggle;
using wmtest::Harness;

// A recorder whose operations scene bindings call.
class CallRecorder : public engine::Component {
public:
    std::vector<std::string> calls;
    // The names given here are the ones a binding's operation field must use, and each function's
    // parameter decides the argument it needs: none, an int, a float or a bool.
    void Describe(engine::Fields& f) override {
        f.Operation("Hit", [this] { calls.push_back("Hit"); });
        f.Operation("Take", [this](int i) { calls.push_back("Take " + std::to_string(i)); });
        // std::to_string writes a float with six decimals, so 2 is recorded as "Level 2.000000",
        // the form the tests compare.
        f.Operation("Level", [this](float v) { calls.push_back("Level " + std::to_string(v)); });
        f.Operation("Flag", [this](bool b) { calls.push_back(std::string("Flag ") + (b ? "on" : "off")); });
    }
};
// Scene text creates the recorder by this name and refers to it after the # in a target, so the
// two must stay the same.
WM_REGISTER_COMPONENT(CallRecorder, "TestCallRecorder");

// Ok's first binding carries a fixed argument, 7. Those marked dynamic pass on the event's own
// value, such as the slider's level. A starts on, while B and C share its group and have no
// bindings.
const char* kScene = R"({"objects": [
  {"name": "Rec", "components": [{"type": "TestCallRecorder"}]},
  {"name": "Ui", "children": [
    {"name": "Ok", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "Rec#TestCallRecorder", "operation": "Take", "argument": 7},
        {"target": "Rec#TestCallRecorder", "operation": "Hit"}]}}]},
    {"name": "Off", "components": [{"type": "Button", "fields": {"interactable": false,
        "onClick": [{"target": "Rec#TestCallRecorder", "operation": "Hit"}]}}]},
    {"name": "Vol", "components": [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 2, "value": 0.5,
        "onValueChanged": [{"target": "Rec#TestCallRecorder", "operation": "Level", "dynamic": true}]}}]},
    {"name": "Group", "components": [{"type": "ToggleGroup"}], "children": [
      {"name": "A", "components": [{"type": "Toggle", "fields": {"isOn": true, "group": "Ui/Group#ToggleGroup",
          "onValueChanged": [{"target": "Rec#TestCallRecorder", "operation": "Flag", "dynamic": true}]}}]},
      {"name": "B", "components": [{"type": "Toggle", "fields": {"group": "Ui/Group#ToggleGroup"}}]},
      {"name": "C", "components": [{"type": "Toggle", "fields": {"group": "Ui/Group#ToggleGroup"}}]}]}]}]})";

struct WidgetsTest : ::testing::Test {
    Harness h;
    CallRecorder* rec = nullptr;
    void SetUp() override {
        h.LoadSceneText("ui", kScene);
        h.Step(1);
        rec = Harness::Find("Rec")->GetComponent<CallRecorder>();
    }
    template <class T>
    T* W(const std::string& path) { return Harness::Find(path)->GetComponent<T>(); }
    Toggle* Tg(const char* n) { return W<Toggle>(std::string("Ui/Group/") + n); }
    // Runs one console line on a console made just for it and returns whether the line succeeded.
    // The printed text is dropped.
    bool Run(const std::string& line) {
        std::ostringstream out;
        engine::Console con(h.runtime(), out, 0.02f);
        return con.RunLine(line);
    }
};

TEST_F(WidgetsTest, SceneFileValuesDoNotNotifyWhileLoading) {
    // Loading gave Vol the value 0.5 and switched A on, and both have bound events, yet neither
    // may reach the recorder.
    EXPECT_TRUE(rec->calls.empty());
    EXPECT_FLOAT_EQ(W<Slider>("Ui/Vol")->value(), 0.5f);
}

TEST_F(WidgetsTest, ButtonRunsBoundCallsInOrderWithTheirArguments) {
    EXPECT_TRUE(Run("press Ui/Ok"));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Take 7", "Hit"}));
}

TEST_F(WidgetsTest, PressFailsOnButtonsThatCannotBeClicked) {
    EXPECT_FALSE(Run("press Ui/Off"));
    // Ok is interactable, so this press must fail because its object is inactive, a different
    // reason from Off's.
    Harness::Find("Ui/Ok")->SetActive(false);
    EXPECT_FALSE(Run("press Ui/Ok"));
    EXPECT_TRUE(rec->calls.empty());
    std::string why;
    // Pressing directly also gives the reason in words, which the console helper above does not
    // pass on.
    EXPECT_FALSE(W<Button>("Ui/Off")->Press(why));
    EXPECT_NE(why.find("not interactable"), std::string::npos);
}

TEST_F(WidgetsTest, SliderClampsAndNotifiesOnlyOnChange) {
    Slider* s = W<Slider>("Ui/Vol");
    // This listener and the scene's binding hang on the same event, so the two counts must agree.
    int heard = 0;
    float last = -1;
    auto sub = s->onValueChanged.AddListener([&](float v) { ++heard, last = v; });
    s->SetValue(5);  // clamped to the maximum
    EXPECT_FLOAT_EQ(s->value(), 2.0f);
    s->SetValue(2);  // no change
    s->SetValueWithoutNotify(1);
    // The slider goes from 0.5 to 2 on the first call; the second sets the same value and the
    // third changes it silently to 1, so one event remains.
    EXPECT_EQ(heard, 1);
    EXPECT_FLOAT_EQ(last, 2.0f);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0], "Level 2.000000");
    s->wholeNumbers = true;
    // Whole numbers round 0.4 down to 0, which is also within the range of 0 to 2.
    s->SetValue(0.4f);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
}

TEST_F(WidgetsTest, ConsoleSetGoesThroughTheWidgetsEvents) {
    EXPECT_TRUE(Run("set Ui/Vol#Slider.value 1.5"));
    EXPECT_FLOAT_EQ(W<Slider>("Ui/Vol")->value(), 1.5f);
    EXPECT_TRUE(Run("set Ui/Group/B#Toggle.isOn true"));
    EXPECT_TRUE(Tg("B")->isOn());
    EXPECT_FALSE(Tg("A")->isOn());
    // Switching B on makes the group switch A off. Just A has a binding, so the toggles add one
    // line, "Flag off", after the slider's.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Level 1.500000", "Flag off"}));
}

TEST_F(WidgetsTest, ToggleGroupKeepsExactlyOneOn) {
    // A is on from the scene file, so C must take over from it.
    Tg("C")->SetIsOn(true);
    EXPECT_FALSE(Tg("A")->isOn());
    EXPECT_FALSE(Tg("B")->isOn());
    // Switching the only one off is refused when the group may not be empty.
    Tg("C")->SetIsOn(false);
    EXPECT_TRUE(Tg("C")->isOn());
    // A click on the toggle that is on keeps it on.
    EXPECT_TRUE(Run("press Ui/Group/C"));
    EXPECT_TRUE(Tg("C")->isOn());
    // The same call that was refused above now succeeds, so the refusal came from this setting.
    W<engine::ToggleGroup>("Ui/Group")->allowSwitchOff = true;
    Tg("C")->SetIsOn(false);
    EXPECT_FALSE(Tg("C")->isOn());
}

TEST_F(WidgetsTest, BoundCallWithoutTargetIsLoggedAndOthersStillRun) {
    Button* b = W<Button>("Ui/Ok");
    // The empty call goes in front of the two good ones and the unknown operation after them, so a
    // failed call that stopped the rest would leave the recorder without its lines. Each bad call
    // logs one error, two in all.
    b->onClick.bound.calls.insert(b->onClick.bound.calls.begin(), engine::BoundCall{});
    b->onClick.bound.Add(rec, "NoSuchOperation");
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Take 7", "Hit"}));
    EXPECT_EQ(h.log().CountErrors(), 2);
}

// Take needs an int but the binding gives no argument, and the mistake shows in the log once the
// click runs the call.
TEST(BoundEventFile, UnknownOperationArgumentMismatchIsAnError) {
    Harness h;
    h.LoadSceneText("ui", R"({"objects": [{"name": "Rec", "components": [{"type": "TestCallRecorder"}]},
      {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "Rec#TestCallRecorder", "operation": "Take"}]}}]}]})");
    h.Step(1);
    Harness::Find("B")->GetComponent<Button>()->Click();
    EXPECT_TRUE(h.log().ContainsError("Take failed"));
}

}  // namespace
