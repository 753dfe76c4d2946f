// Managers find each other through three singleton patterns.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonPersistent.h"
#include "game/core/SingletonSingle.h"
#include "support/Harness.h"
#include "support/TempContent.h"

namespace {

class SceneBoss : public Assets::Scripts::SingletonSingle<SceneBoss> {};
class Loader : public Assets::Scripts::SingletonPersistent<Loader> {
public:
    int awakes = 0;
    void Awake() override {
        // The base Awake does the singleton's bookkeeping, so an override that leaves it out would
        // never register. The counter belongs to the instance: a duplicate counts on its own copy,
        // and the first one stays at 1.
        SingletonPersistent::Awake();
        ++awakes;
    }
};

}  // namespace

// These names are the "type" strings in the test scenes below; a scene can create the two classes
// only through them.
WM_REGISTER_COMPONENT(SceneBoss, "TestSceneBoss");
WM_REGISTER_COMPONENT(Loader, "TestLoader");

namespace {

TEST(SingletonSingle, SecondCopyDestroysItsOwnObject) {
    wmtest::Harness h;
    h.LoadSceneText("S", R"({"objects": [
        {"name": "First", "components": [{"type": "TestSceneBoss"}]},
        {"name": "Second", "components": [{"type": "TestSceneBoss"}]}]})");
    SceneBoss* first = wmtest::Harness::Find("First")->GetComponent<SceneBoss>();
    // The first copy is the instance right after loading. The second one's object is gone after
    // the next step, which is why the lookups by name come after Step.
    EXPECT_EQ(SceneBoss::Instance(), first);
    h.Step();
    EXPECT_EQ(wmtest::Harness::Find("Second"), nullptr);
    EXPECT_NE(wmtest::Harness::Find("First"), nullptr);
    EXPECT_EQ(SceneBoss::Instance(), first);
}

TEST(SingletonSingle, ReadsAbsentOnceItsSceneIsGone) {
    wmtest::Harness h;
    h.LoadSceneText("S", R"({"objects": [{"name": "Boss", "components": [{"type": "TestSceneBoss"}]}]})");
    EXPECT_TRUE(SceneBoss::IsInstanced());
    // Creating the empty scene takes the old one and its boss away. The singleton then has to read
    // as absent, not hand out a pointer to the destroyed component.
    h.runtime().scenes().CreateScene("Empty");
    EXPECT_FALSE(SceneBoss::IsInstanced());
    EXPECT_EQ(SceneBoss::Instance(), nullptr);
}

class PersistentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The content is written before the harness is created, and TearDown releases the two in
        // reverse order, so the folder exists for as long as the harness runs.
        content = std::make_unique<wmtest::TempContent>(std::string(WM_TEST_TMP_DIR) + "/content-singletons");
        // Boot holds two loaders. The one at the root comes first and becomes the instance; the
        // one nested under Holder is the duplicate.
        content->Write("scenes/Boot.json", R"({"objects": [{"name": "Loader", "components": [{"type": "TestLoader"}]},
            {"name": "Holder", "children": [{"name": "Nested", "components": [{"type": "TestLoader"}]}]}]})");
        content->Write("scenes/Menu.json", R"({"objects": [{"name": "Menu"}]})");
        content->Write("scenes/Parented.json", R"({"objects": [
            {"name": "Holder", "children": [{"name": "Nested", "components": [{"type": "TestLoader"}]}]}]})");
        h = std::make_unique<wmtest::Harness>();
    }
    void TearDown() override {
        h.reset();
        content.reset();
    }
    std::unique_ptr<wmtest::TempContent> content;
    std::unique_ptr<wmtest::Harness> h;
};

TEST_F(PersistentFixture, SurvivesSceneChangesAndKeepsTheFirstInstance) {
    h->LoadScene("Boot");
    Loader* first = Loader::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Loader");
    h->LoadScene("Menu");
    EXPECT_EQ(Loader::Instance(), first);
    // Entering the scene again: the new copy removes itself, the first stays.
    h->LoadScene("Boot");
    // Gives the duplicates from the second visit a frame to disappear before the first instance is
    // checked.
    h->Step();
    EXPECT_EQ(Loader::Instance(), first);
    EXPECT_EQ(first->awakes, 1);
    EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::PersistentScene());
}

TEST_F(PersistentFixture, ParentedCopyIsRegisteredButDoesNotSurvive) {
    h->LoadScene("Parented");
    // The nested loader is found through Instance() like a root one, but it stays a child of
    // Holder in its own scene, so loading Menu destroys it and the instance reads null.
    Loader* l = Loader::Instance();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->gameObject()->name, "Nested");
    h->LoadScene("Menu");
    EXPECT_EQ(Loader::Instance(), nullptr);
}

struct Counter {
    int made = 0;
    Counter() { ++constructed; }
    // Counts constructions over the whole process. The test expects 0 at its start, so no other
    // code may create a Counter before it.
    static inline int constructed = 0;
};

TEST(NestedHolderSingleton, MadeOnceOnFirstAccess) {
    EXPECT_EQ(Counter::constructed, 0) << "nothing is made before the first access";
    Counter& a = Assets::Scripts::Singleton<Counter>::Instance();
    Counter& b = Assets::Scripts::Singleton<Counter>::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counter::constructed, 1);
}

}  // namespace
