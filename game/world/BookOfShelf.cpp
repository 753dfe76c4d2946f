#include "game/world/BookOfShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/world/puzzles/house/BookShelf.h"

namespace Assets::Scripts {

engine::GameObject* BookOfShelf::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                     engine::Transform*) {
    OnGetItem.Invoke(name());
    return TakeItem(itemCaring, holdItemPosition);
}

// Subscribed when created rather than when started: a shelf that starts first and
// announces it is solved (a continued game) is still heard by every book.
void BookOfShelf::Awake() {
    ItemBase::Awake();
    onComplete_ = DemonBookShelf::OnCompleteBookShelf.Subscribe([this] { OnCompleteBookShelfHandler(); });
}

void BookOfShelf::OnCompleteBookShelfHandler() {
    if (itemCollider) itemCollider->SetEnabled(false);
    if (modelCollider) modelCollider->SetEnabled(false);
}

SaveRecord BookOfShelf::OnSave() {
    SaveRecord r = BaseRecord();
    r.Set("Rotation", transform()->eulerAngles());
    return r;
}

void BookOfShelf::OnLoad() {
    auto r = MyRecord();
    if (!r) return;
    LoadBase(*r);
    transform()->SetEulerAngles(r->Get<engine::Vector3>("Rotation", transform()->eulerAngles()));
}

void BookOfShelf::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("BookKey", BookKey);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BookOfShelf, "BookOfShelf");
