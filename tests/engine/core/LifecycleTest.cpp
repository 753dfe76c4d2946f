// The frame order and life cycle that the game relies on.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Lookup.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "support/Harness.h"
#include "support/Recorder.h"
#include "support/TempContent.h"

using wmtest::Journal;

namespace {

// One object for each starting state: A with its child B is fully active, C is inactive as an
// object, and D is active with its component disabled. The tests find journal lines by these
// names, such as Awake A.
const char* kLifeLab = R"({"objects": [
  {"name": "A", "components": [{"type": "TestRecorder"}],
   "children": [{"name": "B", "components": [{"type": "TestRecorder"}]}]},
  {"name": "C", "active": false, "components": [{"type": "TestRecorder"}]},
  {"name": "D", "components": [{"type": "TestRecorder", "enabled": false}]}
]})";

// Loads LifeLab through the asynchronous path before each test and leaves the journal filled with
// what the load caused. Tests begin right after the frame that finished the load, so no Start has
// run yet.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene file has to exist before the load asks for it, so the content folder is set up
        // ahead of the harness.
        content = std::make_unique<wmtest::TempContent>(std::string(WM_TEST_TMP_DIR) + "/content-lifecycle");
        content->Write("scenes/LifeLab.json", kLifeLab);
        h = std::make_unique<wmtest::Harness>();
        Journal::Clear();
        // Subscribed before the load is requested; otherwise the Loaded line would be missing from
        // the journal.
        sub = engine::SceneManager::sceneLoaded().Subscribe([](engine::Scene* s) { Journal::Add("Loaded " + s->name()); });
        auto op = engine::SceneManager::LoadSceneAsync("LifeLab");
        // Loading takes an unknown number of frames. The limit of 100 turns a load that never ends
        // into a failure instead of a hang.
        for (int i = 0; i < 100 && !op->isDone(); ++i) h->Step(1, 0.01f);
        ASSERT_TRUE(op->isDone());
        ASSERT_FALSE(op->failed()) << op->error();
    }
    void TearDown() override {
        // Undone in reverse order: the subscription goes before the harness that raises the event,
        // and the content folder last.
        sub.Cancel();
        h.reset();
        content.reset();
    }
    std::unique_ptr<wmtest::TempContent> content;
    std::unique_ptr<wmtest::Harness> h;
    engine::Subscription sub;
};

// A pair of journal lines, the first of which must appear earlier than the second.
struct OrderCase {
    const char* before;
    const char* after;
};

TEST_F(Lifecycle, OrderOfFirstFrames) {
    // The load itself gives Awake, OnEnable and Loaded; this one frame adds Start, Update and
    // LateUpdate.
    h->Step(1, 0.01f);
    const OrderCase cases[] = {
        // Creation in hierarchy order: Awake then OnEnable per object.
        {"Awake A", "OnEnable A"},
        {"OnEnable A", "Awake B"},
        {"Awake B", "OnEnable B"},
        {"OnEnable B", "Awake D"},
        // The scene-loaded event comes after creation and before any Start.
        {"OnEnable B", "Loaded LifeLab"},
        {"Loaded LifeLab", "Start A"},
        {"Loaded LifeLab", "Start B"},
        // Start before the first Update; Update before LateUpdate.
        {"Start A", "Update A"},
        {"Start B", "Update A"},
        {"Update A", "LateUpdate A"},
    };
    for (auto& c : cases) {
        int a = Journal::IndexOf(c.before), b = Journal::IndexOf(c.after);
        // IndexOf gives -1 for a missing line, which would satisfy the order check below on its
        // own, so presence is checked first.
        EXPECT_GE(a, 0) << c.before << " missing";
        EXPECT_GE(b, 0) << c.after << " missing";
        EXPECT_LT(a, b) << c.before << " should come before " << c.after;
    }
    // Inactive objects and disabled components are not woken or enabled.
    for (const char* absent : {"Awake C", "OnEnable C", "Start C", "OnEnable D", "Start D", "Update D"})
        EXPECT_EQ(Journal::IndexOf(absent), -1) << absent;
    EXPECT_GE(Journal::IndexOf("Awake D"), 0) << "a disabled component on an active object still wakes";
}

TEST_F(Lifecycle, StartRunsOnTheFrameAfterTheLoad) {
    // The load finished at the end of a frame: no Start may have run in it.
    EXPECT_EQ(Journal::IndexOf("Start A"), -1);
    h->Step(1, 0.01f);
    EXPECT_GE(Journal::IndexOf("Start A"), 0);
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    h->Step(2, 0.01f);
    auto* c = wmtest::Harness::Find("C");
    ASSERT_NE(c, nullptr);
    // No frame is stepped before the checks: activation runs Awake and OnEnable inside this call.
    c->SetActive(true);
    EXPECT_GE(Journal::IndexOf("Awake C"), 0);
    EXPECT_LT(Journal::IndexOf("Awake C"), Journal::IndexOf("OnEnable C"));
    c->SetActive(false);
    c->SetActive(true);
    EXPECT_EQ(Journal::With("Awake C").size(), 1u);
    // Two activations and one deactivation give two OnEnable and one OnDisable, while Awake stays
    // at one. Start waits for the next frame and also runs just once.
    EXPECT_EQ(Journal::With("OnEnable C").size(), 2u);
    EXPECT_EQ(Journal::With("OnDisable C").size(), 1u);
    h->Step(1, 0.01f);
    EXPECT_EQ(Journal::With("Start C").size(), 1u);
}

TEST_F(Lifecycle, FixedStepsAreTwentyMilliseconds) {
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
    // Fixed steps are accumulated: after every frame the fixed clock trails game time by
    // less than one step, and each frame runs exactly the steps that catch it up.
    const float dts[] = {0.05f, 0.01f, 0.019f, 0.001f, 0.1f, 0.0f, 0.033f};
    for (float dt : dts) {
        Journal::Clear();
        double fixedBefore = engine::Time::fixedTime;
        h->Step(1, dt);
        // The quotient can land slightly off a whole number, so 0.5 is added before the cast cuts
        // it: 1.9999 becomes 2, not 1.
        double steps = (engine::Time::fixedTime - fixedBefore) / 0.02;
        EXPECT_EQ(Journal::With("FixedUpdate A").size(), static_cast<size_t>(steps + 0.5)) << "dt " << dt;
        EXPECT_LE(engine::Time::fixedTime, engine::Time::time + 1e-4) << "dt " << dt;
        EXPECT_GT(engine::Time::fixedTime + 0.02, engine::Time::time - 1e-4) << "dt " << dt;
    }
    Journal::Clear();
    // The leftover before this frame is below 0.02 s, so adding 0.1 s yields five steps whatever
    // it was.
    h->Step(1, 0.1f);
    EXPECT_EQ(Journal::With("FixedUpdate A").size(), 5u) << "a 0.1 s frame is five fixed steps";
}

// Never returns, so it ends only when its owner stops it. The tag is taken by value because the
// routine outlives the call that made it, and a reference to a temporary would dangle after the
// first wait.
engine::Routine Ticker(std::string tag) {
    for (;;) {
        Journal::Add("tick " + tag);
        co_await engine::NextFrame{};
    }
}

TEST_F(Lifecycle, RoutinesStopWhenTheirObjectIsDisabled) {
    h->Step(1, 0.01f);
    auto* a = wmtest::Harness::Find("A")->GetComponent<wmtest::Recorder>();
    // The routine runs up to its first wait inside this call, so one tick is logged before any
    // frame; three frames make it four.
    a->StartCoroutine(Ticker("a"));
    h->Step(3, 0.01f);
    size_t before = Journal::With("tick a").size();
    EXPECT_EQ(before, 4u);  // once at start, then once a frame
    a->gameObject()->SetActive(false);
    h->Step(3, 0.01f);
    EXPECT_EQ(Journal::With("tick a").size(), before);
    a->gameObject()->SetActive(true);
    h->Step(3, 0.01f);
    EXPECT_EQ(Journal::With("tick a").size(), before) << "a stopped routine does not come back";
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    h->Step(1, 0.01f);
    auto* a = wmtest::Harness::Find("A");
    // The handles turn false once their object is gone, whereas the plain pointer a must not be
    // used after the frame ends.
    engine::Ref<engine::GameObject> ra(a);
    engine::Ref<wmtest::Recorder> rb(wmtest::Harness::Find("A/B")->GetComponent<wmtest::Recorder>());
    engine::Object::Destroy(a);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    EXPECT_EQ(Journal::IndexOf("OnDestroy A"), -1);
    h->Step(1, 0.01f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb) << "children go with their parent";
    EXPECT_LT(Journal::IndexOf("OnDisable A"), Journal::IndexOf("OnDestroy A"));
    EXPECT_GE(Journal::IndexOf("OnDestroy B"), 0);
    EXPECT_EQ(wmtest::Harness::Find("A"), nullptr);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    h->Step(1, 0.01f);
    wmtest::Harness::Find("A")->GetComponent<wmtest::Recorder>()->throwInUpdate = true;
    // Drops the lines of the first frame, so the Update B and LateUpdate A found below must come
    // from the frame that threw.
    Journal::Clear();
    h->Step(1, 0.01f);
    EXPECT_TRUE(h->log().ContainsError("Exception in TestRecorder.Update on 'A': boom"));
    EXPECT_GE(Journal::IndexOf("Update B"), 0) << "later components still update";
    EXPECT_GE(Journal::IndexOf("LateUpdate A"), 0) << "the frame goes on";
}

TEST_F(Lifecycle, NextSceneUnloadsTheOldOne) {
    h->Step(1, 0.01f);
    engine::Ref<engine::GameObject> ra(wmtest::Harness::Find("A"));
    content->Write("scenes/Other.json", R"({"objects": [{"name": "E", "components": [{"type": "TestRecorder"}]}]})");
    Journal::Clear();
    // Loads within the call, with no frames stepped, so the old scene must already be gone when it
    // returns.
    ASSERT_TRUE(h->runtime().scenes().LoadNow("Other"));
    EXPECT_FALSE(ra);
    EXPECT_LT(Journal::IndexOf("OnDestroy A"), Journal::IndexOf("Awake E")) << "old scene goes first";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Other");
}

}  // namespace

// Lookups are kept per object between changes: every change of the component list, and a
// destroy request, must show in the very next lookup, for more types than are kept at once.
TEST_F(Lifecycle, ComponentLookupsFollowEveryChangeAtOnce) {
    h->Step(1, 0.01f);
    auto* a = wmtest::Harness::Find("A");
    // Asks for five types in a fixed order: Recorder, Camera, Light, AudioSource, Transform. No
    // AudioSource is ever added, so the fourth answer stays false and shows that a miss remains a
    // miss.
    auto lookups = [&] {
        return std::vector<bool>{a->GetComponent<wmtest::Recorder>() != nullptr, a->GetComponent<engine::Camera>() != nullptr,
                                 a->GetComponent<engine::Light>() != nullptr, a->GetComponent<engine::AudioSource>() != nullptr,
                                 a->GetComponent<engine::Transform>() != nullptr};
    };
    EXPECT_EQ(lookups(), (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(lookups(), (std::vector<bool>{true, false, false, false, true}));  // answered from what was kept
    // The two rounds above have already answered that there is no Camera. Adding one has to
    // replace that kept answer, not just the kept hits.
    auto* cam = a->AddComponent<engine::Camera>();
    EXPECT_EQ(lookups(), (std::vector<bool>{true, true, false, false, true}));
    auto* light = a->AddComponent<engine::Light>();
    EXPECT_EQ(a->GetComponent<engine::Light>(), light);
    engine::Object::Destroy(cam);  // gone from lookups at once, though it stays until the frame ends
    EXPECT_EQ(lookups(), (std::vector<bool>{true, false, true, false, true}));
    // The second removal in the same frame, while the camera is still pending: both must be
    // missing at once and the Light still found.
    engine::Object::Destroy(a->GetComponent<wmtest::Recorder>());
    EXPECT_EQ(lookups(), (std::vector<bool>{false, false, true, false, true}));
    // The frame's end really removes both components. The answers must stay the same, with nothing
    // kept that still points to them.
    h->Step(1, 0.01f);
    EXPECT_EQ(lookups(), (std::vector<bool>{false, false, true, false, true}));
}
