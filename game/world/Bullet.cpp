/*
 * Turns a loose bullet into a number. Using it hides the object and asks the player to add one to
 * the count for its kind, while a saved flag keeps a collected bullet hidden after a load.
 */
#include "game/world/Bullet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerController.h"
#include "game/saveload/SaveLoadGameHandle.h"

namespace Assets::Scripts {

engine::GameObject* Bullet::Use(engine::GameObject* itemCaring, engine::Transform*, engine::Transform*) {
    isCollect = true;
    gameObject()->SetActive(false);
    if (PlayerController* p = PlayerController::Instance()) p->UpdateBulletCount(bulletType, 1);
    return itemCaring;
}

SaveRecord Bullet::OnSave() {
    SaveRecord r;
    r.Set("isCollect", isCollect);
    return r;
}

// Restores the flag and hides the object but leaves the player's count alone, so loading does not
// count the bullet twice. Without a record, nothing changes.
void Bullet::OnLoad() {
    SaveLoadGameHandle* handle = SaveLoadGameHandle::Instance();
    if (!handle) return;
    auto r = handle->LoadGameDataByKey(GetKey());
    if (!r) return;
    isCollect = r->Get("isCollect", isCollect);
    if (isCollect) gameObject()->SetActive(false);
}

void Bullet::Describe(engine::Fields& f) {
    f.Field("isCollect", isCollect);
    f.Field("bulletType", bulletType);
    f.Operation("Use", [this] { Use(nullptr, nullptr, nullptr); });
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Bullet, "Bullet");
