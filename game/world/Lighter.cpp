/*
 * Implements two carried items whose effect follows being held. Lighter turns its light on in Use
 * and off in Drop, and MusicBoxItem does the same with the loop flag of its audio source. After
 * changing the effect, each passes the actual pick-up or put-down to ItemBase through TakeItem or
 * DropItem.
 */
#include "game/world/Lighter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/Light.h"
#include "game/core/GameConstant.h"

namespace Assets::Scripts {

engine::GameObject* Lighter::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                 engine::Transform*) {
    // The light is optional: without one the item is still taken.
    if (light) light->SetEnabled(true);
    return TakeItem(itemCaring, holdItemPosition);
}

void Lighter::Drop(engine::Transform* dropItemPoint) {
    if (light) light->SetEnabled(false);
    DropItem(dropItemPoint);
}

void Lighter::Describe(engine::Fields& f) {
    ItemBase::Describe(f);
    f.Field("light", light);
}

const char* Lighter::FirstTakeEvent() const { return GameConstant::Lighter.c_str(); }

engine::GameObject* MusicBoxItem::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                      engine::Transform*) {
    if (audioSource) audioSource->loop = true;
    return TakeItem(itemCaring, holdItemPosition);
}

void MusicBoxItem::Drop(engine::Transform* dropItemPoint) {
    // Only the loop flag changes here; this method makes no call to stop the sound.
    if (audioSource) audioSource->loop = false;
    DropItem(dropItemPoint);
}

const char* MusicBoxItem::FirstTakeEvent() const { return GameConstant::Music_Box_Item.c_str(); }

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::Lighter, "Lighter");
WM_REGISTER_COMPONENT(Assets::Scripts::MusicBoxItem, "MusicBoxItem");
