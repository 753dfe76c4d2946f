/*
 * Runs a shelf puzzle in which slots judge books and the shelf judges slots. A slot's Use places a
 * book, compares its first letter and, through ShowBook, asks the shelf to check all its slots.
 * When the last one is correct the shelf spawns its object, raises OnCompleteBookShelf and marks
 * the slots and books used. Taking a book away raises BookOfShelf::OnGetItem, which reopens the
 * slot that held it.
 */
#include "game/world/puzzles/house/BookShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerController.h"
#include "game/world/BookOfShelf.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"

namespace Assets::Scripts {

// ---- DemonBookShelf ----

void DemonBookShelf::CheckComplete() {
    // An empty list would pass the loop below without a single test, so it is refused here;
    // isComplete keeps the reward from being given twice.
    if (isComplete || listSlotNeedCheck.empty()) return;
    for (auto& slot : listSlotNeedCheck)
        if (!slot || !slot->IsCorrect) return;
    if (objSpawn) objSpawn->Spawn();
    OnCompleteBookShelf.Invoke();
    isComplete = true;
    WorldUse::MarkUsed(gameObject());
    for (auto& slot : listSlotNeedCheck)
        if (BookOfShelf* book = slot->CurrentBook()) {
            WorldUse::MarkUsed(slot->gameObject());
            WorldUse::MarkUsed(book->gameObject());
        }
}

// The ledger waits out of sight until the shelf is solved.
void DemonBookShelf::Awake() {
    if (objSpawn && !isComplete) objSpawn->gameObject()->SetActive(false);
}

void DemonBookShelf::Start() {
    // A shelf already complete by Start raises the event again, so listeners subscribed by then
    // learn of it without the puzzle being solved again.
    if (isComplete) OnCompleteBookShelf.Invoke();
}

std::string DemonBookShelf::GetKey() { return name(); }

SaveRecord DemonBookShelf::OnSave() {
    SaveRecord r;
    r.Set("isComplete", isComplete);
    return r;
}

void DemonBookShelf::OnLoad() {
    if (auto r = WorldUse::Record(GetKey())) isComplete = r->Get("isComplete", isComplete);
}

void DemonBookShelf::Describe(engine::Fields& f) {
    f.Field("listSlotNeedCheck", listSlotNeedCheck);
    f.Field("objSpawn", objSpawn);
    f.Field("isComplete", isComplete);
    f.Operation("CheckComplete", [this] { CheckComplete(); });
}

// ---- DemonBookShelfSlot ----

void DemonBookShelfSlot::Awake() {
    if (!mCollider) mCollider.Reset(GetComponent<engine::Collider>());
    // The event reaches each subscribed slot whatever book was taken, so the handler has to pick
    // out its own by name.
    onGetItem_ = BookOfShelf::OnGetItem.Subscribe([this](const std::string& n) { OnGetItemHandler(n); });
}

void DemonBookShelfSlot::OnGetItemHandler(const std::string& bookName) {
    if (bookName != bookNameActive) return;
    // currentBook and bookNameActive keep their old values until the next Use overwrites them;
    // clearing IsCorrect is enough to stop the shelf from completing.
    IsCorrect = false;
    if (mCollider) mCollider->SetEnabled(true);
}

engine::GameObject* DemonBookShelfSlot::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    BookOfShelf* book = itemCaring ? itemCaring->GetComponent<BookOfShelf>() : nullptr;
    if (!book) return itemCaring;
    if (PlayerController* player = PlayerController::Instance())
        if (player->itemCaring.Get() == itemCaring) player->DropItem();
    // Only the first characters count, and case matters: requireChar "B" accepts a BookKey "B2"
    // but not "b2". A book that fails is still placed, with IsCorrect left as it was.
    if (!requireChar.empty() && !book->BookKey.empty() && requireChar[0] == book->BookKey[0]) IsCorrect = true;
    currentBook.Reset(book);
    bookNameActive = itemCaring->name;
    // This must come last: ShowBook ends in the shelf's CheckComplete, which reads the IsCorrect
    // and currentBook set above.
    ShowBook(book);
    return itemCaring;
}

void DemonBookShelfSlot::ShowBook(BookOfShelf* book) {
    // A kinematic body is not moved by gravity or collisions, so the book stays at the slot's
    // position.
    if (book->rigid) book->rigid->isKinematic = true;
    book->transform()->SetPosition(transform()->position());
    book->transform()->SetEulerAngles(rotateBook);
    // A disabled collider also stands for an occupied slot: OnSave writes it as "IsCarryBook", and
    // OnGetItemHandler turns it on again.
    if (mCollider) mCollider->SetEnabled(false);
    if (mDemonBookShelf) mDemonBookShelf->CheckComplete();
}

std::string DemonBookShelfSlot::GetKey() { return name(); }

SaveRecord DemonBookShelfSlot::OnSave() {
    SaveRecord r;
    r.Set("IsCorrect", IsCorrect);
    r.Set("bookNameActive", bookNameActive);
    // True means the slot is free. A slot without a collider is recorded as free too.
    r.Set("IsCarryBook", mCollider ? mCollider->enabled() : true);
    return r;
}

void DemonBookShelfSlot::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    const bool free = r->Get("IsCarryBook", true);
    if (mCollider) mCollider->SetEnabled(free);
    IsCorrect = r->Get("IsCorrect", IsCorrect);
    bookNameActive = r->Get<std::string>("bookNameActive", bookNameActive);
    // The book it holds, so a shelf solved after the continue marks it used too.
    if (!free)
        for (BookOfShelf* b : engine::FindObjectsOfType<BookOfShelf>(true))
            if (b->name() == bookNameActive) currentBook.Reset(b);
}

void DemonBookShelfSlot::Describe(engine::Fields& f) {
    f.Field("mCollider", mCollider);
    f.Field("rotateBook", rotateBook);
    f.Field("requireChar", requireChar);
    f.Field("mDemonBookShelf", mDemonBookShelf);
    f.Field("IsCorrect", IsCorrect);
    f.Field("bookNameActive", bookNameActive);
    f.Field("currentBook", currentBook);
    f.Operation("Use", [this] {
        PlayerController* p = PlayerController::Instance();
        Use(p ? p->itemCaring.Get() : nullptr, p ? p->holdItemPoint.Get() : nullptr, p ? p->transform() : nullptr);
    });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::DemonBookShelf, "DemonBookShelf");
WM_REGISTER_COMPONENT(Assets::Scripts::DemonBookShelfSlot, "DemonBookShelfSlot");
