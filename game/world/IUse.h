#pragma once
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Assets::Scripts {

// What the player (or the boss, or a cutscene) acts on: the item in hand, where
// held items go, and the acting body. Returns what the target hands back, if anything.
class IUse {
public:
    virtual ~IUse() = default;
    virtual engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                    engine::Transform* charactorPos) = 0;
};

}  // namespace Assets::Scripts
