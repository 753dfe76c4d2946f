#pragma once
// Steps the altar's pieces share: consuming the item in hand, passing the beam on,
// saving after a repair.
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts::AltarUse {

// The item is dropped at the target and switched off: it leaves the carried list.
void ConsumeAt(engine::GameObject* item, engine::Transform* at);
// The player drops what is in hand, then the item is switched off.
void ConsumeByPlayer(engine::GameObject* item);
// Lights `next` when `pre` is lit; an already lit segment is left alone.
void PassOn(engine::GameObject* pre, engine::GameObject* next);
// Saves the game when the save driver is there.
void SaveGame();
// Sends an analytics event.
void Track(const std::string& event);
// The first descendant with that name (inactive ones included), or nullptr.
engine::Transform* FindDeep(engine::Transform* root, const std::string& name);

template <class T>
T* Holds(engine::GameObject* item);

}  // namespace Assets::Scripts::AltarUse

#include "engine/core/GameObject.h"

namespace Assets::Scripts::AltarUse {
template <class T>
T* Holds(engine::GameObject* item) {
    return item ? item->GetComponent<T>() : nullptr;
}
}  // namespace Assets::Scripts::AltarUse
