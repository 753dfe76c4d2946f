/*
 * Checks how pooled components are handed out, taken back and reused. DePool finds the pool for
 * the template's PoolableType, makes one on the first request, and returns either a free copy or a
 * new one; EndPool puts a copy back among the free ones. The tests build templates with the
 * fixture's Template helper, drive the manager, and in several cases read the pool's actives and
 * inActives through FindPool. Two component types of the same shape let incompatible copies meet
 * under one key.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "game/audio/Pool.h"
#include "game/audio/PoolManager.h"
#include "game/audio/Poolable.h"
#include "tests/support/Harness.h"

namespace pooltest {

using Tallowby::PoolSystem::IPoolable;
using Tallowby::PoolSystem::Poolable;
using Tallowby::PoolSystem::PoolableType;
using Tallowby::PoolSystem::PoolManager;

class PooledA : public engine::Component, public IPoolable {
public:
    // Looks the Poolable up on every call, so one must have been added to the same object;
    // Template does that.
    Poolable* GetPoolable() override { return GetComponent<Poolable>(); }
};
// Identical to PooledA except in type, which is what makes a cast between the two fail.
class PooledB : public engine::Component, public IPoolable {
public:
    Poolable* GetPoolable() override { return GetComponent<Poolable>(); }
};
// What a pooled effect's onInit calls when it is handed out (bound in its prefab).
class Rearm : public engine::Component {
public:
    int times = 0;
    void Describe(engine::Fields& f) override { f.Operation("Rearm", [this] { ++times; }); }
};

}  // namespace pooltest

WM_REGISTER_COMPONENT(pooltest::PooledA, "PoolTestPooledA");
WM_REGISTER_COMPONENT(pooltest::PooledB, "PoolTestPooledB");
WM_REGISTER_COMPONENT(pooltest::Rearm, "PoolTestRearm");

namespace pooltest {
namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.runtime().scenes().CreateScene("Pools");
        parent1 = engine::GameObject::Create("Parent1");
        parent2 = engine::GameObject::Create("Parent2");
    }
    // Puts the Poolable and T on one object, so that T's GetPoolable can find it. Two calls with
    // the same type give two separate templates that share a pool.
    template <class T>
    T* Template(const char* name, const std::shared_ptr<PoolableType>& type) {
        auto* go = engine::GameObject::Create(name);
        auto* p = go->AddComponent<Poolable>();
        p->poolableType = type;
        p->poolManager = manager;
        return go->AddComponent<T>();
    }
    // Declared first, so it is constructed before the manager and the type below and destroyed
    // after them.
    wmtest::Harness h;
    std::shared_ptr<PoolManager> manager = PoolManager::Create("TestPools");
    std::shared_ptr<PoolableType> typeA = PoolableType::Create("TypeA");
    engine::GameObject* parent1 = nullptr;
    engine::GameObject* parent2 = nullptr;
};

TEST_F(PoolTest, FirstRequestMakesAPoolAndACopyUnderTheParent) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    EXPECT_TRUE(manager->allPools.empty());
    PooledA* copy = manager->DePool(tmpl, parent1->transform());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->gameObject()->parent(), parent1);
    ASSERT_EQ(manager->allPools.size(), 1u);
    auto* pool = manager->FindPool(typeA.get());
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->actives.size(), 1u);
    // The pool exists, but its single copy is out, so nothing is free.
    EXPECT_FALSE(pool->IsDataAvailable());
    EXPECT_EQ(copy->GetPoolable()->poolableType, typeA) << "the copy keys the same pool";
    EXPECT_EQ(copy->GetPoolable()->poolManager, manager);
}

TEST_F(PoolTest, ReturnedCopyComesBackAsItWasLeftWithOnInitRaisedAgain) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    PooledA* copy = manager->DePool(tmpl, parent1->transform());
    int inits = 0;
    // Subscribed after the first hand-out, so the count of 1 below comes from the second DePool
    // alone.
    auto sub = copy->GetPoolable()->OnInit().Subscribe([&] { ++inits; });
    copy->transform()->SetPosition({3, 4, 5});
    manager->EndPool(copy);
    auto* pool = manager->FindPool(typeA.get());
    EXPECT_EQ(pool->inActives.size(), 1u);
    EXPECT_EQ(pool->actives.size(), 0u);
    // The parent argument takes effect when a copy is made; a reused copy keeps the place it was
    // left in.
    PooledA* again = manager->DePool(tmpl, parent2->transform());
    EXPECT_EQ(again, copy);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(again->gameObject()->parent(), parent1) << "not moved under the new parent";
    EXPECT_EQ(again->transform()->position(), engine::Vector3(3, 4, 5));
    EXPECT_EQ(pool->actives.size(), 1u);
}

TEST_F(PoolTest, OnInitBoundOnTheTemplateCallsIntoEachCopy) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    auto* rearm = tmpl->gameObject()->AddComponent<Rearm>();
    // The binding names the template's own Rearm. In a copy it has to point at the copy's Rearm,
    // or the template's counter would rise instead.
    tmpl->GetComponent<Poolable>()->onInit.bound.Add(rearm, "Rearm");
    PooledA* copy = manager->DePool(tmpl, parent1->transform());
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->GetComponent<Rearm>()->times, 1) << "the copy's own component, raised on hand-out";
    EXPECT_EQ(rearm->times, 0);
    manager->EndPool(copy);
    // The copy just returned is handed out again, so its count goes from 1 to 2.
    manager->DePool(tmpl, parent1->transform());
    EXPECT_EQ(copy->GetComponent<Rearm>()->times, 2);
}

TEST_F(PoolTest, TemplatesWithOneTypeShareCopies) {
    auto* t1 = Template<PooledA>("First", typeA);
    auto* t2 = Template<PooledA>("Second", typeA);
    PooledA* copy = manager->DePool(t1, parent1->transform());
    manager->EndPool(copy);
    PooledA* fromSecond = manager->DePool(t2, parent1->transform());
    EXPECT_EQ(fromSecond, copy) << "a copy of the first template serves the second";
    EXPECT_EQ(manager->allPools.size(), 1u);
    // With none free, the second template makes its own copy.
    PooledA* fresh = manager->DePool(t2, parent1->transform());
    EXPECT_NE(fresh, copy);
    // Both copies are out now: the reused one and the fresh one.
    EXPECT_EQ(manager->FindPool(typeA.get())->actives.size(), 2u);
}

TEST_F(PoolTest, FreeCopyOfAnotherComponentTypeIsAnInvalidCast) {
    auto* a = Template<PooledA>("A", typeA);
    auto* b = Template<PooledB>("B", typeA);
    // Leaves one free PooledA copy under typeA, which the request for a PooledB then meets.
    manager->EndPool(manager->DePool(a, parent1->transform()));
    EXPECT_THROW(manager->DePool(b, parent1->transform()), Tallowby::PoolSystem::InvalidCastError);
    EXPECT_TRUE(manager->FindPool(typeA.get())->IsDataAvailable()) << "the free copy is not lost";
}

TEST_F(PoolTest, ReturningATypeNeverRequestedFailsAndChangesNothing) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    // No DePool call is made for this second type, so it has no pool to return to.
    auto* other = Template<PooledA>("Other", PoolableType::Create("Unrequested"));
    manager->DePool(tmpl, parent1->transform());
    try {
        manager->EndPool(other);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        // The text is compared byte for byte, so a change to the manager's message must be made
        // here too.
        EXPECT_STREQ(e.what(), "Thêm phần tử vào danh sách 'không sử dụng bị lỗi'!");
    }
    EXPECT_EQ(manager->allPools.size(), 1u);
    EXPECT_EQ(manager->FindPool(typeA.get())->actives.size(), 1u);
}

TEST_F(PoolTest, ReturnDropsTheOldestHandedOutEntry) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    PooledA* first = manager->DePool(tmpl, parent1->transform());
    PooledA* second = manager->DePool(tmpl, parent1->transform());
    // The list goes from [first, second] to [second]: the front entry is removed whichever copy
    // comes back, so second is now in both lists.
    manager->EndPool(second);
    auto* pool = manager->FindPool(typeA.get());
    ASSERT_EQ(pool->actives.size(), 1u);
    // PooledA has two bases, so the pointer is converted to IPoolable before it is compared with a
    // list entry.
    EXPECT_EQ(pool->actives.front().Get(), static_cast<IPoolable*>(second)) << "only a count: the oldest goes";
    EXPECT_EQ(pool->inActives.front().Get(), static_cast<IPoolable*>(second));
    (void)first;
}

TEST_F(PoolTest, DestroyedFreeCopiesAreSkipped) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    PooledA* copy = manager->DePool(tmpl, parent1->transform());
    manager->EndPool(copy);
    // The copy was free when destroyed, so the next request must pass over its entry and return a
    // live object.
    engine::Object::DestroyImmediate(copy->gameObject());
    PooledA* next = manager->DePool(tmpl, parent1->transform());
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->gameObject()->activeInHierarchy());
}

TEST_F(PoolTest, SceneHolderAndDispose) {
    auto* tmpl = Template<PooledA>("Tmpl", typeA);
    PooledA* copy = manager->DePool(tmpl, parent1->transform());
    auto* pool = manager->FindPool(typeA.get());
    // The holder takes its name from the pool's type, here TypeA, not from the copy passed in.
    pool->CreateScene(copy);
    ASSERT_TRUE(pool->scene);
    EXPECT_EQ(pool->scene->name, "TypeA");
    pool->MoveObjectToScene(copy->gameObject());
    EXPECT_EQ(copy->gameObject()->parent(), pool->scene.Get());
    // The copy is still handed out at this point, so Dispose has to clear the actives as well as
    // the free copies.
    pool->Dispose();
    EXPECT_TRUE(pool->actives.empty());
    EXPECT_FALSE(pool->IsDataAvailable());
}

}  // namespace
}  // namespace pooltest
