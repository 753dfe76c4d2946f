/*
 * Declares a shelf and its slots, which refer to each other: the shelf lists the slots it must
 * check, and each slot calls back to its shelf after taking a book. Both are saveable under their
 * own keys, so each restores its own state.
 */
#pragma once
// The demon book shelf in the library: each book in the slot of its letter, and the
// ledger comes out.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Collider;
}

namespace Assets::Scripts {

class BookOfDemon;
class BookOfShelf;
class DemonBookShelfSlot;

class DemonBookShelf : public engine::Component, public ISaveable {
public:
    // Each entry must be set and correct before the shelf completes; a null entry blocks it.
    std::vector<engine::Ref<DemonBookShelfSlot>> listSlotNeedCheck;
    engine::Ref<BookOfDemon> objSpawn;
    bool isComplete = false;
    // Static, so one event serves all shelves, and it carries no argument to tell a listener which
    // shelf was solved.
    static inline engine::Event<> OnCompleteBookShelf;

    void CheckComplete();

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;
};

class DemonBookShelfSlot : public engine::Component, public IUse, public ISaveable {
public:
    engine::Ref<engine::Collider> mCollider;
    engine::Vector3 rotateBook;
    std::string requireChar;  // one letter
    engine::Ref<DemonBookShelf> mDemonBookShelf;
    bool IsCorrect = false;
    // Name of the book last placed. It is saved in place of the reference, and OnLoad uses it to
    // find currentBook again.
    std::string bookNameActive;
    engine::Ref<BookOfShelf> currentBook;

    BookOfShelf* CurrentBook() const { return currentBook.Get(); }

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    void OnGetItemHandler(const std::string& bookName);
    void ShowBook(BookOfShelf* book);
    // Kept as a member beside the state it serves, since the subscribed handler captures this
    // slot.
    engine::Subscription onGetItem_;
};

}  // namespace Assets::Scripts
