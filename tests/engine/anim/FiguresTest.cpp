// The shipped figures: their bones, the parameters enemy code sets, and the lab that shows them.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/assets/SceneBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Console.h"
#include "support/Harness.h"

namespace {

struct FigureCase {
    const char* prefab;
    std::vector<std::string> parameters;  // what the game's code sets on it
    // Parameter to set true, and the state it must lead to.
    std::vector<std::pair<std::string, std::string>> moves;
};

const std::vector<FigureCase>& Figures() {
    // The zombie's states carry this prefix while its parameters do not. Stun leads to the Death
    // state, so the target cannot be derived from the parameter name and is listed in full.
    static const std::string z = "ZombieOldCrone_OneHanded_";
    static const std::vector<FigureCase> cases = {
        {"BossFigure", {"isWalking", "LookAround", "isDie", "Attack"},
         {{"isWalking", "Walk"}, {"LookAround", "LookAround"}, {"Attack", "Attack"}, {"isDie", "Die"}}},
        {"ZombieFigure", {"Walk", "Run", "Scream", "Attack", "LookAround", "Stun", "Attack_1", "Crawl"},
         {{"Walk", z + "Walk"}, {"Run", z + "Run"}, {"Scream", z + "Scream"}, {"Attack", z + "Attack"},
          {"LookAround", z + "LookAround"}, {"Stun", z + "Death"}, {"Crawl", z + "Crawl"}, {"Attack_1", z + "Attack_1"}}},
        {"GirlFigure", {"isMoving"}, {{"isMoving", "Walk"}}},
        {"BoyFigure", {"isMoving"}, {{"isMoving", "Walk"}}},
    };
    return cases;
}

TEST(Figures, BonesParametersAndStatesAnswerTheGame) {
    wmtest::Harness h;
    h.runtime().scenes().CreateScene("Figures");
    for (const auto& c : Figures()) {
        engine::GameObject* fig = engine::Instantiate(c.prefab);
        ASSERT_NE(fig, nullptr) << c.prefab;
        EXPECT_NE(fig->FindChild("Hips/Spine/Chest/Neck/Head"), nullptr) << c.prefab << " has a head bone";
        auto* a = fig->GetComponent<engine::Animator>();
        ASSERT_NE(a, nullptr) << c.prefab;
        ASSERT_NE(a->controller(), nullptr) << c.prefab;
        for (const auto& p : c.parameters) EXPECT_TRUE(a->HasParameter(p)) << c.prefab << " lacks " << p;
        // The zombie's controller prefixes its state names and the others do not; whether a plain
        // Idle exists decides which names to look for.
        const std::string prefix = a->controller()->FindState("Idle") >= 0 ? "" : "ZombieOldCrone_OneHanded_";
        for (const char* clip : {"Idle", "Walk", "Run", "Attack"})
            EXPECT_GE(a->controller()->FindState(prefix + clip), 0) << c.prefab << " has no " << clip << " state";
        for (const auto& [param, state] : c.moves) {
            // The move before left the figure in its target state, so each one starts again from
            // the default. The two steps let Play take effect before the parameter is set.
            a->Play(a->controller()->states[a->controller()->defaultState].name);
            h.Step(2);
            const auto type = a->controller()->parameters[a->controller()->FindParameter(param)].type;
            // The table does not say which parameters are triggers, so the type is read from the
            // controller; a setter of the wrong type would log an error.
            if (type == engine::AnimatorParameterType::Trigger) a->SetTrigger(param);
            else a->SetBool(param, true);
            // Leaves room for a fade: the target becomes current only once the transition has
            // ended.
            h.RunFor(0.5f);
            EXPECT_EQ(a->GetCurrentAnimatorStateInfo().name, state) << c.prefab << " after " << param;
            // A bool left true could fire again as soon as the default state is played for the
            // next move; a trigger is used up by its transition.
            if (type != engine::AnimatorParameterType::Trigger) a->SetBool(param, false);
        }
    }
    EXPECT_EQ(h.log().CountErrors(), 0);
}

// The lab's timeline drives every figure through its clips without a single unbound path or call.
TEST(Figures, LabPlaysAPassCleanly) {
    wmtest::Harness h;
    h.LoadScene("FigureLab");
    auto* boss = wmtest::Harness::Find("Figures/Boss");
    ASSERT_NE(boss, nullptr);
    auto* head = boss->FindChild("Hips/Spine/Chest/Neck/Head");
    // Taken before the test steps the scene, so it is the height of the pose the scene starts in.
    const float standing = head->transform()->position().y;
    EXPECT_GT(standing, 1.8f) << "the boss is a tall woman";
    h.RunFor(6.5f, 1.f / 30);
    EXPECT_LT(head->transform()->position().y, 0.6f) << "she lies on the floor when down";
    h.RunFor(3.f, 1.f / 30);
    EXPECT_EQ(h.log().CountErrors(), 0);
    for (const auto& l : h.log().Lines())
        if (l.level == engine::LogLevel::Error) ADD_FAILURE() << l.text;
}

}  // namespace

namespace {

// Doors and drawers move relative to where the scene put them, so one controller fits them all.
TEST(Figures, DoorAndDrawerControllersMoveFromTheirRestPose) {
    wmtest::Harness h;
    // The leaf and the drawer rest off zero (yaw 30, z 2), so a controller that wrote absolute
    // values would show up at once. The tube rests at yaw 0.
    h.LoadSceneText("Doors", R"({"objects": [
      {"name": "Leaf", "transform": {"position": [3, 0, 1], "rotation": [0, 30, 0]},
       "components": [{"type": "Animator", "fields": {"controller": "SwingDoor"}}]},
      {"name": "Drawer", "transform": {"position": [1, 0.5, 2]},
       "components": [{"type": "Animator", "fields": {"controller": "Drawer"}}]},
      {"name": "Tube", "components": [{"type": "Animator", "fields": {"controller": "HingeIsOpen"}}]}]})");
    auto* leaf = wmtest::Harness::Find("Leaf");
    auto* drawer = wmtest::Harness::Find("Drawer");
    auto* tube = wmtest::Harness::Find("Tube");
    h.Step(2);
    EXPECT_NEAR(leaf->transform()->eulerAngles().y, 30.f, 0.01f);
    for (auto* go : {leaf, drawer}) go->GetComponent<engine::Animator>()->SetTrigger("OpenClose");
    tube->GetComponent<engine::Animator>()->SetBool("IsOpen", true);
    h.RunFor(1.2f);
    // The leaf swings by -95 degrees from its rest: 30 - 95 = -65. An angle of 295 is the same
    // direction, and DeltaAngle from 0 brings either form to -65. The drawer slides from 2 by 0.35
    // to 2.35.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, leaf->transform()->eulerAngles().y), -65.f, 0.05f);
    EXPECT_NEAR(leaf->transform()->position().x, 3.f, 1e-5f) << "a hinge turns in place";
    EXPECT_NEAR(drawer->transform()->localPosition().z, 2.35f, 1e-4f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, tube->transform()->eulerAngles().y), -95.f, 0.05f);
    // The same trigger closes what it opened, while the tube follows its bool. Each must come back
    // to its rest value: 30, 2 and 0.
    for (auto* go : {leaf, drawer}) go->GetComponent<engine::Animator>()->SetTrigger("OpenClose");
    tube->GetComponent<engine::Animator>()->SetBool("IsOpen", false);
    h.RunFor(1.2f);
    EXPECT_NEAR(leaf->transform()->eulerAngles().y, 30.f, 0.05f);
    EXPECT_NEAR(drawer->transform()->localPosition().z, 2.f, 1e-4f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, tube->transform()->eulerAngles().y), 0.f, 0.05f);
    EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace


namespace {

// The console drives and reports animators and directors by path, as a bug report would.
TEST(Figures, ConsoleCallsAndDump) {
    wmtest::Harness h;
    h.LoadScene("FigureLab");
    std::ostringstream out;
    engine::Console console(h.runtime(), out, 1.f / 30);
    // Paused first so that the lab's timeline does not drive the boss while the trigger is tried;
    // the dump must also report this state.
    EXPECT_TRUE(console.RunLine("call Director#PlayableDirector.Pause"));
    EXPECT_TRUE(console.RunLine("call Figures/Boss#Animator.SetTrigger Attack"));
    EXPECT_TRUE(console.RunLine("step 10"));
    EXPECT_TRUE(console.RunLine("anim dump"));
    EXPECT_FALSE(console.RunLine("anim list"));
    std::istringstream lines(out.str());
    std::string line, dump;
    // The stream holds the output of the commands above, so the dump is picked out by its key;
    // this needs the JSON to stay on one line.
    while (std::getline(lines, line))
        if (line.find("\"animators\"") != std::string::npos) dump = line;
    engine::Value v = engine::Value::Parse(dump);
    ASSERT_EQ(v["animators"].size(), 4u);
    // A plain 0 is also a null pointer constant and could match a string-key overload, so the cast
    // selects the index.
    EXPECT_EQ(v["animators"][size_t(0)]["path"].AsString(), "Figures/Boss");
    EXPECT_EQ(v["animators"][size_t(0)]["state"].AsString(), "Attack");
    EXPECT_EQ(v["directors"][size_t(0)]["state"].AsString(), "Paused");
}

}  // namespace
