// Scene and prefab files: what they build, and clear errors for what is wrong in them.
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Lookup.h"
#include <filesystem>
#include "support/Harness.h"
#include "support/Recorder.h"
#include "support/TempContent.h"

namespace {

// Carries one field of each kind that the scene tests need: references to a component and an
// object, a list of references, a number and a vector.
class Linker : public engine::Component {
public:
    engine::Ref<wmtest::Recorder> target;
    engine::Ref<engine::GameObject> object;
    std::vector<engine::Ref<engine::Transform>> points;
    int count = 0;
    engine::Vector3 offset;
    // Ties the names used in scene files to the members. The same description serves loading,
    // reading a field back with GetField and calling operations by name, so a renamed entry must
    // also change in the JSON texts below.
    void Describe(engine::Fields& f) override {
        f.Field("target", target);
        f.Field("object", object);
        f.Field("points", points);
        f.Field("count", count);
        f.Field("offset", offset);
        f.Operation("Add", [this](int n) { count += n; });
        f.Operation("Twice", [this] { return count * 2; });
    }
};
}  // namespace
WM_REGISTER_COMPONENT(Linker, "TestLinker");

namespace {

TEST(SceneFile, BuildsObjectsFieldsAndReferences) {
    wmtest::Harness h;
    // References are written as paths from the root object, with "#" and a component type when
    // they mean a component. The "Brain" object points into the separate "House" tree this way.
    h.LoadSceneText("S", R"({"objects": [
      {"name": "House", "children": [
        {"name": "Door", "tag": "Door", "layer": "Door", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
         "components": [{"type": "TestRecorder", "fields": {"label": "door"}}]},
        {"name": "P1", "transform": {"position": [5, 0, 0]}}]},
      {"name": "Brain", "components": [{"type": "TestLinker", "fields": {
         "target": "House/Door#TestRecorder", "object": "House", "points": ["House/P1", "House/Door"],
         "count": 4, "offset": [0.5, 0, -1]}}]}
    ]})");
    auto* door = wmtest::Harness::Find("House/Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->tag, "Door");
    EXPECT_EQ(door->layer, engine::LayerMask::NameToLayer("Door"));
    // "House" sets no transform, so the local position of the door is also its world position.
    EXPECT_NEAR(door->transform()->position().y, 2.f, 1e-5);
    // A turn of 90 degrees about y takes the forward axis from +z to +x.
    EXPECT_NEAR(door->transform()->forward().x, 1.f, 1e-5);
    auto* l = wmtest::Harness::Find("Brain")->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->target.Get(), door->GetComponent<wmtest::Recorder>());
    EXPECT_EQ(l->object.Get(), wmtest::Harness::Find("House"));
    ASSERT_EQ(l->points.size(), 2u);
    // The list keeps the order of the file, so the first entry is "House/P1" at x = 5.
    EXPECT_NEAR(l->points[0]->position().x, 5.f, 1e-5);
    EXPECT_EQ(l->count, 4);
    // Operations by name, as the console and event bindings call them.
    engine::CallOperation(*l, "Add", {engine::Value(3)});
    // The file set count to 4 and "Add" made it 7, so "Twice" returns 14.
    EXPECT_EQ(engine::CallOperation(*l, "Twice", {}).AsInt(), 14);
    // A missing argument is an error and isn't filled in with a default.
    EXPECT_THROW(engine::CallOperation(*l, "Add", {}), std::runtime_error);
    // Fields read back in the same form.
    engine::Value v;
    ASSERT_TRUE(engine::GetField(*l, "target", v));
    // The live reference is turned back into path text, matching what the file contained.
    EXPECT_EQ(v.AsString(), "House/Door#TestRecorder");
}

TEST(SceneFile, ErrorsNameTheFileObjectAndField) {
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Each message starts with the file, then gives the path of the object, such as 'A/B' for a
    // nested one. An unresolved reference also names the component that holds it, as in
    // 'A#TestLinker'.
    const Case cases[] = {
        {R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "NoSuchThing"}]}]}])",
         "content/scenes/Bad.json: object 'A/B': unknown component type 'NoSuchThing'"},
        {R"([{"name": "A", "components": [{"type": "TestRecorder", "fields": {"lable": "x"}}]}])",
         "content/scenes/Bad.json: object 'A': TestRecorder.unknown field 'lable'"},
        {R"([{"name": "A", "components": [{"type": "TestLinker", "fields": {"count": "many"}}]}])",
         "content/scenes/Bad.json: object 'A': TestLinker.field 'count' (int)"},
        {R"([{"name": "A", "components": [{"type": "TestLinker", "fields": {"target": "Nowhere/X"}}]}])",
         "content/scenes/Bad.json: object 'A#TestLinker': reference 'Nowhere/X' not found"},
        {R"([{"name": "A", "layer": "NoLayer"}])", "content/scenes/Bad.json: object 'A': unknown layer 'NoLayer'"},
    };
    // Declared before the harness, so it is destroyed after it and the folder stays available for
    // the harness's whole life.
    wmtest::TempContent content(std::string(WM_TEST_TMP_DIR) + "/content-badscene");
    content.Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    wmtest::Harness h;
    // A valid scene must be active first, otherwise the check that a failed load leaves it in
    // place would prove nothing.
    h.LoadScene("Good");
    for (auto& c : cases) {
        // The same file is rewritten for each case, so LoadNow has to read it afresh each time.
        content.Write("scenes/Bad.json", std::string(R"({"objects": )") + c.objects + "}");
        // Errors from the previous case must not satisfy this one.
        h.log().Clear();
        std::string err;
        EXPECT_FALSE(h.runtime().scenes().LoadNow("Bad", &err)) << c.expected;
        EXPECT_TRUE(h.log().ContainsError(c.expected)) << "expected: " << c.expected << "\ngot: " << err;
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Good") << "a broken scene does not replace the current one";
    }
    // Text cut off inside the array fails in the parser, before any object is read, so the message
    // can only be expected to name the file.
    content.Write("scenes/Broken.json", "{\"objects\": [");
    EXPECT_FALSE(h.runtime().scenes().LoadNow("Broken"));
    EXPECT_TRUE(h.log().ContainsError("/scenes/Broken.json"));
    EXPECT_FALSE(h.runtime().scenes().LoadNow("Missing"));
    // A name that steps out of the scenes folder fails just as a missing one does.
    EXPECT_FALSE(h.runtime().scenes().LoadNow("../project"));
}

TEST(SceneFile, PrefabsAndCopiesKeepInnerReferencesInside) {
    wmtest::TempContent content(std::string(WM_TEST_TMP_DIR) + "/content-prefab");
    // The two references use different forms, "~/Bulb" and plain "Bulb", and both must resolve
    // from the prefab's own root.
    content.Write("prefabs/Lamp.json", R"({"object": {"name": "Lamp", "components": [
        {"type": "TestLinker", "fields": {"object": "~/Bulb", "target": "Bulb#TestRecorder"}}],
        "children": [{"name": "Bulb", "components": [{"type": "TestRecorder"}]}]}})");
    wmtest::Harness h;
    h.runtime().scenes().CreateScene("S");
    engine::GameObject* a = engine::Instantiate("Lamp");
    ASSERT_NE(a, nullptr);
    auto* la = a->GetComponent<Linker>();
    EXPECT_EQ(la->object.Get(), a->FindChild("Bulb"));
    EXPECT_EQ(la->target.Get(), a->FindChild("Bulb")->GetComponent<wmtest::Recorder>());
    // This overload copies a live object instead of reading a prefab. Its references must be moved
    // to the copied children, or the copy would still control the bulb of the first lamp.
    engine::GameObject* b = engine::Instantiate(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "Lamp(Clone)");
    auto* lb = b->GetComponent<Linker>();
    EXPECT_EQ(lb->object.Get(), b->FindChild("Bulb")) << "the copy points at its own child";
    // One bulb for each lamp: the copy brought its own child and nothing was duplicated twice.
    EXPECT_EQ(engine::FindObjectsOfType<wmtest::Recorder>().size(), 2u);
    // A missing prefab gives null as well as a logged error, so callers have to check the result.
    EXPECT_EQ(engine::Instantiate("NoSuchPrefab"), nullptr);
    EXPECT_TRUE(h.log().ContainsError("Prefab 'NoSuchPrefab' not found"));
}

TEST(SceneFile, EveryShippedSceneLoads) {
    wmtest::Harness h;
    // Scenes are found by listing the folder, so a new file is covered without a change here. The
    // file name without its extension is the name that LoadNow takes.
    for (auto& e : std::filesystem::directory_iterator(engine::Content::Path("scenes"))) {
        if (e.path().extension() != ".json") continue;
        std::string name = e.path().stem().string();
        std::string err;
        EXPECT_TRUE(h.runtime().scenes().LoadNow(name, &err)) << name << ": " << err;
    }
}

}  // namespace
