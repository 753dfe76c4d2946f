// Routines, delayed calls by name, events and the main-thread queue.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "support/Harness.h"
#include "support/Recorder.h"

using wmtest::Journal;

namespace {

// Binds the name "HealToMaxHP" to a counter, so the tests can tell how often a delayed call really
// fired. The lambda captures this, so it is only valid while the component exists.
class Host : public engine::Component {
public:
    int heals = 0;
    void Awake() override { RegisterInvokable("HealToMaxHP", [this] { ++heals; }); }
};
}  // namespace
WM_REGISTER_COMPONENT(Host, "TestRoutineHost");

namespace {

struct RoutineFixture : ::testing::Test {
    void SetUp() override {
        // The harness comes first because the scene is created through its runtime, and the host
        // object is created after the scene.
        h = std::make_unique<wmtest::Harness>();
        h->runtime().scenes().CreateScene("S");
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        // The journal is reached through static calls and shared by the tests, so lines left by an
        // earlier one would break the exact comparison of its contents.
        Journal::Clear();
    }
    std::unique_ptr<wmtest::Harness> h;
    Host* host = nullptr;
};

engine::Routine Inner() {
    Journal::Add("inner start");
    co_await engine::WaitForSeconds{0.1f};
    Journal::Add("inner end");
}

engine::Routine Outer() {
    Journal::Add("outer start");
    // Awaiting a routine runs it nested: "inner start" is logged in the same call that logged
    // "outer start", and the outer routine resumes only once the inner one has ended.
    co_await Inner();
    Journal::Add("outer after inner");
    // IndexOf gives -1 for a missing line, so the condition holds as soon as the test adds "go" to
    // the journal.
    co_await engine::WaitUntil{[] { return Journal::IndexOf("go") >= 0; }};
    Journal::Add("outer done");
}

TEST_F(RoutineFixture, SecondsNestingAndConditions) {
    host->StartCoroutine(Outer());
    EXPECT_EQ(Journal::Lines(), (std::vector<std::string>{"outer start", "inner start"})) << "runs at once to its first wait";
    // 0.05 s is half of the inner 0.1 s wait. The next run brings the total to 0.11 s, just past
    // it.
    h->RunFor(0.05f, 0.01f);
    EXPECT_EQ(Journal::IndexOf("inner end"), -1);
    h->RunFor(0.06f, 0.01f);
    EXPECT_GE(Journal::IndexOf("outer after inner"), 0);
    // Five more frames without "go" must leave the routine waiting, so the single step after "go"
    // is what ends it.
    h->Step(5, 0.01f);
    EXPECT_EQ(Journal::IndexOf("outer done"), -1);
    Journal::Add("go");
    h->Step(1, 0.01f);
    EXPECT_GE(Journal::IndexOf("outer done"), 0);
    EXPECT_EQ(h->runtime().world().RoutineCount(), 0u);
}

// The counter is borrowed through a pointer and written on each resume, so it must outlive the
// routine.
engine::Routine Forever(int* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame{};
    }
}

engine::Routine Throws() {
    // Waiting a frame first makes the exception surface during a later step, not inside
    // StartCoroutine.
    co_await engine::NextFrame{};
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineFixture, StopAndFailure) {
    int n = 0;
    engine::Coroutine c = host->StartCoroutine(Forever(&n));
    h->Step(2, 0.01f);
    // One count comes from StartCoroutine, which runs to the first wait, and one from each of the
    // two steps: 1 + 2 = 3.
    EXPECT_EQ(n, 3);
    host->StopCoroutine(c);
    h->Step(2, 0.01f);
    EXPECT_EQ(n, 3);
    host->StartCoroutine(Throws());
    h->Step(2, 0.01f);
    // The exception is turned into a log entry; if it escaped from Step, the test would fail here.
    EXPECT_TRUE(h->log().ContainsError("routine failed"));
    // Starting a routine on an inactive object is an error.
    host->gameObject()->SetActive(false);
    // The returned handle converts to false when nothing was started.
    EXPECT_FALSE(host->StartCoroutine(Forever(&n)));
    EXPECT_TRUE(h->log().ContainsError("inactive"));
}

// The text is taken by value so that it lives in the coroutine frame. A reference would dangle
// after the first wait, because the caller passes a temporary.
engine::Routine TwoSecondsThen(std::string line) {
    co_await engine::WaitForSeconds{2.f};
    Journal::Add(line);
}

// Only the object's fate ends a routine: a script that starts a routine and then
// switches itself off (breaking glass) must still see it through.
TEST_F(RoutineFixture, RoutinesEndWithTheirObjectNotWithTheComponent) {
    // The act is applied right after the routine has started its two-second wait, and finishes
    // says whether the line after that wait must still appear.
    struct Case {
        const char* name;
        std::function<void(Host*)> act;
        bool finishes;
    };
    const Case cases[] = {
        {"component disabled", [](Host* c) { c->SetEnabled(false); }, true},
        {"disabled and enabled again", [](Host* c) { c->SetEnabled(false); c->SetEnabled(true); }, true},
        {"object deactivated", [](Host* c) { c->gameObject()->SetActive(false); }, false},
        {"component disabled, then object deactivated",
         [](Host* c) { c->SetEnabled(false); c->gameObject()->SetActive(false); }, false},
        {"parent deactivated", [](Host* c) { c->transform()->parent()->gameObject()->SetActive(false); }, false},
        {"component destroyed while disabled", [](Host* c) { c->SetEnabled(false); engine::Object::Destroy(c); }, false},
        {"object destroyed", [](Host* c) { engine::Object::Destroy(c->gameObject()); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* parent = engine::GameObject::Create("Parent");
        auto* go = engine::GameObject::Create("Glass");
        // The "parent deactivated" case reaches the parent through the transform, so the object
        // needs one.
        go->transform()->SetParent(parent->transform());
        Host* c = go->AddComponent<Host>();
        // Without this, "gone" from a case that finishes would count for the cases after it.
        Journal::Clear();
        c->StartCoroutine(TwoSecondsThen("gone"));
        k.act(c);
        // 2.1 s outlasts the 2 s wait, so a missing line means the routine was stopped, not that
        // it is late. The pointer c isn't used from here on, since some cases destroy the
        // component.
        h->RunFor(2.1f, 0.05f);
        EXPECT_EQ(Journal::IndexOf("gone") >= 0, k.finishes);
        EXPECT_EQ(h->runtime().world().RoutineCount(), 0u) << "a stopped routine is freed";
        engine::Object::Destroy(parent);
        h->Step(1, 0.01f);
    }
}

TEST_F(RoutineFixture, DelayedCallsByName) {
    host->Invoke("HealToMaxHP", 0.5f);
    EXPECT_TRUE(host->IsInvoking("HealToMaxHP"));
    // 0.45 s falls short of the 0.5 s delay, and the next 0.1 s carries the total to 0.55 s.
    h->RunFor(0.45f, 0.01f);
    EXPECT_EQ(host->heals, 0);
    h->RunFor(0.1f, 0.01f);
    EXPECT_EQ(host->heals, 1);
    EXPECT_FALSE(host->IsInvoking("HealToMaxHP"));
    host->Invoke("HealToMaxHP", 0.2f);
    host->CancelInvoke("HealToMaxHP");
    h->RunFor(0.5f, 0.01f);
    EXPECT_EQ(host->heals, 1);
    host->InvokeRepeating("HealToMaxHP", 0.1f, 0.1f);
    h->RunFor(0.55f, 0.01f);
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which adds 5 to the earlier 1. Ending at
    // 0.55 s keeps the check half a period away from the nearest call.
    EXPECT_EQ(host->heals, 6);
    host->CancelInvoke();
    // An unregistered name doesn't throw; it shows up as a logged error that contains the name.
    host->Invoke("NoSuchCall", 0);
    h->Step(1, 0.01f);
    EXPECT_TRUE(h->log().ContainsError("NoSuchCall"));
}

TEST(Event, SubscriptionsEndWithTheirOwner) {
    engine::Event<int> e;
    int sum = 0;
    {
        // The returned subscription owns the registration. Leaving the block destroys it, so the 2
        // is added to the sum and the later 5 isn't.
        engine::Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Invoke(2);
        EXPECT_EQ(e.SubscriberCount(), 1u);
    }
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(e.SubscriberCount(), 0u);
    // A handler that unsubscribes another during a raise: the other is not called.
    engine::Subscription b;
    // This handler is subscribed while b is still empty and captures it by reference, so it
    // cancels whatever b holds when the event is raised. Being first in line, it runs before b's
    // handler, and the sum stays 2 instead of becoming 102.
    engine::Subscription a = e.Subscribe([&](int) { b.Cancel(); });
    b = e.Subscribe([&](int v) { sum += v; });
    e.Invoke(100);
    EXPECT_EQ(sum, 2);
}

TEST(MainThread, WorkFromAnotherThreadRunsAtTheEndOfAFrame) {
    wmtest::Harness h;
    int got = 0;
    std::thread t([&] { engine::MainThread::Post([&] { got = 42; }); });
    // Joining first proves that the work was posted before the check, so a zero here means it was
    // queued and not run on the posting thread.
    t.join();
    EXPECT_EQ(got, 0);
    h.Step();
    EXPECT_EQ(got, 42);
}

TEST(Random, SeededRangesAreReproducibleAndInBounds) {
    engine::Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(engine::Random::Range(0, 3));
    engine::Random::InitState(7);
    // Setting the same seed again must replay the same sequence, value by value.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 3), a[i]);
    for (int i = 0; i < 1000; ++i) {
        int v = engine::Random::Range(2, 5);
        // The integer range excludes its upper bound, so (2, 5) gives 2, 3 or 4, while the float
        // range may return its maximum.
        EXPECT_TRUE(v >= 2 && v < 5);
        float f = engine::Random::Range(-1.f, 1.f);
        EXPECT_TRUE(f >= -1.f && f <= 1.f);
    }
    // An empty integer range returns its lower bound.
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
}

TEST(Value, PrintsShortestFloatsAndKeepsOrder) {
    engine::Value v = engine::Value::MakeObject();
    // 0.1f isn't exactly 0.1, yet it must print as "0.1" and not with the extra digits of its
    // widened value. Adding "z" before "a" shows that members keep insertion order and aren't
    // sorted.
    v.Set("z", 0.1f);
    v.Set("a", engine::Value(engine::Value::Array{engine::Value(1), engine::Value(2.5f)}));
    v.Set("s", "x\"y");
    v.Set("n", nullptr);
    v.Set("e", engine::Value::MakeObject());
    EXPECT_EQ(v.Dump(), R"({"z": 0.1, "a": [1, 2.5], "s": "x\"y", "n": null, "e": {}})");
    EXPECT_EQ(v.Dump(2), "{\n  \"z\": 0.1,\n  \"a\": [\n    1,\n    2.5\n  ],\n  \"s\": \"x\\\"y\",\n  \"n\": null,\n  \"e\": {}\n}");
    EXPECT_EQ(engine::Value::Parse(v.Dump()), v);
    EXPECT_THROW(engine::Value::Parse("{\"a\": }"), std::runtime_error);
    // Nesting is bounded so that a hostile file cannot exhaust the stack.
    EXPECT_NO_THROW(engine::Value::Parse(std::string(500, '[') + std::string(500, ']')));
    // 500 levels must parse and 100000 must end in an ordinary exception, so the limit lies
    // somewhere between.
    EXPECT_THROW(engine::Value::Parse(std::string(100000, '[') + std::string(100000, ']')), std::runtime_error);
}

}  // namespace
