#include "game/world/BookOfShelf.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace Assets::Scripts {

engine::GameObject* BookOfShelf::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                     engine::Transform*) {
    OnGetItem.Invoke(name());
    return TakeItem(itemCaring, holdItemPosition);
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
