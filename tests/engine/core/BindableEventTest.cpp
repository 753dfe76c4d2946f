// Events wired in scene and prefab files: bound calls, code listeners, copies.
#include <gtest/gtest.h>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"

namespace {

using wmtest::Harness;

// Exposes its event as a field, so a prefab or scene file can list the calls bound to it.
class Spawner : public engine::Component {
public:
    engine::BindableEvent<int> onSpawn;
    void Describe(engine::Fields& f) override { f.Field("onSpawn", onSpawn); }
};

// Counts what bound calls deliver. Add is reachable by name from a binding because Describe offers
// it as an operation, while total is not offered as a field and so is not part of what gets
// copied.
class Tally : public engine::Component {
public:
    int total = 0;
    void Describe(engine::Fields& f) override {
        f.Operation("Add", [this](int v) { total += v; });
    }
};
}  // namespace
// The quoted names are the ones the JSON texts use as component types and after the # in targets.
WM_REGISTER_COMPONENT(Spawner, "TestSpawner");
WM_REGISTER_COMPONENT(Tally, "TestTally");

namespace {

// A fixed argument and the event's own value, both aimed inside the prefab.
const char* kCrate = R"({"name": "Crate", "components": [{"type": "TestSpawner", "fields": {"onSpawn": [
    {"target": "~/Lid#TestTally", "operation": "Add", "argument": 100},
    {"target": "~/Lid#TestTally", "operation": "Add", "dynamic": true}]}}],
  "children": [{"name": "Lid", "components": [{"type": "TestTally"}]}]})";

// Expects a Lid child with a Tally on it, as kCrate builds; neither step is checked for null.
int TallyOf(engine::GameObject* crate) { return crate->FindChild("Lid")->GetComponent<Tally>()->total; }

TEST(BindableEvent, PrefabBindingsReachTheirOwnCopy) {
    Harness h;
    h.runtime().scenes().CreateScene("S");
    engine::Value desc = engine::Value::Parse(kCrate);
    engine::GameObject* a = engine::InstantiatePrefabValue(desc, "crate");
    engine::GameObject* b = engine::InstantiatePrefabValue(desc, "crate");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(h.log().ContainsError("")) << "an event is a known field of a prefab";
    // Both bindings fire: the fixed argument adds 100 and the dynamic one passes on the event's 5,
    // which makes 105.
    a->GetComponent<Spawner>()->onSpawn.Invoke(5);
    EXPECT_EQ(TallyOf(a), 105);
    EXPECT_EQ(TallyOf(b), 0) << "each copy calls into itself";

    // A copy of a live object carries its bound calls, aimed at the copy's own parts,
    // but not the listeners code added to the original.
    int heard = 0;
    // The subscription is held so that the listener is still attached to the original when it is
    // copied.
    auto sub = a->GetComponent<Spawner>()->onSpawn.AddListener([&](int) { ++heard; });
    engine::GameObject* c = engine::Instantiate(a);
    ASSERT_TRUE(c);
    // The copy's total starts at 0, not at the original's 105, so one call gives 100 + 1 = 101.
    c->GetComponent<Spawner>()->onSpawn.Invoke(1);
    EXPECT_EQ(TallyOf(c), 101);
    EXPECT_EQ(TallyOf(a), 105);
    EXPECT_EQ(heard, 0);
}

TEST(BindableEvent, RemoveAllListenersKeepsTheSceneBoundCalls) {
    Harness h;
    h.LoadSceneText("ui", R"({"objects": [{"name": "Rec", "components": [{"type": "TestTally"}]},
      {"name": "Skip", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "Rec#TestTally", "operation": "Add", "argument": 1}]}}]}]})");
    h.Step(1);
    auto* skip = Harness::Find("Skip")->GetComponent<engine::Button>();
    int code = 0;
    // The listeners add 1, 10 and later 100, so the value of code tells which of them ran.
    auto s1 = skip->onClick.AddListener([&] { ++code; });
    auto s2 = skip->onClick.AddListener([&] { code += 10; });
    skip->onClick.RemoveAllListeners();
    EXPECT_TRUE(skip->Click());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Harness::Find("Rec")->GetComponent<Tally>()->total, 1);
    // Listeners added afterwards work; a removed one's Subscription ending is harmless.
    auto s3 = skip->onClick.AddListener([&] { code += 100; });
    // Its listener is already gone. Cancelling must not take away s3, which was added since, so
    // the next click still adds 100.
    s1.Cancel();
    EXPECT_TRUE(skip->Click());
    EXPECT_EQ(code, 100);
}

TEST(BindableEvent, RemovingListenersWhileTheEventRunsSkipsTheRest) {
    engine::BindableEvent<> e;
    int later = 0;
    // Added first, so it runs first and empties the list that Invoke is still walking through. The
    // second listener must then be neither called nor left registered.
    auto first = e.AddListener([&] { e.RemoveAllListeners(); });
    auto second = e.AddListener([&] { ++later; });
    e.Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(BindableEvent, ABadBindingInAPrefabNamesTheFileAndTarget) {
    Harness h;
    h.runtime().scenes().CreateScene("S");
    engine::Value desc = engine::Value::Parse(
        R"({"name": "Crate", "components": [{"type": "TestSpawner", "fields": {"onSpawn": [{"target": "~/Nowhere#TestTally", "operation": "Add"}]}}]})");
    engine::InstantiatePrefabValue(desc, "broken-crate");
    // The message joins the name given to InstantiatePrefabValue, the object with its component
    // type, and the target as written, so the faulty entry can be found from the log alone.
    EXPECT_TRUE(h.log().ContainsError("broken-crate: object 'Crate#TestSpawner': '~/Nowhere#TestTally' not found"));
}

}  // namespace
