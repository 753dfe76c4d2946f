// The book shelf of the puzzle lab: books in the slots of their letters, in any order.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/quests/QuestObject.h"
#include "game/world/BookOfShelf.h"
#include "game/world/puzzles/house/BookShelf.h"
#include "PuzzleLabFixture.h"

namespace wmtest {
namespace {

using Assets::Scripts::DemonBookShelf;
using Assets::Scripts::DemonBookShelfSlot;

using Shelf = PuzzleLab;

TEST_F(Shelf, AWrongBookFillsItsSlotWithoutSolvingAndTakingItBackFreesTheSlot) {
    auto* slot = Get<DemonBookShelfSlot>("slot_m");
    auto* gap = Get<engine::Collider>("slot_m");
    TakeAndUse("book_r", "slot_m");
    EXPECT_FALSE(slot->IsCorrect);
    EXPECT_FALSE(gap->enabled()) << "the slot holds the book";
    EXPECT_EQ(slot->bookNameActive, "book_r");
    EXPECT_EQ(Hand(), nullptr) << "the book left the hand";
    EXPECT_LT(engine::Vector3::Distance(Obj("book_r")->transform()->position(), Obj("slot_m")->transform()->position()), 1e-3f);
    for (const char* s : {"slot_o1", "slot_o2", "slot_r"}) {
        const char* book = s == std::string("slot_o1") ? "book_o1" : s == std::string("slot_o2") ? "book_o2" : "book_m";
        TakeAndUse(book, s);
    }
    EXPECT_FALSE(Get<DemonBookShelf>("shelf_moor")->isComplete) << "R and M swapped";
    EXPECT_FALSE(Obj("book_moor")->activeSelf());

    Take("book_r");
    EXPECT_TRUE(gap->enabled());
    EXPECT_FALSE(slot->IsCorrect);
    // The right books in the two swapped slots solve it.
    TakeAndUse("book_m", "slot_m");
    TakeAndUse("book_r", "slot_r");
    EXPECT_TRUE(Get<DemonBookShelf>("shelf_moor")->isComplete);
}

// Either O fits either O slot; solving spawns the ledger, marks the books used and
// leaves them where they stand.
TEST_F(Shelf, ItIsSolvedInAnyOrderAndItsBooksCanNoLongerBeTaken) {
    const std::vector<std::pair<const char*, const char*>> order = {
        {"book_o2", "slot_o1"}, {"book_r", "slot_r"}, {"book_o1", "slot_o2"}, {"book_m", "slot_m"}};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_FALSE(Get<DemonBookShelf>("shelf_moor")->isComplete) << "after " << i << " books";
        TakeAndUse(order[i].first, order[i].second);
    }
    EXPECT_TRUE(Get<DemonBookShelf>("shelf_moor")->isComplete);
    EXPECT_TRUE(Obj("book_moor")->activeSelf()) << "the ledger comes out";
    EXPECT_TRUE(Get<Assets::Scripts::QuestObject>("shelf_moor")->isUsed);
    for (const auto& [book, slot] : order) {
        EXPECT_TRUE(Get<Assets::Scripts::QuestObject>(slot)->isUsed) << slot;
        EXPECT_TRUE(Get<Assets::Scripts::BookOfShelf>(book)->isUsed) << book;
        EXPECT_FALSE(Get<engine::BoxCollider>(book)->enabled()) << book << " can no longer be taken";
    }
}

// Only a book goes in a slot.
TEST_F(Shelf, ASlotIgnoresAnythingButABook) {
    TakeAndUse("lighter", "slot_m");
    EXPECT_EQ(Hand(), Obj("lighter"));
    EXPECT_TRUE(Get<engine::Collider>("slot_m")->enabled());
    EXPECT_EQ(Get<DemonBookShelfSlot>("slot_m")->bookNameActive, "");
}

}  // namespace
}  // namespace wmtest
