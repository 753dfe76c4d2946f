// Timing and order rules the game leans on: destruction, routines started from
// hooks, repeating delayed calls and competing scene loads.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Harness.h"
#include "support/Recorder.h"
#include "support/TempContent.h"

using wmtest::Journal;

namespace {

// ---- destruction ----

// A parent with two children, the first of which has a child of its own.
engine::GameObject* MakeTree() {
    auto* p = engine::GameObject::Create("P");
    p->AddComponent<wmtest::Recorder>()->logUpdates = false;
    for (const char* n : {"C1", "C2"}) {
        auto* c = engine::GameObject::Create(n);
        c->transform()->SetParent(p->transform(), false);
        c->AddComponent<wmtest::Recorder>()->logUpdates = false;
    }
    auto* g = engine::GameObject::Create("G");
    g->transform()->SetParent(p->GetChild(0)->transform(), false);
    g->AddComponent<wmtest::Recorder>()->logUpdates = false;
    return p;
}

struct DestroyFixture : ::testing::Test {
    wmtest::Harness h;
    void SetUp() override {
        h.runtime().scenes().CreateScene("S");
        Journal::Clear();
    }
};

// The promise: the whole tree is disabled first, parent before children (the order
// it was enabled in), then OnDestroy runs children before their parent, so a
// parent's OnDestroy can still trust that nothing below it will call back up.
TEST_F(DestroyFixture, DisableTopDownThenDestroyBottomUp) {
    engine::GameObject* p = MakeTree();
    h.Step(1);
    Journal::Clear();
    engine::Object::Destroy(p);
    h.Step(1);
    const std::vector<std::string> expected = {
        "OnDisable P", "OnDisable C1", "OnDisable G", "OnDisable C2",
        "OnDestroy G", "OnDestroy C1", "OnDestroy C2", "OnDestroy P",
    };
    EXPECT_EQ(Journal::Lines(), expected);
}

TEST_F(DestroyFixture, DestroyingAChildAloneLeavesTheParent) {
    engine::GameObject* p = MakeTree();
    h.Step(1);
    Journal::Clear();
    engine::Object::Destroy(p->GetChild(0));
    h.Step(1);
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"OnDisable C1", "OnDisable G", "OnDestroy G", "OnDestroy C1"}));
    EXPECT_EQ(p->childCount(), 1u);
    EXPECT_EQ(engine::GameObject::Find("P/C2"), p->GetChild(0));
}

TEST_F(DestroyFixture, AnUndelayedDestroyIsPendingAtOnceForTheWholeTree) {
    engine::GameObject* p = MakeTree();
    h.Step(1);
    engine::Ref<engine::GameObject> rp(p), rc(p->GetChild(0)), rg(p->GetChild(0)->GetChild(0));
    engine::Object::Destroy(p);
    // Same frame: everything below is pending and no lookup finds it, but handles still read.
    for (auto* r : {&rp, &rc, &rg}) {
        ASSERT_TRUE(*r);
        EXPECT_TRUE((*r)->IsDestroyPending()) << (*r)->name;
        for (auto& c : (*r)->Components()) EXPECT_TRUE(c->IsDestroyPending()) << (*r)->name;
    }
    for (const char* lookup : {"P", "C1", "G", "C2", "P/C1", "P/C1/G"})
        EXPECT_EQ(engine::GameObject::Find(lookup), nullptr) << lookup;
    EXPECT_EQ(Journal::IndexOf("OnDestroy P"), -1) << "hooks wait for the end of the frame";
    h.Step(1);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rg);
}

TEST_F(DestroyFixture, ADelayedDestroyIsNotPendingUntilItIsDue) {
    engine::GameObject* p = MakeTree();
    h.Step(1);
    engine::Ref<engine::GameObject> rp(p);
    engine::Object::Destroy(p, 0.1f);
    EXPECT_FALSE(p->IsDestroyPending());
    EXPECT_EQ(engine::GameObject::Find("P"), p);
    h.RunFor(0.08f);
    EXPECT_TRUE(rp);
    h.RunFor(0.04f);
    EXPECT_FALSE(rp);
}

// ---- routines started inside hooks ----

enum class Hook { Start, Update, LateUpdate };
enum class Wait { NextFrame, Seconds };

struct RoutineCase {
    const char* name;
    Hook hook;
    Wait wait;
    float seconds;
    int framesLater;  // the frame on which it resumes, counted from the frame it started in
};

// Starts one routine from the chosen hook on its first call and notes the frames.
class HookStarter : public engine::Component {
public:
    RoutineCase c{};
    int64_t startedFrame = -1, resumedFrame = -1;
    bool resumedAfterUpdate = false;
    bool updatedThisFrame = false;

    void Start() override {
        if (c.hook == Hook::Start) Begin();
    }
    void Update() override {
        updatedThisFrame = true;
        if (c.hook == Hook::Update && startedFrame < 0) Begin();
    }
    void LateUpdate() override {
        if (c.hook == Hook::LateUpdate && startedFrame < 0) Begin();
        updatedThisFrame = false;
    }

private:
    void Begin() {
        startedFrame = engine::Time::frameCount;
        StartCoroutine(Body());
    }
    engine::Routine Body() {
        if (c.wait == Wait::NextFrame)
            co_await engine::NextFrame{};
        else
            co_await engine::WaitForSeconds{c.seconds};
        resumedFrame = engine::Time::frameCount;
        resumedAfterUpdate = updatedThisFrame;
    }
};

TEST(RoutinesFromHooks, ResumeOnTheFrameTheirWaitGives) {
    // 0.02 s frames; a wait of s seconds resumes on the first later frame whose time has
    // reached start + s, and never on the frame it started in.
    const RoutineCase cases[] = {
        {"Start, next frame", Hook::Start, Wait::NextFrame, 0, 1},
        {"Update, next frame", Hook::Update, Wait::NextFrame, 0, 1},
        {"LateUpdate, next frame", Hook::LateUpdate, Wait::NextFrame, 0, 1},
        {"Update, zero seconds", Hook::Update, Wait::Seconds, 0, 1},
        {"Update, exactly two frames", Hook::Update, Wait::Seconds, 0.04f, 2},
        {"Update, between frames", Hook::Update, Wait::Seconds, 0.05f, 3},
        {"Start, between frames", Hook::Start, Wait::Seconds, 0.05f, 3},
        {"LateUpdate, one frame", Hook::LateUpdate, Wait::Seconds, 0.02f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wmtest::Harness h;
        h.runtime().scenes().CreateScene("S");
        h.Step(3);
        auto* s = engine::GameObject::Create("Starter")->AddComponent<HookStarter>();
        s->c = c;
        for (int i = 0; i < 10 && s->resumedFrame < 0; ++i) h.Step(1, 0.02f);
        ASSERT_GE(s->startedFrame, 0);
        EXPECT_EQ(s->resumedFrame - s->startedFrame, c.framesLater);
        EXPECT_TRUE(s->resumedAfterUpdate) << "routines resume after Update and before LateUpdate";
    }
}

// ---- repeating delayed calls ----

class Caller : public engine::Component {
public:
    int calls = 0;
    void Awake() override { RegisterInvokable("Tick", [this] { ++calls; }); }
};

TEST(DelayedCalls, ARepeatRateOfZeroOrLessCallsOnce) {
    struct Case {
        float rate;
        int calls;
    };
    for (Case c : {Case{0.f, 1}, Case{-1.f, 1}, Case{0.1f, 5}}) {
        SCOPED_TRACE(c.rate);
        wmtest::Harness h;
        h.runtime().scenes().CreateScene("S");
        auto* caller = engine::GameObject::Create("Caller")->AddComponent<Caller>();
        caller->InvokeRepeating("Tick", 0.1f, c.rate);
        h.RunFor(0.09f, 0.01f);
        EXPECT_EQ(caller->calls, 0) << "not before the delay";
        h.RunFor(0.45f, 0.01f);
        EXPECT_EQ(caller->calls, c.calls);
        EXPECT_EQ(caller->IsInvoking("Tick"), c.rate > 0);
    }
}

// ---- two scene loads asked before a frame runs ----

TEST(SceneLoads, TheLaterOfTwoRequestsWinsAndTheOtherReportsItWasReplaced) {
    wmtest::TempContent content(std::string(WM_TEST_TMP_DIR) + "/content-two-loads");
    content.Write("scenes/First.json", R"({"objects": [{"name": "F", "components": [{"type": "TestRecorder"}]}]})");
    content.Write("scenes/Second.json", R"({"objects": [{"name": "S", "components": [{"type": "TestRecorder"}]}]})");
    wmtest::Harness h;
    Journal::Clear();
    auto first = engine::SceneManager::LoadSceneAsync("First");
    auto second = engine::SceneManager::LoadSceneAsync("Second");
    for (int i = 0; i < 50 && !second->isDone(); ++i) h.Step(1);
    ASSERT_TRUE(second->isDone());
    EXPECT_FALSE(second->failed()) << second->error();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(first->failed());
    EXPECT_EQ(first->error(), "replaced by a later load");
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(Journal::IndexOf("Awake F"), -1) << "the replaced scene is never built";
    EXPECT_GE(Journal::IndexOf("Awake S"), 0);
}

TEST(SceneLoads, ARequestDuringALoadWaitsForItThenReplacesIt) {
    wmtest::TempContent content(std::string(WM_TEST_TMP_DIR) + "/content-load-during-load");
    content.Write("scenes/First.json", R"({"objects": [{"name": "F", "components": [{"type": "TestRecorder"}]}]})");
    content.Write("scenes/Second.json", R"({"objects": [{"name": "S", "components": [{"type": "TestRecorder"}]}]})");
    wmtest::Harness h;
    auto first = engine::SceneManager::LoadSceneAsync("First");
    h.Step(1);  // the first load is under way
    ASSERT_FALSE(first->isDone());
    auto second = engine::SceneManager::LoadSceneAsync("Second");
    for (int i = 0; i < 50 && !second->isDone(); ++i) h.Step(1);
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(first->failed()) << "a load already started finishes";
    EXPECT_FALSE(second->failed());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Second");
}

}  // namespace

WM_REGISTER_COMPONENT(HookStarter, "TestHookStarter");
WM_REGISTER_COMPONENT(Caller, "TestDelayedCaller");
